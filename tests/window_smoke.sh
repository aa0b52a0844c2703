#!/usr/bin/env bash
# The window smoke test: the game opens a real window under Xvfb, reaches a level's board, a
# scripted drag lays a road, the screen shows the board and the road, and the game quits cleanly.
# Usage: tests/window_smoke.sh PATH/TO/tollgrove
set -euo pipefail

game=${1:?usage: window_smoke.sh PATH/TO/tollgrove}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The level, 5 x 7 squares: start at (0, 0), end at (4, 6), water at (4, 1), a green house square
# at (1, 5) and a key at (3, 5); everything else is open ground. Kept here so that regenerated
# campaign levels cannot move the squares the drag below relies on.
level="$work/level.png"
base64 -d > "$level" <<'PNG'
iVBORw0KGgoAAAANSUhEUgAAAAUAAAAHCAYAAADAp4fuAAAAKUlEQVR42mNgYGD4j4JXnQHRQMZ/RbDA/7twSTSVlAn+7wDR//9jqAQALbkq1UsgnhcAAAAASUVORK5CYII=
PNG

# Meadow's road colour (content/art/palettes/meadow.palette, "road").
cat > "$work/script" <<'SCRIPT'
# A level that is no tutorial, so that no help page drops in over the board.
select 0 5 3
scene Game
step 1.5
expect-screen covered 0.3
drag 0,0 0,1 0,2 0,3 1,3 2,3 2,4 3,4
expect-screen colour d9c39a 0.001
screenshot WORK/board.png
dump board
quit
SCRIPT
sed -i "s|WORK|$work|" "$work/script"

# The dummy audio driver opens the mixer without a sound card. In a sanitizer build, the X and
# D-Bus client libraries keep a few allocations until the process ends (some inside drivers
# loaded and unloaded at run time, which no suppression can name): leaks are not checked here.
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --data-dir "$work/data" --seed 7 --level "$level" --script "$work/script" \
    >"$work/out" 2>"$work/err" || status=$?

fail() {
    echo "window smoke test: $*" >&2
    echo "--- stderr" >&2; cat "$work/err" >&2
    echo "--- last output" >&2; tail -n 20 "$work/out" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the game exited with $status"
grep -q '"historyListOfSquares":\["0,0","0,1","0,2","0,3","1,3","2,3","2,4","3,4"\]' "$work/out" ||
    fail "the drag did not lay the road"
[ -s "$work/board.png" ] || fail "no screenshot was written"
if grep -q "Art: no drawing" "$work/out"; then
    fail "art is missing: $(grep 'Art: no drawing' "$work/out" | head -n 3)"
fi
echo "window smoke test: 1 passed, 0 failed"
