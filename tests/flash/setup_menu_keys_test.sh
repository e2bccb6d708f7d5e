#!/usr/bin/env bash
# Flash under a window manager, its setup dialog opened from the menu by the keys a user presses
# (Alt+S, Return) and closed by Escape, again and again: each time the dialog comes up and takes
# the keyboard, and once it has gone the keyboard is back on the main window, where the next
# Alt+S opens the menu again. The keys come through the X server (xdotool), as a user's do, so
# they reach the window that has the keyboard focus; each is pressed once that window has it.
# Runs on a virtual X server of its own with openbox, in a fresh folder with an empty store.
#   setup_menu_keys_test.sh FLASH_PROGRAM [OPENINGS]
# Every wait polls for what it expects, up to a generous bound that only ends a hang.
set -euo pipefail

program=$(realpath "$1")
openings=${2:-12}
test_name=setup_menu_keys_test
# shellcheck source=../support/window_manager_session.sh
. "$(dirname "$0")/../support/window_manager_session.sh"
viewable=1  # a dialog that was closed stays in the window tree, unmapped

# The window manager's active window (the one the keyboard goes to), as a decimal id.
active_window() {
    echo $(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')))
}
# Waits until window $1 (an id) is the active one; fails naming $2 after `bound` seconds.
wait_active() {
    local wait_end=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$wait_end" ]; do
        [ "$(active_window)" -eq $(($1)) ] && return 0
        if ! kill -0 "$watched" 2>/dev/null; then
            fail "the program ended while waiting for $2 to have the keyboard"
        fi
        sleep 0.1
    done
    fail "$2 ($(($1))) does not have the keyboard: the active window is $(active_window)"
}

mkdir -p "$folder/run" "$folder/registry"
export SUITE_REGISTRY_DIR="$folder/registry"
cd "$folder/run"
"$program" >"$folder/program.log" 2>&1 &
watched=$!
started+=("$watched")

main=$(wait_for_window "Flash *")
wait_active "$main" "the main window"
for opening in $(seq "$openings"); do
    xdotool key --clearmodifiers alt+s Return
    wait_end=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$wait_end" ]; do
        [ -n "$(window_named "Setup")" ] && break
        sleep 0.1
    done
    setup=$(window_named "Setup")
    [ -n "$setup" ] || fail "opening $opening: Alt+S, Return did not open the setup dialog"
    wait_active "$setup" "opening $opening: the setup dialog"
    xdotool key --clearmodifiers Escape
    wait_end=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$wait_end" ]; do
        [ -z "$(window_named "Setup")" ] && break
        sleep 0.1
    done
    [ -z "$(window_named "Setup")" ] || fail "opening $opening: Escape did not close the dialog"
    wait_active "$main" "after opening $opening, the main window"
done
echo "setup_menu_keys_test: Alt+S, Return opened the setup dialog $openings times, and each" \
    "time Escape gave the keyboard back to the main window"
