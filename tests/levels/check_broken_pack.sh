#!/bin/sh
# The level check on a copy of the packs with one level broken: it must fail and name the file
# and the rule. Arguments: the tollgrove-levels program and the levels folder.
set -u
tool=$1
levels=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$levels" "$work/levels"
# A 5x7 board of block 2 where block 4's 6x8 level 3 belongs.
cp "$work/levels/campaign/block_02/level_05.png" "$work/levels/campaign/block_04/level_03.png"
"$tool" check --dir "$work/levels" --walks 1000 >"$work/out" 2>/dev/null
status=$?
if [ "$status" -ne 1 ]; then
    echo "check exited $status on a broken pack, expected 1"
    cat "$work/out"
    exit 1
fi
if ! grep -q "campaign/block_04/level_03.png: size: 5x7, the pack's size is 6x8" "$work/out"; then
    echo "check did not name the broken file and its rule:"
    cat "$work/out"
    exit 1
fi
# Only the broken level is reported: the repeat of block 2's level is the same file's fault.
others=$(grep -v "campaign/block_04/level_03.png" "$work/out" | grep -vc "problems in")
if [ "$others" -ne 0 ]; then
    echo "check blamed other files too:"
    cat "$work/out"
    exit 1
fi
echo "check names the broken level and its rule"
