#!/usr/bin/env bash
# Korvane started with "-iconic" under a window manager: its main window must reach the window
# manager minimised (WM_STATE Iconic), not shown. Runs on a virtual X server of its own with
# openbox, in a fresh program folder made of the demo's data file and the English language
# file, off line; the start dialog is confirmed with Enter as a user would.
#   iconic_start_test.sh KORVANE_PROGRAM SOURCE_DIR
# Every wait polls for the window it expects, up to a generous bound, so that a slow machine
# (a sanitizer build, a busy CI runner) only takes longer.
set -euo pipefail

program=$1
source_dir=$2
bound=${ICONIC_TEST_BOUND:-120}  # seconds for each window to appear

if [ -z "${ICONIC_TEST_ON_DISPLAY:-}" ]; then
    export ICONIC_TEST_ON_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
export LIBGL_ALWAYS_SOFTWARE=1

folder=$(mktemp -d)
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$folder"
}
trap cleanup EXIT

# The window id whose WM_NAME is exactly $1, or nothing.
window_named() {
    xwininfo -root -tree | awk -v name=" \"$1\": " 'index($0, name) { print $1; exit }'
}
# Waits until window_named $1 finds a window; prints its id.
wait_for_window() {
    local id=
    for _ in $(seq $((bound * 10))); do
        id=$(window_named "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "iconic_start_test: no window \"$1\" within $bound s" >&2
    cat "$folder/korvane.log" >&2
    return 1
}
# Waits until the window manager has taken window $1 (it sets WM_STATE then); prints the state.
wait_for_wm_state() {
    local state=
    for _ in $(seq $((bound * 10))); do
        state=$(xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }')
        [ -n "$state" ] && { echo "$state"; return 0; }
        sleep 0.1
    done
    echo "iconic_start_test: the window manager did not take window $1 within $bound s" >&2
    return 1
}

openbox >"$folder/openbox.log" 2>&1 &
started+=($!)
for _ in $(seq $((bound * 10))); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

run="$folder/run"
mkdir -p "$run/Daten"
cp "$source_dir/demo-korvane/Korvane.dat" "$source_dir/korvane/languages/englisch.lng" "$run/"
cp "$source_dir/demo-korvane/Demo2075.cfg" "$run/Daten/"
# The settings file of an earlier start of this build (the build date it compares with), with
# the demo's description and no port proposed: the start dialog's Enter starts off line.
build_date=$(grep -aoE '(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] [0-9]{4}' \
    "$program" | head -n 1)
{
    printf '[System]\r\nKorvane.dat=%s\r\nKorvane.ini=%s\r\n' "$run/Korvane.dat" "$run/Korvane.ini"
    for key in LstDir TxtDir KomDir ParDir CnfDir CfgDir IwkDir SystemDir; do
        printf 'Selvik.%s=%s\r\n' "$key" "$run/Daten/"
    done
    printf 'SprachDll=%s\r\nUmrichter=2075\r\nComPort=0\r\n' "$run/englisch.lng"
    printf 'Cnf-Datei=%s\r\n' "$run/Daten/Demo2075.cfg"
    printf '\r\n[SpezialInfo]\r\nProgramDate=%s\r\n' "$build_date"
} >"$run/Korvane.ini"

cd "$run"
"$program" -iconic >"$folder/korvane.log" 2>&1 &
started+=($!)

start_dialog=$(wait_for_window "Korvane - Start")
# Enter goes to the window that has the keyboard focus: the dialog, once it is shown and the
# window manager has given it the focus.
for _ in $(seq $((bound * 10))); do
    if xwininfo -id "$start_dialog" 2>/dev/null | grep -q 'Map State: IsViewable' &&
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((start_dialog))" ]; then
        break
    fi
    xdotool windowactivate "$start_dialog" >/dev/null 2>&1 || true
    sleep 0.1
done
xdotool key --clearmodifiers Return

frame=$(wait_for_window "Korvane")
state=$(wait_for_wm_state "$frame")
if [ "$state" != "Iconic" ]; then
    echo "iconic_start_test: the main window's WM_STATE is $state, not Iconic" >&2
    cat "$folder/korvane.log" >&2
    exit 1
fi
echo "iconic_start_test: the main window reached the window manager minimised (WM_STATE Iconic)"
