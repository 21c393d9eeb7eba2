#!/usr/bin/env bash
# Today's levels are the same on every processor: `vorda-levels daily` of a few dates and kinds
# gives the checked-in season files of tests/data/daily byte for byte, and each one passes
# `check` (every stored solution replays through the stroke rules). The fixture was made with the
# commands below; the file name says the arguments.
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
fixture="$VORDA_TEST_DATA_DIR/daily"
source "$(dirname "$0")/play_lib.bash"

cases=(
    "daily_20261225_all.xml|2026-12-25"
    "daily_20270101_cleared0.xml|2027-01-01 --cleared 0"
    "daily_20270228_cleared100.xml|2027-02-28 --cleared 100"
    "daily_20280229_red_double.xml|2028-02-29 --kinds red,double"
)
for entry in "${cases[@]}"; do
    file="${entry%%|*}"
    read -r -a args <<< "${entry#*|}"
    "$tool" daily "${args[@]}" > "$WORK/$file" || die "daily ${args[*]} failed"
    cmp "$WORK/$file" "$fixture/$file" || die "daily ${args[*]} differs from the fixture $file"
    "$tool" check "$WORK/$file" > "$WORK/check.out" || die "check of $file failed: $(cat "$WORK/check.out")"
    tail -n 1 "$WORK/check.out" | grep -qx '{"checked":5,"failed":0}' || die "check of $file said $(tail -n 1 "$WORK/check.out")"
done

# --out writes the same bytes as standard output does, and says what it wrote.
"$tool" daily 20261225 --out "$WORK/out.xml" > "$WORK/out.json"
cmp "$WORK/out.xml" "$fixture/daily_20261225_all.xml" || die "--out wrote other bytes"
grep -q '"date":"2026-12-25"' "$WORK/out.json" || die "--out said $(cat "$WORK/out.json")"

# Bad dates and kinds are refused with a usage error and write nothing.
for bad in "2026-02-29" "2026-13-01" "1969-12-31" "tomorrow"; do
    set +e
    "$tool" daily "$bad" > "$WORK/bad.out" 2> "$WORK/bad.err"
    status=$?
    set -e
    [ "$status" -eq 2 ] || die "daily $bad exited with $status"
    [ ! -s "$WORK/bad.out" ] || die "daily $bad printed a season"
done
set +e
"$tool" daily 2026-12-25 --kinds double,sparkle > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || die "an unknown kind exited with $status"
echo "ok"
