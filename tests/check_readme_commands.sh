#!/usr/bin/env bash
# The host and server commands of the README's "Running by hand", run as written in a folder of
# their own, each game cut to a few seconds: --seconds is shortened, and the scripts they name are
# copied with only the lines due by then (a line after --seconds is a failed step). The build line
# is left out (ctest runs on a build). Any command that ends non-zero fails the check.
#   check_readme_commands.sh SOURCE_DIR BUILD_DIR SECONDS
set -uo pipefail
source_dir="$1"
build_dir="$2"
seconds="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check_readme_commands: $*" >&2; exit 1; }

# The indented block under the heading, continuation lines joined.
commands="$(awk '
    /^## Running by hand/ { inside = 1; next }
    inside && /^## / { exit }
    inside && /^    / { print substr($0, 5); seen = 1; next }
    inside && seen && /[^ ]/ { exit }
' "$source_dir/README.md" | sed -e ':a' -e '/\\$/N; s/\\\n//; ta' | grep -v '^cmake ')"
[ -n "$commands" ] || fail "no commands under \"Running by hand\" in README.md"
grep -q 'stonerill2-host' <<<"$commands" || fail "no host command in: $commands"
grep -q 'loopback_game_server' <<<"$commands" || fail "no server command in: $commands"

mkdir -p "$work/build" "$work/host"
ln -s "$build_dir" "$work/build/default"
cp "$source_dir/host/demo_server.json" "$work/host/"
for script in "$source_dir"/host/*.script; do
    awk -v end="$seconds" '$0 ~ /^[ \t]*(#|$)/ || $1 + 0 < end' "$script" >"$work/host/$(basename "$script")"
done
sed -E "s/--seconds [0-9.]+/--seconds $seconds/g" <<<"$commands" >"$work/commands.sh"

cd "$work" || fail "no folder"
# The first command that fails is named.
status=0
# A server left running by a command that failed goes with the check.
prologue="trap 'echo \"failed (\$?): \$BASH_COMMAND\" >&2' ERR; trap 'trap - ERR; kill \$(jobs -p) 2>/dev/null || true' EXIT"
bash -eEuo pipefail -c "$prologue; $(cat commands.sh)" >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$work/log" >&2
    fail "the README's commands ended with $status:
$(cat commands.sh)"
fi
# Each game ran to its end, and the demo beside the server.
games="$(grep -c -- '--script' commands.sh)"
ended="$(grep -c 'I/Host: t=[0-9.]* end of run' "$work/log")"
[ "$ended" -eq "$games" ] || fail "$games games, $ended ends of run:
$(cat "$work/log")"
grep -q 'I/Host: game server http://127\.0\.0\.1:' "$work/log" || fail "no game was given the server"
echo "ran: $(wc -l <commands.sh) commands, $games games"
exit 0
