#!/usr/bin/env bash
# scripts/run as a user runs it: into a file it keeps the game's log and ends with the screenshot
# folder and the exit status; pictures a previous run left are gone; --help and a bad option print
# no screenshot folder, delete nothing and start no game; the loopback game server runs beside the
# game and ends with it.
set -uo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check_run_script: $*" >&2; exit 1; }

mkdir -p "$work/out"
touch "$work/out/old_picture.png" "$work/out/notes.txt"
printf '0.5 screenshot first.png\n1.0 quit\n' >"$work/short.script"
"$source_dir/scripts/run" --script "$work/short.script" --seconds 2 --out "$work/out" >"$work/log" 2>"$work/progress"
status=$?
[ "$status" -eq 0 ] || fail "status $status; log:\n$(cat "$work/log")\n$(cat "$work/progress")"
grep -q "I/Host: assets " "$work/log" || fail "the game's log is not in stdout"
grep -q "run: starting the game" "$work/progress" || fail "no word of the game's start on stderr"
[ "$(tail -n 2 "$work/log" | head -n 1)" = "screenshots: $work/out/" ] || fail "no folder line: $(tail -n 2 "$work/log")"
[ "$(tail -n 1 "$work/log")" = "exit status: 0" ] || fail "no status line: $(tail -n 1 "$work/log")"
[ -f "$work/out/first.png" ] || fail "the new picture is missing"
[ ! -e "$work/out/old_picture.png" ] || fail "the old picture is still there"
[ -f "$work/out/notes.txt" ] || fail "a file that is no picture was removed"
# The game server ran beside the game and is gone with the run.
url="$(sed -n 's/^run: the game ran beside the loopback game server at //p' "$work/progress")"
[[ "$url" =~ ^http://127\.0\.0\.1:[0-9]+$ ]] || fail "no game server address: $(cat "$work/progress")"
grep -q "I/Host: game server $url" "$work/log" || fail "the game was not given the server"
! (exec 3<>"/dev/tcp/127.0.0.1/${url##*:}") 2>/dev/null || fail "the game server still listens at $url"

# Neither --help nor a bad option deletes a picture or says a game starts. Each is given an --out
# of its own: the host's default is the user's out/, which no test may touch.
mkdir -p "$work/kept"
touch "$work/kept/keep.png"
"$source_dir/scripts/run" --out "$work/kept" --help >"$work/help" 2>"$work/help_progress"
status=$?
[ "$status" -eq 0 ] || fail "--help ended with $status"
grep -q "usage: stonerill2-host" "$work/help" || fail "--help printed no usage"
[ "$(grep -c "usage: stonerill2-host" "$work/help")" -eq 1 ] || fail "--help printed the usage more than once"
! grep -q "screenshots:" "$work/help" || fail "--help printed a screenshot folder"
! grep -q "run: starting the game" "$work/help_progress" || fail "--help said a game starts"
[ -f "$work/kept/keep.png" ] || fail "--help deleted a picture"

for bad in "--no-such-option" "--seconds soon" "--server http://127.0.0.1:" "--out"; do
    # shellcheck disable=SC2086
    "$source_dir/scripts/run" --out "$work/kept" $bad >"$work/bad" 2>"$work/bad_progress"
    status=$?
    [ "$status" -eq 2 ] || fail "$bad ended with $status"
    ! grep -q "screenshots:" "$work/bad" || fail "$bad printed a screenshot folder"
    ! grep -q "run: starting the game" "$work/bad_progress" || fail "$bad said a game starts"
    grep -q "stonerill2-host: " "$work/bad_progress" || fail "$bad gave no reason: $(cat "$work/bad_progress")"
    [ -f "$work/kept/keep.png" ] || fail "$bad deleted a picture"
done
exit 0
