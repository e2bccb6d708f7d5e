#!/usr/bin/env bash
# The demo scripts as a user runs them, in a copy of the tree whose build-demo holds stand-ins
# for the programs (and cmake a stand-in that builds nothing):
#   - the build shows cmake's warnings but not the closing lines of its configure;
#   - scripts/demo-korvane keeps what an earlier start saved: each start has a folder of its own;
#   - scripts/demo flash gives Flash ports that open nothing, also where an earlier Pultrix demo
#     left "Com1" naming its pseudo-terminal in its settings store, and leaves that store alone.
#   - two demos started at once build one after the other in their shared build folder, and the
#     one that waits says so;
#   - two Pultrix demos running at once each talk to their own drive: what each one's Pultrix
#     writes to "Com1" reaches its own drive (through real pseudo-terminals, socat) and is logged
#     in its own run folder's demo-writes.log.
# Arguments: the source tree and the port_device_path probe.
set -euo pipefail
source_dir=$1
probe=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A script that fails ends the test; a check that fails is reported and the others still run.
fail() {
    echo "demo_scripts: $*" >&2
    exit 1
}
failed=0
problem() {
    echo "demo_scripts: $*" >&2
    failed=1
}

top="$work/top"
build="$top/build-demo"
export RESULTS="$work/results" PROBE="$probe"
mkdir -p "$top/scripts" "$top/flash" "$top/korvane/languages" "$RESULTS" "$work/bin"
cp "$source_dir"/scripts/demo* "$top/scripts/"
cp -R "$source_dir/demo" "$source_dir/demo-korvane" "$top/"
cp "$source_dir/flash/container.key" "$top/flash/"
cp "$source_dir"/korvane/languages/*.lng "$top/korvane/languages/"

# stand_in PATH BODY: an executable shell script.
stand_in() {
    mkdir -p "$(dirname "$1")"
    printf '#!/bin/sh\n%s\n' "$2" >"$1"
    chmod +x "$1"
}
# cmake notes each run by the demo script that runs it, and holds while the file hold-build is
# there (at most a minute). A configure prints cmake's closing lines and a warning.
stand_in "$work/bin/cmake" 'echo "$PPID start" >>"$RESULTS/cmake-runs"
if [ "$1" = -S ]; then
    echo "-- Configuring done"
    echo "-- Generating done"
    echo "-- Build files have been written to: $4"
    echo "CMake Warning: a warning of the stand-in" >&2
fi
tries=0
while [ -e "$RESULTS/hold-build" ] && [ "$tries" -lt 1200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
echo "$PPID end" >>"$RESULTS/cmake-runs"'
# Korvane saves a file where it runs, numbered by its start; the script reads the build date
# out of the program.
stand_in "$build/korvane/korvane" '# built Jan 15 2025
n=$(($(cat "$RESULTS/starts" 2>/dev/null || echo 0) + 1))
echo "$n" >"$RESULTS/starts"
echo "saved by start $n" >saved.par'
# The simulated 207x drive notes its arguments.
stand_in "$build/tools/sim207x/sim207x" 'echo "$*" >>"$RESULTS/sim207x-args"
echo "$RESULTS/sim207x-tty"
exec sleep 60'
stand_in "$build/tools/fwimage/fwimage" 'while [ $# -gt 0 ]; do
    [ "$1" = --out ] && : >"$2"
    shift
done'
# Flash notes the device each port of its setup ("Com1" to "Com4") would open.
stand_in "$build/flash/flash" 'exec "$PROBE" Com1 Com2 Com3 Com4 >"$RESULTS/flash-ports"'

export PATH="$work/bin:$PATH" DISPLAY=:0 XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Two Korvane demos: the first start's saved file is still there after the second.
for start in 1 2; do
    "$top/scripts/demo-korvane" >"$work/korvane-$start.log" 2>&1 ||
        fail "demo-korvane failed: $(cat "$work/korvane-$start.log")"
done
# The build leaves out cmake's closing lines of a configure and shows its warnings.
grep -q -E "Configuring done|Generating done|Build files have been written" "$work/korvane-1.log" &&
    problem "the demo printed cmake's closing lines: $(cat "$work/korvane-1.log")"
grep -q "CMake Warning: a warning of the stand-in" "$work/korvane-1.log" ||
    problem "the demo did not show cmake's warning: $(cat "$work/korvane-1.log")"
saved=$(find "$build" -name saved.par -exec cat {} + | sort | tr '\n' '|')
[ "$saved" = "saved by start 1|saved by start 2|" ] ||
    problem "two Korvane demo starts left the saved files '$saved'"
# Each start's drive logs what it takes in that start's folder, and the script says where.
logs=0
while read -r option log; do
    logs=$((logs + 1))
    [ "$option" = --write-log ] && [ "$(basename "$log")" = demo-writes.log ] && [ -f "$log" ] &&
        [ -f "$(dirname "$log")/saved.par" ] && grep -q "logged in $log" "$work/korvane-$logs.log" ||
        problem "Korvane demo start $logs started its drive with '$option $log'"
done <"$RESULTS/sim207x-args"
[ "$logs" -eq 2 ] || problem "two Korvane demo starts started the drive $logs times"

# A Pultrix demo left "Com1" naming its pseudo-terminal, which may now be any terminal.
earlier_tty="$work/pts-of-an-earlier-pultrix-demo"
: >"$earlier_tty"
pultrix_store="$build/demo-runs/earlier/registry"
mkdir -p "$pultrix_store"
printf '[Software\\Valdrex\\Ports]\r\nCom1=str:%s\r\n\r\n' "$earlier_tty" \
    >"$pultrix_store/HKEY_LOCAL_MACHINE.ini"
cp "$pultrix_store/HKEY_LOCAL_MACHINE.ini" "$work/pultrix-store"
"$top/scripts/demo" flash >"$work/flash.log" 2>&1 || fail "demo flash failed: $(cat "$work/flash.log")"
[ "$(wc -l <"$RESULTS/flash-ports")" -eq 4 ] || fail "Flash did not look up its four ports"
while read -r device; do
    [ "$device" = - ] || [ ! -e "$device" ] || problem "a port of the Flash demo opens $device"
done <"$RESULTS/flash-ports"
cmp -s "$work/pultrix-store" "$pultrix_store/HKEY_LOCAL_MACHINE.ini" ||
    problem "the Flash demo changed the Pultrix demo's settings store"
rm -rf "$build/demo-runs/earlier"
# Two demos at once: the second waits for the first one's build, says so, and builds after it.
# wait_for WHAT COMMAND...: waits at most a minute for the command to succeed.
wait_for() {
    local what=$1 tries=0
    shift
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 1200 ]; then
            problem "$what did not come within a minute"
            return 0
        fi
        sleep 0.05
    done
}
: >"$RESULTS/hold-build"
: >"$RESULTS/cmake-runs"
"$top/scripts/demo-korvane" >"$work/first.log" 2>&1 &
first=$!
wait_for "the first demo's build" grep -q start "$RESULTS/cmake-runs"
"$top/scripts/demo" flash >"$work/second.log" 2>&1 &
second=$!
wait_for "the second demo's word that it waits" grep -q "waiting for it to finish" "$work/second.log"
[ "$(grep -c start "$RESULTS/cmake-runs")" -eq 1 ] ||
    problem "the second demo built while the first one did: $(tr '\n' '|' <"$RESULTS/cmake-runs")"
rm -f "$RESULTS/hold-build"
wait "$first" || problem "the first demo failed: $(cat "$work/first.log")"
wait "$second" || problem "the second demo failed: $(cat "$work/second.log")"
# Each build's runs of cmake come together: one demo's, then the other's.
[ "$(cut -d' ' -f1 "$RESULTS/cmake-runs" | uniq | wc -l)" -eq 2 ] ||
    problem "the two demos' builds overlapped: $(tr '\n' '|' <"$RESULTS/cmake-runs")"
grep -q "waiting" "$work/first.log" && problem "the first demo said it waited, with nothing to wait for"

# Two Pultrix demos at once. The drive logs what reaches its end of the pseudo-terminal pair in
# the write log it is given; Pultrix, once both demos' Pultrix run, writes its run folder's name
# to the device "Com1" names in its settings store and waits for its own drive to log it.
stand_in "$build/tools/drivesim/drivesim" 'while [ $# -gt 0 ]; do
    case "$1" in
    --rtu) tty=$2 ;;
    --write-log) log=$2 ;;
    esac
    shift
done
echo "serving $tty"
exec cat "$tty" >>"$log"'
stand_in "$build/pultrix/shell/pultrix" 'touch "$RESULTS/pultrix-$$"
tries=0
while [ "$(ls "$RESULTS" | grep -c "^pultrix-")" -lt 2 ] && [ "$tries" -lt 1200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
device=$("$PROBE" Com1)
printf "written by %s\n" "$PWD" >"$device"
tries=0
until grep -q "written by $PWD" demo-writes.log || [ "$tries" -ge 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done'
if command -v socat >/dev/null; then
    "$top/scripts/demo" >"$work/pultrix-1.log" 2>&1 &
    first=$!
    "$top/scripts/demo" >"$work/pultrix-2.log" 2>&1 &
    second=$!
    wait "$first" || problem "the first Pultrix demo failed: $(cat "$work/pultrix-1.log")"
    wait "$second" || problem "the second Pultrix demo failed: $(cat "$work/pultrix-2.log")"
    runs=0
    for run in "$build"/demo-runs/*/; do
        run=${run%/}
        runs=$((runs + 1))
        written=$(cat "$run/demo-writes.log" 2>/dev/null || true)
        [ "$written" = "written by $run" ] ||
            problem "the drive of the demo in $run logged '$written', not its own Pultrix's write"
    done
    [ "$runs" -eq 2 ] || problem "two Pultrix demos made $runs run folders"
else
    echo "demo_scripts: socat is missing (scripts/test installs it): two Pultrix demos not run" >&2
fi

[ "$failed" -eq 0 ] || exit 1
echo "demo_scripts: passed"
