#!/bin/sh
# The level check on a copy of the packs with one level broken for each rule: it must fail and
# name every broken file with its rule, and blame no other file. Arguments: the
# tollgrove-levels program, the levels folder and the broken_level helper.
set -u
tool=$1
levels=$2
broken=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$levels" "$work/levels"
L=$work/levels
write() { "$broken" "$L" "$@" || exit 1; }

# A 5x7 board of block 2 where block 4's 6x8 level 3 belongs.
cp "$L/campaign/block_02/level_05.png" "$L/campaign/block_04/level_03.png"
# An easy daily whose red square sends the road round two extra rows: a detour of 4.
write text "$L/daily_easy/0000.png" G...W ..... ..... ..... ..... ..... SRE..
# A hard daily with a key beside its start.
write key-by-start "$L/daily_hard/0001.png" "$L/daily_hard/0001.png"
# A hard daily with three rule squares that change no shortest road.
write idle "$L/daily_hard/0002.png" "$L/daily_hard/0002.png" 3
# A hard daily of open ground: many shortest roads.
write text "$L/daily_hard/0003.png" R.......E ......... ......... ......... ......... \
    .....K... ......... ......... ....K.... ......... ......... S.......G
# The tutorial's first red level, where red only stands in the way: nothing to learn.
write text "$L/campaign/block_01/level_02.png" ....E ..... ..... ..... ..... ..R.. S....
# A tutorial level in a straight line down one column.
write text "$L/campaign/block_01/level_03.png" ..E.. ..... R.... ..... ..... ..... ..S..
# The extra block's first level, far below its difficulty band.
write text "$L/extra/level_01.png" ........ ........ ...RG..E ........ ........ ...K.... \
    ........ ........ W....... ........ S.......
# The last block's first level: an open field where the two keys go in either order.
field=..............
write text "$L/campaign/block_21/level_01.png" E...........RG $field $field $field $field \
    $field $field $field $field ......K....... ......K....... $field $field $field $field \
    $field $field $field $field W............S
# A hard daily that is another one with start and end swapped.
write swap "$L/daily_hard/0010.png" "$L/daily_hard/0013.png"

"$tool" check --dir "$L" --threads 2 >"$work/out" 2>/dev/null
status=$?
if [ "$status" -ne 1 ]; then
    echo "check exited $status on a broken pack, expected 1"
    cat "$work/out"
    exit 1
fi
failed=0
expect() {
    if ! grep -q "$1" "$work/out"; then
        echo "check did not report: $1"
        failed=1
    fi
}
expect "campaign/block_04/level_03.png: size: 5x7, the pack's size is 6x8"
expect "daily_easy/0000.png: detour: 4 extra steps"
expect "daily_hard/0001.png: keys: the key at .* is next to the start"
expect "daily_hard/0002.png: idle rule squares: "
expect "daily_hard/0003.png: shortest roads: "
expect "campaign/block_01/level_02.png: teaches: a player who ignores red"
expect "campaign/block_01/level_03.png: straight: start and end share a column"
expect "extra/level_01.png: difficulty: "
expect "campaign/block_21/level_01.png: key order: every order of the 2 keys"
expect "daily_hard/0013.png: repeat: the same puzzle as daily_hard/0010.png"
# Only the broken levels are reported.
others=$(grep -v -e "campaign/block_04/level_03.png" -e "daily_easy/0000.png" \
    -e "daily_hard/0001.png" -e "daily_hard/0002.png" -e "daily_hard/0003.png" \
    -e "campaign/block_01/level_0[23].png" -e "extra/level_01.png" \
    -e "campaign/block_21/level_01.png" -e "daily_hard/0013.png" -e "problems in" "$work/out")
if [ -n "$others" ]; then
    echo "check blamed other files too:"
    echo "$others"
    failed=1
fi
if [ "$failed" -ne 0 ]; then
    echo "--- check's report"
    cat "$work/out"
    exit 1
fi
[ -n "${SHOW_REPORT:-}" ] && cat "$work/out"
echo "check names every broken level and its rule"
