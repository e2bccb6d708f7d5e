#!/usr/bin/env bash
# Each program started where no display can be opened (no DISPLAY, or one nobody serves, on the
# X11 platform) says that no display was found and how to run it, and ends with its status of
# failure, not with the toolkit's abort (exit 134) and its advice to reinstall.
#   no_display_test.sh PULTRIX KORVANE FLASH
set -uo pipefail

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# Nothing the programs might write lands in the user's settings.
export HOME="$folder" XDG_CONFIG_HOME="$folder/config" SUITE_REGISTRY_DIR="$folder/registry"
failed=0

# check TITLE PROGRAM STATUS DISPLAY: the program started with DISPLAY (empty: unset) on xcb.
check() {
    local title=$1 program expected=$3 display=$4 status=0 reason
    program=$(realpath "$2")
    local err="$folder/$title$display.err"
    if [ -z "$display" ]; then
        reason="DISPLAY is not set"
        (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
            timeout 120 "$program" >/dev/null 2>"$err") || status=$?
    else
        reason="the display DISPLAY=$display cannot be opened"
        (cd "$folder" && env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM=xcb \
            timeout 120 "$program" >/dev/null 2>"$err") || status=$?
    fi
    local problems=()
    [ "$status" = "$expected" ] || problems+=("exit status $status, not $expected")
    grep -qF "$title: no display was found ($reason)." "$err" ||
        problems+=("no \"$title: no display was found ($reason).\"")
    grep -qF "xvfb-run -a $program" "$err" || problems+=("no \"xvfb-run -a $program\"")
    grep -qF "QT_QPA_PLATFORM=offscreen $program" "$err" ||
        problems+=("no \"QT_QPA_PLATFORM=offscreen $program\"")
    if grep -qi -e "reinstall" -e "plugin" "$err"; then
        problems+=("the toolkit's advice about its platform plugins")
    fi
    if [ ${#problems[@]} -gt 0 ]; then
        echo "no_display_test: $title with DISPLAY=\"$display\": ${problems[*]}; its output:" >&2
        cat "$err" >&2
        failed=1
    else
        echo "no_display_test: $title with DISPLAY=\"$display\" said so and ended with $status"
    fi
}

for display in "" ":4093"; do
    check Pultrix "$1" 1 "$display"
    check Korvane "$2" 1 "$display"
    # Flash's status of a run that did not start.
    check Flash "$3" 4 "$display"
done
exit "$failed"
