#!/usr/bin/env bash
# The built-in seasons through vorda-levels: every level passes check, the converter reproduces
# season 1, render draws a sheet, solve measures, and a bad level makes check fail.
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
res="$VORDA_SOURCE_DIR/assets/res"
source "$(dirname "$0")/play_lib.bash"

for season in 1 2 3; do
    "$tool" check "$res/[level]rseason_$season.xml" > "$WORK/check$season.out" || die "check of season $season"
    [ "$(wc -l < "$WORK/check$season.out")" -eq 151 ] || die "check of season $season printed $(wc -l < "$WORK/check$season.out") lines"
    [ "$(tail -n 1 "$WORK/check$season.out")" = '{"checked":150,"failed":0}' ] || die "check summary of season $season"
done

# Rows 1 to 150 convert to built-in season 1 byte for byte; an empty range writes nothing.
"$tool" convert --first 1 --last 150 --out "$WORK/converted.xml" > /dev/null
cmp "$WORK/converted.xml" "$res/[level]rseason_1.xml" || die "converted rows 1-150 differ from season 1"
if "$tool" convert --first 5 --last 4 --out "$WORK/empty.xml" 2> /dev/null; then die "convert 5..4 succeeded"; fi
[ ! -e "$WORK/empty.xml" ] || die "convert 5..4 wrote a file"

# A plain copy of season 1 with level 2's solution cut short fails check, on standard error only.
"$tool" decode "$res/[level]rseason_1.xml" "$WORK/plain.xml"
awk '/<level-2>/ { inside = 1 }
     inside && /idxlist=/ { sub(/,[0-9]+"\/>/, "\"/>"); inside = 0 }
     { print }' "$WORK/plain.xml" > "$WORK/cut.xml"
mv "$WORK/cut.xml" "$WORK/plain.xml"
if "$tool" check "$WORK/plain.xml" > "$WORK/bad.out" 2> "$WORK/bad.err"; then die "check passed a cut solution"; fi
[ ! -s "$WORK/bad.out" ] || die "check printed on standard output while failing"
grep -q "level 2: the solution ends after" "$WORK/bad.err" || die "check did not name level 2: $(cat "$WORK/bad.err")"
grep -q "1 of 150 levels fail" "$WORK/bad.err" || die "check summary: $(cat "$WORK/bad.err")"

# The triangle of level 1 has six complete strokes, from each of its three dots.
"$tool" solve "$res/[level]rseason_1.xml" --level 1 > "$WORK/solve.out"
grep -q '"solutions":6,"capped":false,"startDots":3' "$WORK/solve.out" || die "solve level 1: $(cat "$WORK/solve.out")"

# A contact sheet is a PNG picture.
"$tool" render "$res/[level]rseason_2.xml" --out "$WORK/sheet.png" --columns 15 --scale 0.2 > /dev/null
is_png "$WORK/sheet.png" || die "render wrote no PNG"
echo "ok"
