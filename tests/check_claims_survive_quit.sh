#!/usr/bin/env bash
# A claim and its payment reach the disk together: the seeded demo, cut after the line before a
# claim, stopped by `quit` (which ends without the background, as a kill does) at moments around
# the claim, leaves the same coins, runes, experience and claim records as a run stopped long after
# it; a stop before the claim leaves neither.
#   check_claims_survive_quit.sh HOST SERVER SAVE_DOCUMENT SOURCE_DIR WORK_DIR [JOBS]
# Each case names the last demo line kept, the claim's record, the moments to stop at and the
# reference moment. The runs play at most JOBS (default 3) at a time, each beside its own loopback
# game server.
set -uo pipefail
host="$1"
server="$2"
save_document="$3"
source_dir="$4"
work="$5"
jobs="${6:-3}"
assets="$source_dir/assets"
demo="$source_dir/host/demo.script"

# name | last demo line kept | what is claimed | the claim's moment | stops | reference stop
# Notice 1003 of challenge 3 claims itself between 156.1 and 156.3 s; the daily reward is claimed
# by the tap at 312.0 s. The first stop comes before the claim, six within 10 s after it, the
# reference 15 s after it.
cases=(
    "challenge|155.5|challenge 3|156.3|155.9 156.4 156.7 157.2 158.5 161.0 166.0|171.3"
    "daily|312.0|the daily reward|312.0|311.9 312.1 312.4 312.8 313.5 316.0 321.0|327.0"
)

rm -rf "$work"
mkdir -p "$work"

run() {  # run NAME LAST STOP
    local dir="$work/$1_$3"
    mkdir -p "$dir/writable"
    # The screenshots are left out: they only cost time.
    awk -v last="$2" '/^[0-9]/ && $1 + 0 <= last + 0 && $2 != "screenshot"' "$demo" >"$dir/input.script"
    echo "$3 quit" >>"$dir/input.script"
    bash "$source_dir/tests/run_with_game_server.sh" "$dir/server.log" "$server" --time 1767225600 \
        --world "$source_dir/host/demo_server.json" -- "$host" --assets "$assets" --writable "$dir/writable" \
        --out "$dir/out" --script "$dir/input.script" --seconds "$(($(cut -d. -f1 <<<"$3") + 1))" --seed 1 \
        --java-host >"$dir/host.log" 2>&1
    echo $? >"$dir/status"
}

# What a run saved as the player's: coins, runes and experience, each with what the bonus drops
# lying on village 1's map still hold (stored records, paid when collected), the level, the daily
# reward's day and window, and whether challenge 3 is claimed.
figures() {  # figures DIR
    local save="$1/writable/sr2.vrnsave" profile village
    profile="$("$save_document" "$assets" "$save" profile.vrn 2>/dev/null | tr -d ' \n')" || return 1
    village="$("$save_document" "$assets" "$save" VillageDefs/villageDefSave1.vrn 2>/dev/null | tr -d ' \n')"
    local -A owned=()
    for key in Gold Runes ExpTotal Level DailyRewardCurrentDay DailyRewardWindowStartTime; do
        owned[$key]="$(grep -o "\"$key\":[0-9-]*" <<<"$profile" | head -n 1 | cut -d: -f2)"
    done
    local drops type count
    drops="$(grep -o '"BonusDrops":\[[^]]*\]' <<<"$village" | head -n 1)"
    while IFS=, read -r type count; do
        [ -n "$type" ] || continue
        case "$type" in
            2) owned[Gold]=$((owned[Gold] + count)) ;;
            3) owned[Runes]=$((owned[Runes] + count)) ;;
            4) owned[ExpTotal]=$((owned[ExpTotal] + count)) ;;
        esac
    done < <(grep -o '"DropType":[0-9]*,"Count":[0-9-]*' <<<"$drops" | sed 's/"DropType"://; s/"Count"://')
    local out=""
    for key in Gold Runes ExpTotal Level DailyRewardCurrentDay DailyRewardWindowStartTime; do
        out+="$key=${owned[$key]} "
    done
    if grep -o '"CompletedChallenges":\[[^]]*\]' <<<"$village" | grep -q '"ID":3}'; then
        out+="challenge3=claimed"
    else
        out+="challenge3=open"
    fi
    echo "$out"
}

pending=()
for entry in "${cases[@]}"; do
    IFS='|' read -r name last _ _ stops reference <<<"$entry"
    for stop in $stops $reference; do pending+=("$name $last $stop"); done
done
for item in "${pending[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    # shellcheck disable=SC2086
    run $item &
done
wait

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name last claim moment stops reference <<<"$entry"
    broken=0
    for stop in $stops $reference; do
        if [ "$(cat "$work/${name}_$stop/status")" != 0 ]; then
            echo "$name: the run stopped at $stop failed; see $work/${name}_$stop/host.log"
            broken=1
        fi
    done
    if [ "$broken" = 1 ]; then
        failed=1
        continue
    fi
    expected="$(figures "$work/${name}_$reference")"
    before="$(figures "$work/${name}_${stops%% *}")"
    echo "$name: before $claim's claim: $before"
    echo "$name: $reference s, the reference: $expected"
    if [ "$before" = "$expected" ]; then
        echo "$name: FAIL: the run stopped before $claim's claim saved what the reference saved"
        failed=1
    fi
    for stop in ${stops#* }; do
        got="$(figures "$work/${name}_$stop")"
        want="$expected"
        if awk -v s="$stop" -v m="$moment" 'BEGIN { exit !(s + 0 < m + 0) }'; then want="$before"; fi
        if [ "$got" = "$want" ]; then
            echo "$name: $stop s: $got"
        else
            echo "$name: FAIL: $stop s: $got"
            echo "$name:   expected $want"
            failed=1
        fi
    done
done
exit "$failed"
