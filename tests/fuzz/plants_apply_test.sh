#!/usr/bin/env bash
# Every fault planted for the fuzzing harnesses (tests/fuzz/plants/*.patch) still applies to the
# source tree as it stands, so that a plant a change of its reader no longer fits is found when the
# reader moves, not at the next run of scripts/fuzz --plants (which applies them the same way,
# with git apply). Changes nothing: git apply --check only.
# Argument: the source tree.
set -euo pipefail
top=$1

command -v git >/dev/null || {
    echo "plants_apply: git is needed to check the plants" >&2
    exit 1
}
patches=("$top"/tests/fuzz/plants/*.patch)
[ -e "${patches[0]}" ] || {
    echo "plants_apply: no plant in $top/tests/fuzz/plants" >&2
    exit 1
}
failed=0
for patch in "${patches[@]}"; do
    # The patch's paths are the tree's: git looks for no repository above it.
    if ! why=$(cd "$top" && GIT_CEILING_DIRECTORIES="$(dirname "$top")" \
        git apply --check "$patch" 2>&1); then
        echo "plants_apply: $(basename "$patch") no longer applies to the tree:" >&2
        echo "$why" | sed 's/^/    /' >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "${#patches[@]} plants apply to the tree"
exit "$failed"
