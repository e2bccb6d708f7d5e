#!/usr/bin/env bash
# Korvane started with "-iconic" under a window manager: its main window must reach the window
# manager minimised (WM_STATE Iconic), not shown. Runs on a virtual X server of its own with
# openbox, in a fresh program folder made of the demo's data file and the English language
# file, off line; the start dialog is confirmed with Enter as a user would.
#   iconic_start_test.sh KORVANE_PROGRAM SOURCE_DIR
# Every wait polls for the window it expects, up to a generous bound.
set -euo pipefail

program=$1
source_dir=$2
test_name=iconic_start_test
# shellcheck source=../support/window_manager_session.sh
. "$(dirname "$0")/../support/window_manager_session.sh"

# Waits until the window manager has taken window $1 (it sets WM_STATE then); prints the state.
wait_for_wm_state() {
    local state=
    local wait_end=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$wait_end" ]; do
        state=$(xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }')
        [ -n "$state" ] && { echo "$state"; return 0; }
        sleep 0.1
    done
    fail "the window manager did not take window $1 within $bound s"
}

# The demo's files, with no port proposed: the start dialog's Enter starts off line.
# shellcheck source=program_folder.sh
. "$(dirname "$0")/program_folder.sh"
korvane_program_folder 0

cd "$run"
"$program" -iconic >"$folder/program.log" 2>&1 &
watched=$!
started+=("$watched")

start_dialog=$(wait_for_window "Korvane - Start")
# Enter goes to the window that has the keyboard focus: the dialog, once it is shown and the
# window manager has given it the focus.
wait_end=$((SECONDS + bound))
while [ "$SECONDS" -lt "$wait_end" ]; do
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
[ "$state" = "Iconic" ] || fail "the main window's WM_STATE is $state, not Iconic"
echo "iconic_start_test: the main window reached the window manager minimised (WM_STATE Iconic)"
