#!/bin/sh
# Two tollgrove-backend instances on one PostgreSQL behind HAProxy: a session, a lockout and a
# player's data are the same whichever instance answers, both instances serve, and when one
# stops the proxy's readiness check moves every player to the other.
# Usage: two_instances.sh TOLLGROVE_BACKEND WORK_DIR   (needs TG_TEST_POSTGRES_URL; else skips)
set -eu
service=$1
work=$2
if [ -z "${TG_TEST_POSTGRES_URL:-}" ]; then
    echo "two_instances: TG_TEST_POSTGRES_URL is not set; skipped"
    exit 77
fi
command -v haproxy > /dev/null || { echo "two_instances: haproxy is not installed" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
schema="tg_two_instances_$$"
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    psql -q "$TG_TEST_POSTGRES_URL" -c "DROP SCHEMA IF EXISTS $schema CASCADE" > /dev/null 2>&1 || true
}
trap cleanup EXIT
fail() { echo "two_instances: $*" >&2; exit 1; }

# Starts an instance; sets $port to its port and $pid to its process.
start_instance() {
    name=$1
    # The file exists before the instance starts: the background shell may open it later than
    # the first read below.
    : > "$work/$name.out"
    "$service" --listen 127.0.0.1:0 --db "$TG_TEST_POSTGRES_URL" --pg-schema "$schema" \
        --cheap-passwords --hash-threads 1 --trusted-proxy 127.0.0.1 \
        --access-log "$work/$name.access" > "$work/$name.out" 2>&1 &
    pid=$!
    pids="$pids $pid"
    port=
    for _ in $(seq 1 200); do
        port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/$name.out")
        [ -n "$port" ] && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$work/$name.out" >&2
    fail "instance $name did not start"
}
start_instance a; port_a=$port; pid_a=$pid
start_instance b; port_b=$port

# The proxy on a port of its own (tried until one is free).
proxy_port=
for attempt in 1 2 3 4 5 6 7 8; do
    candidate=$((20000 + ($$ * 7 + attempt * 131) % 30000))
    cat > "$work/haproxy.cfg" <<CFG
defaults
    mode http
    timeout connect 2s
    timeout client 10s
    timeout server 10s
    option forwardfor
    option redispatch
    retries 3
frontend players
    bind 127.0.0.1:$candidate
    default_backend services
backend services
    balance roundrobin
    option httpchk GET /v1/health/ready
    http-check expect status 200
    server a 127.0.0.1:$port_a check inter 200ms fall 1 rise 1
    server b 127.0.0.1:$port_b check inter 200ms fall 1 rise 1
CFG
    haproxy -db -f "$work/haproxy.cfg" > "$work/haproxy.out" 2>&1 &
    proxy_pid=$!
    sleep 0.5
    if kill -0 "$proxy_pid" 2>/dev/null; then
        pids="$pids $proxy_pid"
        proxy_port=$candidate
        break
    fi
done
[ -n "$proxy_port" ] || { cat "$work/haproxy.out" >&2; fail "haproxy did not start"; }
proxy="http://127.0.0.1:$proxy_port"
for _ in $(seq 1 50); do
    curl -sf "$proxy/v1/health/ready" > /dev/null && break
    sleep 0.1
done

json() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p"; }
post() { curl -s -o "$work/body" -w '%{http_code}' -X POST -H 'Content-Type: application/json' "$@"; }

# A device login through the proxy; its session works on each instance directly.
[ "$(post -d '{"deviceId":"ha-phone"}' "$proxy/v1/login/device")" = 200 ] || fail "login: $(cat "$work/body")"
player=$(json playerId < "$work/body")
token=$(json sessionToken < "$work/body")
auth="Authorization: Bearer $token"
for port in $port_a $port_b; do
    code=$(curl -s -o /dev/null -w '%{http_code}' -H "$auth" "http://127.0.0.1:$port/v1/players/$player/data")
    [ "$code" = 200 ] || fail "the session is unknown to the instance on $port ($code)"
done

# Uploads through the proxy land on both instances; every read sees the last one.
zeros() { printf "%0${1}d" 0; }
game_data() {
    data="$1x0x$1x0x0x0x0x$2x000x1$(zeros 20)x"
    for _ in 1 2 3 4; do data="${data}$(zeros 10)x"; done
    for _ in $(seq 1 17); do data="${data}$(zeros 20)x"; done
    for _ in $(seq 1 20); do data="${data}0000v0v0v0v0x"; done
    echo "${data}0x$(zeros 20)xTGusernameTGnoneTGusernameTG2$(zeros 19)"
}
for round in 1 2 3 4 5 6; do
    body="{\"TG_GameData\":\"$(game_data "$round" "$round")\",\"Coins_Earned\":$round,\"Coins_Spent\":0,\"Coins_Total\":$round,\"Flowers\":0,\"Free_Coins\":0,\"Hints_Used\":0,\"Puzzles_Solved\":0,\"Time_Played\":$round,\"Wheel_Spins\":0,\"Themes_Owned\":1}"
    [ "$(post -H "$auth" -d "$body" "$proxy/v1/functions/UpdatePlayerGameDataAndStats")" = 200 ] \
        || fail "upload $round: $(cat "$work/body")"
    for port in $port_a $port_b; do
        curl -sf -H "$auth" "http://127.0.0.1:$port/v1/players/$player/statistics" \
            | grep -q "\"Coins_Earned\":{\"value\":$round,\"version\":$((round + 0))}" \
            || fail "instance on $port does not see upload $round"
    done
done
grep -q "UpdatePlayerGameDataAndStats" "$work/a.access" || fail "instance a served no upload"
grep -q "UpdatePlayerGameDataAndStats" "$work/b.access" || fail "instance b served no upload"

# An e-mail account locks after its failures whichever instances saw them.
[ "$(post -H "$auth" -d '{"username":"HaRosa","email":"ha@example.com","password":"right one!"}' \
    "$proxy/v1/account/credentials")" = 200 ] || fail "set-up: $(cat "$work/body")"
for _ in 1 2 3 4 5; do
    [ "$(post -d '{"email":"ha@example.com","password":"wrong one"}' "$proxy/v1/login/email")" = 401 ] \
        || fail "a wrong password was not refused: $(cat "$work/body")"
done
for port in $port_a $port_b; do
    [ "$(post -d '{"email":"ha@example.com","password":"right one!"}' "http://127.0.0.1:$port/v1/login/email")" = 429 ] \
        || fail "the lock is unknown to the instance on $port: $(cat "$work/body")"
done

# One instance stops: the proxy sends everyone to the other, and nothing is lost.
kill -TERM "$pid_a"
wait "$pid_a" || fail "instance a did not stop cleanly"
sleep 1
for _ in 1 2 3 4 5 6; do
    code=$(curl -s -o /dev/null -w '%{http_code}' -H "$auth" "$proxy/v1/players/$player/statistics")
    [ "$code" = 200 ] || fail "a read failed with one instance down ($code)"
done
curl -sf -H "$auth" "$proxy/v1/players/$player/statistics" | grep -q '"Coins_Earned":{"value":6' \
    || fail "the last upload is not there"
echo "two_instances: ok"
