#!/usr/bin/env bash
# Kills a process that saves a custom season and the settings store, KILLS times at random moments
# (SEED fixes them), checking after each kill that no file is damaged or lost; then starts the game
# once on the same data and checks that no temporary file is left.
#   kill_during_save.sh SAVE_LOOP_BIN VORDA_BIN KILLS [SEED]
set -uo pipefail
loop_bin=$1
game_bin=$2
kills=$3
RANDOM=${4:-7}
data=$(mktemp -d "${TMPDIR:-/tmp}/vorda-kills-XXXXXX")
trap 'rm -rf "$data"' EXIT

temporaries() { find "$data" -maxdepth 1 -name '.*.tmp-*' | wc -l; }

killed_mid_write=0
for ((k = 1; k <= kills; k++)); do
    "$loop_bin" "$data" &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 120 + 5)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    (( $(temporaries) > 0 )) && killed_mid_write=$((killed_mid_write + 1))
    if ! "$loop_bin" --check "$data"; then
        echo "kill $k of $kills: damaged or lost file (data in $data.failed)" >&2
        cp -r "$data" "$data.failed"
        exit 1
    fi
done
left=$(temporaries)
printf 'quit\n' | "$game_bin" --headless --data-dir "$data" --script - > /dev/null || { echo "the game did not start" >&2; exit 1; }
after=$(temporaries)
echo "kills: $kills, no file damaged or lost; $killed_mid_write kills left a temporary file;" \
    "$left temporary files before the game started, $after after"
[[ $after -eq 0 ]]
