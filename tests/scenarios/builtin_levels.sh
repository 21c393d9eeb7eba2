#!/usr/bin/env bash
# The built-in seasons through vorda-levels: every level passes check, the converter reproduces
# season 1, render draws a sheet, solve measures, and a bad level makes check fail.
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
res="$VORDA_SOURCE_DIR/assets/res"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for season in 1 2 3; do
    "$tool" check "$res/[level]rseason_$season.xml" > "$work/check$season.out" || fail "check of season $season"
    [ "$(wc -l < "$work/check$season.out")" -eq 151 ] || fail "check of season $season printed $(wc -l < "$work/check$season.out") lines"
    [ "$(tail -n 1 "$work/check$season.out")" = '{"checked":150,"failed":0}' ] || fail "check summary of season $season"
done

# Rows 1 to 150 convert to built-in season 1 byte for byte; an empty range writes nothing.
"$tool" convert --first 1 --last 150 --out "$work/converted.xml" > /dev/null
cmp "$work/converted.xml" "$res/[level]rseason_1.xml" || fail "converted rows 1-150 differ from season 1"
if "$tool" convert --first 5 --last 4 --out "$work/empty.xml" 2> /dev/null; then fail "convert 5..4 succeeded"; fi
[ ! -e "$work/empty.xml" ] || fail "convert 5..4 wrote a file"

# A plain copy of season 1 with level 2's solution cut short fails check, on standard error only.
"$tool" decode "$res/[level]rseason_1.xml" "$work/plain.xml"
awk '/<level-2>/ { inside = 1 }
     inside && /idxlist=/ { sub(/,[0-9]+"\/>/, "\"/>"); inside = 0 }
     { print }' "$work/plain.xml" > "$work/cut.xml"
mv "$work/cut.xml" "$work/plain.xml"
if "$tool" check "$work/plain.xml" > "$work/bad.out" 2> "$work/bad.err"; then fail "check passed a cut solution"; fi
[ ! -s "$work/bad.out" ] || fail "check printed on standard output while failing"
grep -q "level 2: the solution ends after" "$work/bad.err" || fail "check did not name level 2: $(cat "$work/bad.err")"
grep -q "1 of 150 levels fail" "$work/bad.err" || fail "check summary: $(cat "$work/bad.err")"

# The triangle of level 1 has six complete strokes, from each of its three dots.
"$tool" solve "$res/[level]rseason_1.xml" --level 1 > "$work/solve.out"
grep -q '"solutions":6,"capped":false,"startDots":3' "$work/solve.out" || fail "solve level 1: $(cat "$work/solve.out")"

# A contact sheet is a PNG picture.
"$tool" render "$res/[level]rseason_2.xml" --out "$work/sheet.png" --columns 15 --scale 0.2 > /dev/null
[ "$(head -c 8 "$work/sheet.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "render wrote no PNG"
echo "ok"
