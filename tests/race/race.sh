#!/usr/bin/env bash
# Two or more processes write one custom season and the settings store at the same moment, ROUNDS
# times: WRITERS race_writer processes (each adds levels, saves one of them again and sets a
# settings key per level) and two `vorda-levels import` runs into the same season file. All start
# together when the round's start file appears. After each round every level and every settings
# key must be there, each level once.
#   race.sh RACE_WRITER VORDA_LEVELS ROUNDS [WRITERS] [LEVELS]
set -euo pipefail

writer_bin=$1
levels_bin=$2
rounds=$3
writers=${4:-2}
per_writer=${5:-4}
imported=3

work=$(mktemp -d "${TMPDIR:-/tmp}/vorda-race.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$writer_bin" text "$work/import8.txt" 8 "$imported"
"$writer_bin" text "$work/import9.txt" 9 "$imported"

expected=()
for ((w = 1; w <= writers; w++)); do expected+=("$w:$per_writer"); done
expected+=("8:$imported:levels" "9:$imported:levels")

failed=0
for ((round = 1; round <= rounds; round++)); do
  data="$work/round"
  rm -rf "$data"
  mkdir -p "$data"
  start="$work/start"
  rm -f "$start"
  pids=()
  for ((w = 1; w <= writers; w++)); do
    "$writer_bin" write "$data" "$w" "$per_writer" "$start" &
    pids+=($!)
  done
  for id in 8 9; do
    (while [ ! -e "$start" ]; do :; done
     "$levels_bin" import "$work/import$id.txt" "$data/cseason_1.xml" >/dev/null) &
    pids+=($!)
  done
  touch "$start"
  status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  if ! result=$("$writer_bin" check "$data" "${expected[@]}") || [ "$status" -ne 0 ]; then
    echo "round $round: ${result:-check failed} (a writer failed: $status)" >&2
    failed=$((failed + 1))
  fi
done

total_levels=$((rounds * (writers * per_writer + 2 * imported)))
total_keys=$((rounds * writers * per_writer))
echo "race: $rounds rounds, $((writers + 2)) processes a round ($writers writers, 2 imports);" \
  "$total_levels levels and $total_keys settings keys written; rounds with anything lost: $failed"
[ "$failed" -eq 0 ]
