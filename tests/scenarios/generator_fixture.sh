#!/usr/bin/env bash
# The generator gives the same levels on every processor: the first 12 levels of each built-in
# season from seed 42 are the checked-in files of tests/data/generator-seed42 byte for byte (its
# season files and table sources), and the solver's measures of season 3's are the same too.
# (The fixture was made with `vorda-levels generate --out DIR --seed 42 --season S --levels 12`
# for S = 1, 2, 3, and `vorda-levels solve` of the season 3 file.)
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
fixture="$VORDA_TEST_DATA_DIR/generator-seed42"
source "$(dirname "$0")/play_lib.bash"
# The generator writes assets/ and src/ trees: into a directory of their own.
work=$WORK/generated
mkdir "$work"

for season in 1 2 3; do
    "$tool" generate --out "$work" --seed 42 --season "$season" --levels 12 > "$work/generate.out"
    [ "$(cat "$work/generate.out")" = "{\"season\":$season,\"levels\":12}" ] ||
        die "generate of season $season said $(cat "$work/generate.out")"
done
# What the generator writes, and the fixture's copy (the table sources kept as text, so that no
# build takes them for sources).
made=("assets/res/[level]rseason_1.xml" "assets/res/[level]rseason_2.xml" "assets/res/[level]rseason_3.xml"
      src/level/Season1.cpp src/level/Season11.cpp)
kept=(rseason_1.xml rseason_2.xml rseason_3.xml Season1.cpp.txt Season11.cpp.txt)
[ "$(cd "$work" && find assets src -type f | wc -l)" -eq ${#made[@]} ] || die "generate wrote other files"
for i in "${!made[@]}"; do
    cmp "$work/${made[$i]}" "$fixture/${kept[$i]}" || die "${made[$i]} differs from the fixture"
done
"$tool" solve "$work/assets/res/[level]rseason_3.xml" > "$work/solve.jsonl"
cmp "$work/solve.jsonl" "$fixture/solve_season_3.jsonl" || die "the solver's measures of season 3 differ"
echo "ok"
