#!/bin/sh
# tollgrove-backend's settings from a file, the environment and flags (flags win, then the
# environment), a file line it cannot take, a clean stop on SIGTERM, and `backup`.
# Usage: cli.sh TOLLGROVE_BACKEND WORK_DIR
set -eu
service=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "cli: $*" >&2; exit 1; }

# Starts the service with the given arguments and waits for its listening line (in $line).
start() {
    # A fresh, empty file before the service starts: the background shell may truncate it later
    # than the first read below, which would otherwise see the previous run's line.
    rm -f "$work/out"
    : > "$work/out"
    "$service" "$@" >> "$work/out" 2>&1 &
    pid=$!
    line=
    for _ in $(seq 1 200); do
        line=$(grep "listening on" "$work/out") && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$work/out" >&2
    fail "did not start: $*"
}
stop() {
    kill -TERM "$pid"
    wait "$pid" || fail "exit status $? after SIGTERM"
    grep -q "tollgrove-backend: stopped" "$work/out" || fail "no clean stop"
}

cat > "$work/backend.conf" <<CONF
# a comment, then settings
listen = 127.0.0.1:0
db = sqlite:$work/from-file.db
hash-threads = 1
CONF

start --config "$work/backend.conf" --cheap-passwords
stop
case $line in *"sqlite:$work/from-file.db"*) ;; *) fail "file setting not used: $line" ;; esac

export TOLLGROVE_BACKEND_DB="sqlite:$work/from-env.db"
start --config "$work/backend.conf" --cheap-passwords
stop
case $line in *"sqlite:$work/from-env.db"*) ;; *) fail "environment does not beat the file: $line" ;; esac

start --config "$work/backend.conf" --db "sqlite:$work/from-flag.db" --cheap-passwords
unset TOLLGROVE_BACKEND_DB
address=$(echo "$line" | sed -n 's/.*listening on \([^ ]*\).*/\1/p')
curl -sf -X POST -d '{"deviceId":"cli-phone"}' "http://$address/v1/login/device" > /dev/null \
    || fail "device login failed"
curl -sf "http://$address/metrics" | grep -q 'tollgrove_http_requests_total{route="/v1/login/device",status="200"} 1' \
    || fail "metrics do not count the login"
stop
case $line in *"sqlite:$work/from-flag.db"*) ;; *) fail "flag does not beat the environment: $line" ;; esac

printf 'listen = 127.0.0.1:0\nno-such-setting = 1\n' > "$work/bad.conf"
set +e
"$service" --config "$work/bad.conf" > "$work/bad.out" 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "a bad file line exits $status, not 2"
grep -q "bad.conf:2: unknown setting 'no-such-setting'" "$work/bad.out" || fail "$(cat "$work/bad.out")"

"$service" backup --db "sqlite:$work/from-flag.db" --to "$work/copy.db" > "$work/backup.out" 2>&1 \
    || fail "backup failed: $(cat "$work/backup.out")"
[ -s "$work/copy.db" ] || fail "no backup written"
# The copy is a database the service opens, with the account in it.
start --db "sqlite:$work/copy.db" --listen 127.0.0.1:0 --cheap-passwords
address=$(echo "$line" | sed -n 's/.*listening on \([^ ]*\).*/\1/p')
curl -sf -X POST -d '{"deviceId":"cli-phone"}' "http://$address/v1/login/device" \
    | grep -q '"newlyCreated":false' || fail "the copy lacks the account"
stop
# HTTPS with a certificate and key.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1" -keyout "$work/key.pem" -out "$work/cert.pem" \
    > "$work/openssl.out" 2>&1 || fail "openssl: $(cat "$work/openssl.out")"
start --db "sqlite:$work/tls.db" --listen 127.0.0.1:0 --cheap-passwords \
    --tls-cert "$work/cert.pem" --tls-key "$work/key.pem"
case $line in *", TLS)"*) ;; *) fail "TLS not announced: $line" ;; esac
address=$(echo "$line" | sed -n 's/.*listening on \([^ ]*\).*/\1/p')
curl -sf --cacert "$work/cert.pem" "https://$address/v1/health" | grep -q '"status":"ok"' \
    || fail "no answer over HTTPS"
if curl -sf "http://$address/v1/health" > /dev/null 2>&1; then fail "plain HTTP served on TLS"; fi
stop
# Over the connection cap, a TLS client is answered 503 with Retry-After after its handshake.
start --db "sqlite:$work/tls.db" --listen 127.0.0.1:0 --cheap-passwords --max-connections 1 \
    --tls-cert "$work/cert.pem" --tls-key "$work/key.pem"
address=$(echo "$line" | sed -n 's/.*listening on \([^ ]*\).*/\1/p')
sleep 3 | openssl s_client -connect "$address" -quiet > /dev/null 2>&1 &
holder=$!
sleep 0.5
curl -s -i --cacert "$work/cert.pem" "https://$address/v1/health" > "$work/busy.out" || true
grep -q "^HTTP/1.1 503" "$work/busy.out" || fail "over the cap over TLS: $(cat "$work/busy.out")"
grep -qi "^Retry-After: 1" "$work/busy.out" || fail "no Retry-After: $(cat "$work/busy.out")"
grep -q '"ServiceBusy"' "$work/busy.out" || fail "not ServiceBusy: $(cat "$work/busy.out")"
wait "$holder" || true
stop
set +e
"$service" --listen 127.0.0.1:0 --db "sqlite:$work/tls.db" --tls-cert "$work/missing.pem" \
    --tls-key "$work/key.pem" > "$work/tls-bad.out" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "a missing certificate exits $status, not 1"
grep -q "cannot read the TLS certificate" "$work/tls-bad.out" || fail "$(cat "$work/tls-bad.out")"
echo "cli: ok"
