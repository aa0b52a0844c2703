#!/bin/sh
# Two game processes with data folders of their own sync one account through one running
# tollgrove-backend: the first sets the account up and uploads as it goes to the background, the
# second recovers the account and gets the first one's progress.
# Usage: two_devices.sh TOLLGROVE TOLLGROVE_BACKEND WORK_DIR
set -eu
game=$1
service=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

: > "$work/backend.out"  # exists before the background shell opens it, for the first read below
"$service" --listen 127.0.0.1:0 --db "sqlite:$work/backend.db" --cheap-passwords \
    > "$work/backend.out" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true' EXIT
address=
for _ in $(seq 1 200); do
    address=$(sed -n 's/.*listening on \([^ ]*\).*/\1/p' "$work/backend.out")
    [ -n "$address" ] && break
    sleep 0.05
done
if [ -z "$address" ]; then
    echo "two_devices: the back end did not start:" >&2
    cat "$work/backend.out" >&2
    exit 1
fi
export TOLLGROVE_BACKEND="http://$address"
export TOLLGROVE_CREDENTIAL_STORE=file

zeros() { printf "%0${1}d" 0; }
# The first device's progress: 900 coins earned, 300 spent, block 1 won, a menu tutorial done.
progress="900x300x600x0x0x0x10x4000x110x1$(zeros 20)x1111111111x"
for _ in 1 2 3; do progress="${progress}$(zeros 10)x"; done
for _ in $(seq 1 17); do progress="${progress}$(zeros 20)x"; done
for _ in $(seq 1 20); do progress="${progress}0000v0v0v0v0x"; done
progress="${progress}0x$(zeros 20)xTGusernameTGnoneTGusernameTG2$(zeros 19)"

cat > "$work/first.tg" <<EOF
scene Menu_Level
backend wait
expect-log Congratulations, Login Mobile Success
gamedata load $progress
form rosa@example.com "correct horse" Rosa_1
click SetupAccountButton
backend wait
expect-log Congratulations, Add Login Success
app pause
backend wait
expect-log Player GameData Updated on Playfabs
dump player
EOF
# Runs a script on a device's data folder; a failed expectation shows that run's output.
play() {
    if ! "$game" --headless --seed 1 --data-dir "$work/$1" --script "$work/$2.tg" \
        > "$work/$2.out" 2>&1; then
        echo "two_devices: the $2 run failed:" >&2
        grep -v '^log:' "$work/$2.out" >&2 || true
        exit 1
    fi
}
play first first

cat > "$work/second.tg" <<EOF
scene Menu_Level
backend wait
expect-log Congratulations, Login Mobile Success
form rosa@example.com "correct horse" Rosa_1
click RecoverAccountButton
backend wait
expect-log Android Link Success
dump player
EOF
play second second

id_of() { grep '^{"coinsEarned"' "$1" | tail -n 1 | sed -n 's/.*"myID":"\([^"]*\)".*/\1/p'; }
first_id=$(id_of "$work/first.out")
second_id=$(id_of "$work/second.out")
fail() {
    echo "two_devices: $1" >&2
    cat "$work/second.out" >&2
    exit 1
}
grep -q '^log: Congratulations, Login Success$' "$work/second.out" ||
    fail "the second device did not log in with the account's e-mail"
[ -n "$first_id" ] || fail "the first device has no account id"
[ "$first_id" = "$second_id" ] || fail "the second device is on $second_id, not $first_id"
grep '^{"coinsEarned":900,"coinsSpent":300,"coinsTotal":600,' "$work/second.out" > /dev/null ||
    fail "the second device did not get the first one's coins"
grep '"all_level_results":\[\[1,1,1,1,1,1,1,1,1,1\]' "$work/second.out" > /dev/null ||
    fail "the second device did not get the first one's levels"

# The second device starts by e-mail from now on, with the password from its own store.
cat > "$work/again.tg" <<EOF
scene Menu_Level
backend wait
expect-log Congratulations, Login Success
EOF
play second again
if grep -q "correct horse" "$work/second/config/prefs.json"; then
    fail "the password is in the preferences file"
fi
echo "two_devices: both devices are on account $first_id"
