#!/usr/bin/env bash
# capture.sh OUT_DIR [BUILD_DIR]: headless screenshots of every scene of the game (by --scene, in
# four languages, one in the middle of a fade) and of the screenshot scenarios (the pictures of
# docs/), written to OUT_DIR. Two such folders made before and after a change to the drawing can
# be compared with compare.sh.
set -euo pipefail
OUT=${1:?usage: capture.sh OUT_DIR [BUILD_DIR]}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${2:-$ROOT/build}
BIN=$BUILD/vorda
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

shot() {  # shot NAME WAIT [options...]
    local name=$1 wait=$2
    shift 2
    printf 'wait %s\nscreenshot %s\nquit\n' "$wait" "$OUT/$name.png" |
        "$BIN" --headless --data-dir "$WORK/data-$name" --script - "$@" >/dev/null
}

for request in menu seasons levels:normal:1:1 levels:master:1:1 levels:custom:1:1 play:normal:1:1 \
               play:normal:3:10 play:master:1:1 play:custom:1:1 editor:1:1; do
    shot "scene-${request//:/-}" 0.5 --scene "$request"
done
for lang in en ko ja de; do shot "menu-$lang" 0.5 --lang "$lang"; done
shot menu-720x1280 0.5 --frame 720x1280
# A scene fading in draws everything at part opacity.
printf 'tap 240 399\nwait 0.1\nscreenshot %s\nquit\n' "$OUT/fade-seasons.png" |
    "$BIN" --headless --data-dir "$WORK/data-fade" --script - >/dev/null

export VORDA_BIN=$BIN VORDA_LEVELS_BIN=$BUILD/vorda-levels VORDA_SOURCE_DIR=$ROOT \
       VORDA_TEST_DATA_DIR=$ROOT/tests/data
VORDA_PLAY_DOCS_DIR=$OUT bash "$ROOT/tests/scenarios/play_screenshots.sh" >/dev/null
VORDA_EDITOR_DOCS_DIR=$OUT bash "$ROOT/tests/scenarios/editor_screenshots.sh" >/dev/null
ls "$OUT" | wc -l
