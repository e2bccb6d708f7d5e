#!/usr/bin/env bash
# Pultrix started with its Modbus test panel under a window manager: the user level dialog that
# User Level > Set Level opens must come up in front of the test panel, not hidden behind it, and
# take the keyboard (the window manager's active window), so that Tab walks its own controls.
# Runs on a virtual X server of its own with openbox, in a fresh copy of the demo folder, off
# line; the menu is opened with its keys as a user would. The stacking order is the window
# manager's own (_NET_CLIENT_LIST_STACKING, bottom to top).
#   level_dialog_in_front_test.sh PULTRIX_PROGRAM SOURCE_DIR
# Every wait polls for what it expects, up to a generous bound.
set -euo pipefail

program=$(realpath "$1")
source_dir=$2
test_name=level_dialog_in_front_test
viewable=1
# shellcheck source=../../support/window_manager_session.sh
. "$(dirname "$0")/../../support/window_manager_session.sh"

# The window manager's frame order of the program's windows, bottom first, as decimal ids of the
# client windows.
stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'
}
# Position of client window $1 (hex id of the window or of a window inside it) in the stacking.
position_of() {
    local wanted=$(($1)) index=0 id
    for id in $(stacking); do
        if [ $((id)) -eq "$wanted" ]; then
            echo "$index"
            return 0
        fi
        index=$((index + 1))
    done
    echo -1
}

run="$folder/run"
mkdir -p "$run" "$folder/registry"
cp -R "$source_dir/demo/." "$run/"
export SUITE_REGISTRY_DIR="$folder/registry"
cd "$run"
"$program" --test-panel >"$folder/program.log" 2>&1 &
watched=$!
started+=("$watched")

panel=$(wait_for_window "Modbus Test")
main=$(wait_for_window "Pultrix*")
# The menu keys go to the window that has the keyboard focus: the main window. Keys pressed
# while the program still sets up its windows may be lost, so the menu is opened again until the
# dialog shows (Escape first closes a menu left open).
for _ in $(seq "$bound"); do
    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers Escape Escape alt+u
    sleep 0.3
    xdotool key --clearmodifiers Return
    for _ in $(seq 10); do
        [ -n "$(window_named "Set User Level")" ] && break 2
        sleep 0.1
    done
done
dialog=$(wait_for_window "Set User Level")

# The window manager restacks once it has taken the new window: wait for the dialog to appear in
# its list, then compare.
for _ in $(seq $((bound * 10))); do
    [ "$(position_of "$dialog")" -ge 0 ] && break
    sleep 0.1
done
panel_at=$(position_of "$panel")
dialog_at=$(position_of "$dialog")
[ "$panel_at" -ge 0 ] || fail "the test panel is not in the window manager's list"
[ "$dialog_at" -ge 0 ] || fail "the user level dialog is not in the window manager's list"
if [ "$dialog_at" -le "$panel_at" ]; then
    fail "the user level dialog ($dialog_at) is stacked below the test panel ($panel_at)"
fi

# The active window, as a decimal id.
active_window() {
    echo $(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')))
}
for _ in $(seq $((bound * 10))); do
    [ "$(active_window)" -eq $((dialog)) ] && break
    sleep 0.1
done
if [ "$(active_window)" -ne $((dialog)) ]; then
    fail "the user level dialog ($((dialog))) does not have the keyboard:" \
        "the active window is $(active_window)"
fi
echo "level_dialog_in_front_test: the user level dialog is in front of the test panel and active"
