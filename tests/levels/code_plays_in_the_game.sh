#!/bin/sh
# A level shared as a code: `tollgrove-levels code` prints it, `tollgrove --level CODE` plays the
# same board to the same win as the image, and a mistyped code is refused with its reason.
# Arguments: the tollgrove-levels program, the game, the levels folder, the win script.
set -u
tool=$1
game=$2
levels=$3
script=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
code=$("$tool" code --dir "$levels" "$levels/campaign/block_01/level_02.png") || {
    echo "code failed"
    exit 1
}
echo "code: $code"
if ! "$game" --headless --seed 1 --data-dir "$work/a" --level "$code" --script "$script" \
    >"$work/out" 2>&1; then
    echo "the code's board did not play to the win:"
    tail -20 "$work/out"
    exit 1
fi
# The last character is the check: change it and the game refuses the code before it starts.
last=$(printf '%s' "$code" | tail -c 1)
other=0
[ "$last" = 0 ] && other=1
typo="${code%?}$other"
"$game" --headless --data-dir "$work/b" --level "$typo" --script - </dev/null >"$work/typo" 2>&1
status=$?
if [ "$status" -ne 2 ] || ! grep -q "does not check out" "$work/typo"; then
    echo "a mistyped code was not refused (exit $status):"
    cat "$work/typo"
    exit 1
fi
