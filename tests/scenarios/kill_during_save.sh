#!/usr/bin/env bash
# A few kills in the middle of saves: no season or settings file damaged or lost, and the game's
# start-up removes the temporary files left behind. `make soak` runs the long version.
set -uo pipefail
bash "$VORDA_SOURCE_DIR/tests/soak/kill_during_save.sh" "$VORDA_SAVE_LOOP_BIN" "$VORDA_BIN" 6 11 || exit 1

# Start-up removes the temporary files of processes that are gone, and nothing else.
data=$(mktemp -d "${TMPDIR:-/tmp}/vorda-startup-XXXXXX")
trap 'rm -rf "$data"' EXIT
sleep 0 & dead=$!
wait $dead
stale=(".cseason_1.xml.tmp-$dead-1" ".cseason_7.xml.tmp-$dead-3" ".settings.kv.tmp-$dead-2")
kept=("notes.tmp" ".cseason_1.xml.tmp-1-1" "cseason_1.xml.damaged" ".cseason_1.xml.tmp-old")
for name in "${stale[@]}" "${kept[@]}"; do echo partial > "$data/$name"; done
printf 'quit\n' | "$VORDA_BIN" --headless --data-dir "$data" --script - > /dev/null || { echo "the game did not start" >&2; exit 1; }
status=0
for name in "${stale[@]}"; do [[ -e $data/$name ]] && { echo "start-up left $name" >&2; status=1; }; done
for name in "${kept[@]}"; do [[ -e $data/$name ]] || { echo "start-up removed $name" >&2; status=1; }; done
[[ $status -eq 0 ]] && echo "start-up removed the ${#stale[@]} stale temporary files and kept the ${#kept[@]} others"
exit $status
