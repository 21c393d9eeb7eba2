#!/usr/bin/env bash
# Every kind of dot and line, in play and in the editor, with the board's subtle marks and with the
# bold-shapes setting on: in normal vision, the three kinds of colour blindness and greyscale, any
# two kinds differ by the pattern of their pixels, and the used-up line, the arrows and the dots'
# numbers stand out by 3:1 or more (tests/scenarios/colour_vision.py). With VORDA_COLOUR_DOCS_DIR
# set, the views of the play board go there as pictures.
set -u
source "$(dirname "$0")/play_lib.bash"
need_game
check="python3 $SOURCE_DIR/tests/scenarios/colour_vision.py"

# One line a row from column 3 to column 7 (rows 1 to 9: plain, one-way, double, one-way double,
# warp, one-way warp, direction, O, X), then a dot of each kind alone on row 12.
python3 - "$WORK/cseason_1.xml" <<'PY'
import sys
dots, lines = [], []
def dot(kind, row, column):
    dots.append((len(dots), kind, row * 13 + column))
    return len(dots) - 1
for row, (kind, status) in enumerate([(0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1), (3, 1), (4, 1), (4, 0)], start=1):
    end = 1 if kind == 2 else 0  # warp lines join warp dots
    lines.append((kind, dot(end, row, 3), dot(end, row, 7), status))
for i, kind in enumerate((0, 1, 2, 3)):
    dot(kind, 12, 2 + 3 * i)
text = ['<?xml version="1.0" encoding="utf-8"?>',
        '<season version="2" level_cnt="1" encription="false" name="" author="" comments="">', "<level-1>", "<dots>"]
text += ['<dot idx="%d" type="%d" pos="%d"/>' % d for d in dots] + ["</dots>", "<lines>"]
text += ['<line type="%d" dot1="%d" dot2="%d" status="%d"/>' % l for l in lines]
text += ["</lines>", '<solution idxlist=""/>', "</level-1>", "</season>"]
open(sys.argv[1], "w").write("\n".join(text) + "\n")
PY

shots() {
    local shapes=$1 data=$WORK/data-$1
    mkdir -p "$data"
    cp "$WORK/cseason_1.xml" "$data/"
    # The bold-shapes switch is the third button of the main menu's bottom row.
    if [[ $shapes == bold ]]; then
        printf 'wait 0.3\ntap 203 72\nwait 0.3\n' | "$BIN" --headless --data-dir "$data" --script - >/dev/null
    fi
    # In play the plain line is drawn first, so that it shows the used-up colour.
    printf 'wait 0.3\ndown 135 650\nmove 205 650\nmove 275 650\nup 275 650\nwait 1\nscreenshot %s\n' "$WORK/play-$shapes.png" |
        "$BIN" --headless --data-dir "$data" --scene play:custom:1:1 --script - >/dev/null
    printf 'wait 0.5\ntap 240 103\nwait 0.5\nscreenshot %s\n' "$WORK/editor-$shapes.png" |
        "$BIN" --headless --data-dir "$data" --scene editor:1:1 --script - >/dev/null
}

for shapes in subtle bold; do
    shots $shapes
    for mode in play editor; do
        docs=()
        if [[ -n "${VORDA_COLOUR_DOCS_DIR:-}" ]]; then
            mkdir -p "$VORDA_COLOUR_DOCS_DIR"
            docs=(--docs "$VORDA_COLOUR_DOCS_DIR" "$mode-$shapes")
        fi
        echo "== $mode, $shapes marks"
        $check $mode "$WORK/$mode-$shapes.png" "${docs[@]}" || fail "the $mode board with $shapes marks"
    done
done
if [[ $failures -ne 0 ]]; then
    echo "FAIL: $failures of 4 boards have kinds that look alike or marks that do not stand out"
    exit 1
fi
echo "every kind told apart in every view, every mark stands out"
