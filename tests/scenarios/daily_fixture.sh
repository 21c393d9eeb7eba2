#!/usr/bin/env bash
# Today's levels are the same on every processor: `vorda-levels daily` of a few dates and kinds
# gives the checked-in season files of tests/data/daily byte for byte, and each one passes
# `check` (every stored solution replays through the stroke rules). The fixture was made with the
# commands below; the file name says the arguments.
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
fixture="$VORDA_TEST_DATA_DIR/daily"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cases=(
    "daily_20261225_all.xml|2026-12-25"
    "daily_20270101_cleared0.xml|2027-01-01 --cleared 0"
    "daily_20270228_cleared100.xml|2027-02-28 --cleared 100"
    "daily_20280229_red_double.xml|2028-02-29 --kinds red,double"
)
for entry in "${cases[@]}"; do
    file="${entry%%|*}"
    read -r -a args <<< "${entry#*|}"
    "$tool" daily "${args[@]}" > "$work/$file" || fail "daily ${args[*]} failed"
    cmp "$work/$file" "$fixture/$file" || fail "daily ${args[*]} differs from the fixture $file"
    "$tool" check "$work/$file" > "$work/check.out" || fail "check of $file failed: $(cat "$work/check.out")"
    tail -n 1 "$work/check.out" | grep -qx '{"checked":5,"failed":0}' || fail "check of $file said $(tail -n 1 "$work/check.out")"
done

# --out writes the same bytes as standard output does, and says what it wrote.
"$tool" daily 20261225 --out "$work/out.xml" > "$work/out.json"
cmp "$work/out.xml" "$fixture/daily_20261225_all.xml" || fail "--out wrote other bytes"
grep -q '"date":"2026-12-25"' "$work/out.json" || fail "--out said $(cat "$work/out.json")"

# Bad dates and kinds are refused with a usage error and write nothing.
for bad in "2026-02-29" "2026-13-01" "1969-12-31" "tomorrow"; do
    set +e
    "$tool" daily "$bad" > "$work/bad.out" 2> "$work/bad.err"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "daily $bad exited with $status"
    [ ! -s "$work/bad.out" ] || fail "daily $bad printed a season"
done
set +e
"$tool" daily 2026-12-25 --kinds double,sparkle > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown kind exited with $status"
echo "ok"
