#!/usr/bin/env bash
# The game server program's --world: a missing or malformed file ends it with status 2 before it
# listens, the file and line named on stderr; the demo's world starts it.
#   check_server_world.sh SERVER SOURCE_DIR
set -uo pipefail
server="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check_server_world: $*" >&2; exit 1; }

"$server" --world "$work/missing.json" >"$work/out" 2>"$work/err"
[ "$?" -eq 2 ] || fail "a missing file did not end with status 2"
grep -q "$work/missing.json:0: cannot be read" "$work/err" || fail "a missing file not named: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "a missing file still printed an address"

printf '{\n  "users": [\n    {"name": "A",}\n  ]\n}\n' >"$work/broken.json"
"$server" --world "$work/broken.json" >"$work/out" 2>"$work/err"
[ "$?" -eq 2 ] || fail "a malformed file did not end with status 2"
grep -q "$work/broken.json:3: " "$work/err" || fail "a malformed file's line not named: $(cat "$work/err")"

"$server" --world "$source_dir/host/demo_server.json" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/out" ] && break
    sleep 0.05
done
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
grep -q '^http://127.0.0.1:' "$work/out" || fail "the demo's world did not start the server: $(cat "$work/err")"
[ "$status" -eq 0 ] || fail "the server ended with $status"
echo "check_server_world: ok"
