#!/usr/bin/env bash
# A few kills in the middle of saves: no season or settings file damaged or lost, and the game's
# start-up removes the temporary files left behind. `make soak` runs the long version.
set -uo pipefail
source "$(dirname "$0")/play_lib.bash"
need_game
bash "$SOURCE_DIR/tests/soak/kill_during_save.sh" "$VORDA_SAVE_LOOP_BIN" "$BIN" 6 11 || exit 1

# Start-up removes the temporary files of processes that are gone, and nothing else.
data=$WORK/startup
mkdir "$data"
sleep 0 & dead=$!
wait $dead
stale=(".cseason_1.xml.tmp-$dead-1" ".cseason_7.xml.tmp-$dead-3" ".settings.kv.tmp-$dead-2")
kept=("notes.tmp" ".cseason_1.xml.tmp-1-1" "cseason_1.xml.damaged" ".cseason_1.xml.tmp-old")
for name in "${stale[@]}" "${kept[@]}"; do echo partial > "$data/$name"; done
printf 'quit\n' | "$BIN" --headless --data-dir "$data" --script - > /dev/null || die "the game did not start"
for name in "${stale[@]}"; do [[ -e $data/$name ]] && fail "start-up left $name"; done
for name in "${kept[@]}"; do [[ -e $data/$name ]] || fail "start-up removed $name"; done
[[ $failures -eq 0 ]] || exit 1
echo "start-up removed the ${#stale[@]} stale temporary files and kept the ${#kept[@]} others"
