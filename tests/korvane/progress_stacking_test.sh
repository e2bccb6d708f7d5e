#!/usr/bin/env bash
# The motor data dialog's write ("Drive" / "Automatic parameterisation...", then "Write") against
# the simulated 207x drive, under a window manager: while the write runs, its progress window
# stands over the modal "Motor data" dialog that opened it, and that dialog over the main
# window, in the window manager's stacking order (_NET_CLIENT_LIST_STACKING, bottom to top).
# Runs on a virtual X server of its own with openbox, in a fresh program folder made of the
# demo's files, driven by keys as a user would.
#   progress_stacking_test.sh KORVANE_PROGRAM SIM207X_PROGRAM SOURCE_DIR
set -euo pipefail

program=$1
simulator=$2
source_dir=$3
test_name=progress_stacking_test
# shellcheck source=../support/window_manager_session.sh
. "$(dirname "$0")/../support/window_manager_session.sh"

# The place of window $1 in the stacking order, bottom 0; nothing when it is not listed.
stacking_place() {
    xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null |
        sed 's/^[^#]*# //' | tr ',' '\n' | awk -v id="$(printf '0x%x' "$1")" \
        '{ gsub(/ /, "") } $0 == id { print NR - 1 }'
}

# Presses keys in window $1 once the window manager has given it the focus.
keys_to() {
    local window=$1
    shift
    local wait_end=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$wait_end" ]; do
        if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((window))" ]; then
            xdotool key --clearmodifiers "$@"
            return 0
        fi
        xdotool windowactivate "$window" >/dev/null 2>&1 || true
        sleep 0.1
    done
    fail "window $window did not get the focus within $bound s"
}

drive_out="$folder/sim207x.out"
"$simulator" >"$drive_out" 2>"$folder/sim207x.err" &
started+=($!)
drive_tty=
wait_end=$((SECONDS + bound))
while [ "$SECONDS" -lt "$wait_end" ]; do
    drive_tty=$(head -n 1 "$drive_out" 2>/dev/null || true)
    [ -n "$drive_tty" ] && break
    sleep 0.1
done
[ -n "$drive_tty" ] || fail "the simulated drive did not start"
mkdir -p "$folder/registry"
printf '[Software\\Valdrex\\Ports]\r\nCom1=str:%s\r\n\r\n' "$drive_tty" \
    >"$folder/registry/HKEY_LOCAL_MACHINE.ini"
export SUITE_REGISTRY_DIR="$folder/registry"

# The demo's files with the drive on COM 1, and a motor's nameplate for the motor data dialog.
# shellcheck source=program_folder.sh
. "$(dirname "$0")/program_folder.sh"
korvane_program_folder 1
{
    printf '\r\n[Vorgaben]\r\nQLT_Inenn=3\r\nQLT_Unenn=400\r\nMotor_Unenn=400\r\n'
    printf 'Motor_Inenn=20.000\r\nMotor_Nnenn=1450\r\nMotor_Pnenn=11.000\r\nMotor_Mnenn=72\r\n'
    printf 'Motor_Fnenn=50\r\nMotor_CosPhi=0.850\r\nGeber_Striche=1024\r\n'
} >>"$run/Korvane.ini"

cd "$run"
"$program" >"$folder/program.log" 2>&1 &
watched=$!
started+=("$watched")

viewable=1
start_dialog=$(wait_for_window "Korvane - Start")
keys_to "$start_dialog" Return
wait_end=$((SECONDS + bound))
while [ "$SECONDS" -lt "$wait_end" ]; do
    [ -z "$(window_named "Korvane - Start")" ] && break
    sleep 0.1
done
frame=$(wait_for_window "Korvane*")
# The "Drive" menu, once the program is ready for it (after the start it talks to the drive for a
# while), then its item "Automatic parameterisation...": its key u is also that of "Run command
# or update file...", above it, so the second u reaches it and Return chooses it.
menu=
wait_end=$((SECONDS + bound))
while [ "$SECONDS" -lt "$wait_end" ]; do
    keys_to "$frame" alt+d
    sleep 1
    menu=$(xwininfo -root -tree | awk '!found && /"korvane": \("korvane" "korvane"\)/ && $0 !~ / 1x1\+/ { print $1; found = 1 }')
    if [ -n "$menu" ] && xwininfo -id "$menu" | grep -q 'Map State: IsViewable'; then
        break
    fi
    menu=
    xdotool key --clearmodifiers Escape
done
[ -n "$menu" ] || fail "the \"Drive\" menu did not open within $bound s"
xdotool key --clearmodifiers u
sleep 0.3
xdotool key --clearmodifiers u
sleep 0.3
xdotool key --clearmodifiers Return
motor=$(wait_for_window "Motor data")
keys_to "$motor" alt+w
progress=$(wait_for_window "Automatic parameterisation")

# Read the stacking several times while the write runs (it takes seconds against the drive). A
# progress window that the modal dialog blocks gives the activation back to the dialog, which
# the window manager then raises over it within the first readings.
checks=0
while [ "$checks" -lt 5 ] && [ -n "$(window_named "Automatic parameterisation")" ]; do
    motor_place=$(stacking_place "$motor")
    progress_place=$(stacking_place "$progress")
    frame_place=$(stacking_place "$frame")
    if [ -n "$progress_place" ] && [ -n "$motor_place" ] && [ -n "$frame_place" ]; then
        [ "$progress_place" -gt "$motor_place" ] ||
            fail "the progress window (place $progress_place) is below the motor data dialog" \
                "(place $motor_place) during the write"
        [ "$motor_place" -gt "$frame_place" ] ||
            fail "the motor data dialog (place $motor_place) is below the main window" \
                "(place $frame_place)"
        checks=$((checks + 1))
    fi
    sleep 0.3
done
[ "$checks" -gt 0 ] || fail "the progress window was never seen in the stacking order"
echo "progress_stacking_test: the progress window stood over the motor data dialog in" \
    "$checks readings during the write"
