# Shared by scripts/demo, scripts/demo-flash and scripts/demo-korvane, which source it after
# setting `top` (the source tree) and `build` (build-demo): the build, Qt's runtime folder, the
# processes a demo starts, a folder of its own for each start and the port table of a demo's
# settings store.

# Configures the demo build without sanitizers and builds the targets named: cmake builds with
# CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set (scripts/test honours the same setting),
# otherwise with as many as Ninja picks. cmake's status lines (what it found, and the optional
# packages it did not find, such as XKB, which Qt looks for and the programs do not need) are
# left out, and so are the closing lines of a configure ("Configuring done", "Generating done",
# "Build files have been written to"), which cmake prints at every log level; its warnings and
# errors are shown.
#
# Two demos started at once share the build folder: one builds while the other waits (a lock on
# the folder, flock), and the one that waits says so. The lock is let go when the build ends, so
# a demo's programs never hold it.
demo_build() {
    local lock status=0
    mkdir -p "$build"
    exec {lock}>"$build/.demo-build.lock"
    if ! flock -n "$lock"; then
        echo "demo: another demo is building in $build; waiting for it to finish" >&2
        flock "$lock"
    fi
    demo_configure -S "$top" -B "$build" -G Ninja --log-level=NOTICE \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_SANITIZE=OFF -DSUITE_TESTS=OFF \
        -DSUITE_BENCH=OFF &&
        cmake --build "$build" --target "$@" || status=$?
    exec {lock}>&-
    return "$status"
}

# cmake with its arguments, without the closing lines of a configure on its output; its status.
demo_configure() {
    local closing='^-- (Configuring done|Generating done|Build files have been written to: )'
    cmake "$@" | { grep -v -E "$closing" || true; }
    return "${PIPESTATUS[0]}"
}

# Qt wants a private runtime folder; without a login session there is none, so the demo makes
# its own (otherwise Qt warns that XDG_RUNTIME_DIR is not set and uses one in /tmp).
demo_runtime_folder() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR="$build/demo-runtime"
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 700 "$XDG_RUNTIME_DIR"
    fi
}

# The processes the demo started (`started+=($!)`) are stopped when the script ends, also on an
# interrupt or a termination.
started=()
demo_stop_started() {
    local pid
    for pid in "${started[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap demo_stop_started EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Makes a new, empty folder below `$1` for this start, named after its date and time (with "-2",
# "-3", ... when that name is taken), and prints its path. The folders of earlier starts, with
# what was saved in them, are kept.
demo_new_run() {
    local runs=$1 stamp run copy=1
    mkdir -p "$runs"
    stamp=$(date +%Y-%m-%d_%H-%M-%S)
    run="$runs/$stamp"
    until mkdir "$run" 2>/dev/null; do
        # A name that is taken gets the next number; a folder that cannot be made stops the demo.
        [ -e "$run" ] || {
            echo "demo: cannot create $run" >&2
            return 1
        }
        copy=$((copy + 1))
        run="$runs/$stamp-$copy"
    done
    printf '%s\n' "$run"
}

# Writes the port table of the settings store in folder `$1`: each further argument NAME=PATH
# makes port NAME ("Com1") the device PATH. The store's other keys are kept.
demo_port_table() {
    local store="$1/HKEY_LOCAL_MACHINE.ini" entry
    shift
    mkdir -p "$(dirname "$store")"
    {
        if [ -f "$store" ]; then
            awk '{ name = $0; sub(/\r$/, "", name) }
                 name ~ /^\[/ { skip = (tolower(name) == "[software\\valdrex\\ports]") }
                 !skip { print }' "$store"
        fi
        printf '[Software\\Valdrex\\Ports]\r\n'
        for entry in "$@"; do
            printf '%s=str:%s\r\n' "${entry%%=*}" "${entry#*=}"
        done
        printf '\r\n'
    } >"$store.new"
    mv "$store.new" "$store"
}
