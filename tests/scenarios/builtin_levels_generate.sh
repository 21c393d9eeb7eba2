#!/usr/bin/env bash
# The generator is deterministic and the committed tables and season are its output: generating
# season 1 again with the default seed gives Season1.cpp and the season file byte for byte. Under
# the sanitizers that takes the better part of ten minutes, so a sanitizer build regenerates
# levels 1 to 40 (the stretch of plain levels, which the rest of the season does not change)
# and compares those.
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
source "$(dirname "$0")/play_lib.bash"
# The generator writes assets/ and src/ trees: into a directory of their own.
work=$WORK/generated
mkdir "$work"
committed_cpp="$VORDA_SOURCE_DIR/src/level/Season1.cpp"
committed_xml="$VORDA_SOURCE_DIR/assets/res/[level]rseason_1.xml"

# (grep reads all of ldd's output: with pipefail an early exit of grep -q would fail the pipe.)
if ldd "$tool" | grep libasan > /dev/null; then
    "$tool" generate --out "$work" --season 1 --levels 40 > "$work/generate.out"
    grep -q '{"season":1,"levels":40}' "$work/generate.out" || die "generate said $(cat "$work/generate.out")"
    # The table source up to the end of q40, and the level lines 1 to 40 of the season file.
    end_of_q40() { awk '/^void Season1::q41\(\)/ { exit } NF { print }' "$1"; }
    cmp <(end_of_q40 "$work/src/level/Season1.cpp") <(end_of_q40 "$committed_cpp") || die "Season1 q1-q40 differ"
    cmp <(grep '^  <level-' "$work/assets/res/[level]rseason_1.xml") <(grep '^  <level-' "$committed_xml" | head -n 40) ||
        die "levels 1-40 differ"
else
    "$tool" generate --out "$work" --season 1 > "$work/generate.out"
    grep -q '{"season":1,"levels":150}' "$work/generate.out" || die "generate said $(cat "$work/generate.out")"
    cmp "$work/src/level/Season1.cpp" "$committed_cpp" || die "Season1.cpp differs"
    cmp "$work/assets/res/[level]rseason_1.xml" "$committed_xml" || die "season 1 differs"
fi
[ ! -e "$work/assets/res/[level]rseason_2.xml" ] || die "--season 1 wrote season 2"
echo "ok"
