# Shared by the tests that run a program under a window manager. Sourced by a test script, it
# re-runs that script on a virtual X server of its own (xvfb-run), starts openbox there and gives:
#   folder            a fresh folder, removed at the end with every process in `started`
#   started           the processes to stop at the end (append the program's pid)
#   bound             seconds each wait may take at most (WINDOW_TEST_BOUND, default 120), so
#                     that a slow machine (a sanitizer build, a busy CI runner) only takes longer
#   window_named NAME the id of a window whose WM_NAME is NAME (starts with it, for a NAME
#                     ending in '*'), or nothing; with viewable=1 set, only a window that is
#                     mapped and viewable
#   wait_for_window NAME
#                     waits until window_named finds NAME and prints its id; fails after `bound`
#                     seconds, or at once when the process $watched (if set) has ended
#   fail MESSAGE      prints "NAME: MESSAGE" and the program's output ($folder/program.log), ends
# The caller sets `test_name` before sourcing.

if [ -z "${WINDOW_TEST_ON_DISPLAY:-}" ]; then
    export WINDOW_TEST_ON_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM
export LIBGL_ALWAYS_SOFTWARE=1

bound=${WINDOW_TEST_BOUND:-120}
folder=$(mktemp -d)
started=()
watched=
viewable=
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

fail() {
    echo "$test_name: $*" >&2
    [ -f "$folder/program.log" ] && cat "$folder/program.log" >&2
    exit 1
}

window_named() {
    local id pattern=" \"$1\": "
    [ "${1%\*}" != "$1" ] && pattern=" \"${1%\*}"
    for id in $(xwininfo -root -tree | awk -v name="$pattern" 'index($0, name) { print $1 }'); do
        if [ -z "$viewable" ] || xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'
        then
            echo "$id"
            return 0
        fi
    done
}

wait_for_window() {
    local id=
    local wait_end=$((SECONDS + bound))
    while [ "$SECONDS" -lt "$wait_end" ]; do
        id=$(window_named "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        if [ -n "$watched" ] && ! kill -0 "$watched" 2>/dev/null; then
            fail "the program ended before \"$1\" appeared"
        fi
        sleep 0.1
    done
    fail "no window \"$1\" within $bound s"
}

openbox >"$folder/openbox.log" 2>&1 &
started+=($!)
wait_end=$((SECONDS + bound))
while [ "$SECONDS" -lt "$wait_end" ]; do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
