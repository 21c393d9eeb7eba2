#!/usr/bin/env bash
# The generator is deterministic and the committed tables and season are its output: generating
# season 1 again with the default seed gives Season1.cpp and the season file byte for byte.
set -euo pipefail
tool="$VORDA_LEVELS_BIN"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" generate --out "$work" --season 1 > "$work/generate.out"
grep -q '{"season":1,"levels":150}' "$work/generate.out" || { echo "FAIL: generate said $(cat "$work/generate.out")" >&2; exit 1; }
cmp "$work/src/level/Season1.cpp" "$VORDA_SOURCE_DIR/src/level/Season1.cpp"
cmp "$work/assets/res/[level]rseason_1.xml" "$VORDA_SOURCE_DIR/assets/res/[level]rseason_1.xml"
[ ! -e "$work/assets/res/[level]rseason_2.xml" ] || { echo "FAIL: --season 1 wrote season 2" >&2; exit 1; }
echo "ok"
