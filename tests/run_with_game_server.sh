#!/usr/bin/env bash
# Runs a program beside the loopback game server:
#   run_with_game_server.sh LOG SERVER [SERVER ARGUMENTS] -- PROGRAM [ARGUMENTS]
# starts SERVER with its output to LOG (its first line is its address), runs
# PROGRAM --server ADDRESS ARGUMENTS (so a later --server among the arguments still wins), ends the
# server by its pid and exits with PROGRAM's status. A server that does not start is said on stderr,
# and PROGRAM runs without one.
set -uo pipefail
log="$1"
shift
server=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    server+=("$1")
    shift
done
[ "$#" -gt 1 ] || { echo "run_with_game_server: no program after --" >&2; exit 2; }
shift
program="$1"
shift
mkdir -p "$(dirname "$log")"
"${server[@]}" >"$log" &
pid=$!
for _ in $(seq 1 200); do
    [ "$(wc -l <"$log")" -ge 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
url="$(head -n 1 "$log")"
status=0
if [ -n "$url" ]; then
    "$program" --server "$url" "$@" || status=$?
else
    echo "run_with_game_server: the game server did not start; $program runs without one" >&2
    "$program" "$@" || status=$?
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit "$status"
