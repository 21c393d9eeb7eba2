#!/usr/bin/env bash
# The desktop window's own keys and shape, through the same SDL events the player's input makes
# (a window on SDL's offscreen driver, so no display is needed): a resized window keeps the 3:5
# shape, F11 goes to full screen and back, and Ctrl+V in the custom level selection imports the
# levels that sharing put on the clipboard. Under Xvfb, the window also stays within the screen.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cat >"$WORK/shape" <<SCRIPT
wait 0.2
screenshot $WORK/start.png
resize 1300 800
wait 0.3
screenshot $WORK/wide.png
resize 1300 1500
wait 0.3
screenshot $WORK/tall.png
key f11
wait 0.3
screenshot $WORK/full.png
key f11
wait 0.3
screenshot $WORK/back.png
key nothing
quit
SCRIPT
timeout 60 "$BIN" --data-dir "$WORK/data" --lang en --script "$WORK/shape" >"$WORK/out" 2>"$WORK/err" ||
    { fail "the windowed run failed"; cat "$WORK/err" >&2; }
[[ $(png_size "$WORK/start.png") == 480x800 ]] || fail "the window opens in the phone's frame"
[[ $(png_size "$WORK/wide.png") == 1300x2167 ]] || fail "dragged wider, the height follows: $(png_size "$WORK/wide.png")"
[[ $(png_size "$WORK/tall.png") == 900x1500 ]] || fail "dragged taller, the width follows: $(png_size "$WORK/tall.png")"
[[ $(png_size "$WORK/full.png") != 900x1500 ]] || fail "F11 goes to full screen"
[[ $(png_size "$WORK/back.png") == 900x1500 ]] || fail "F11 again returns to the window: $(png_size "$WORK/back.png")"
grep -q '"error":"line 15: key: wants one of f11, ctrl+v, escape"' "$WORK/out" || fail "an unknown key is refused"

# On a real screen (Xvfb's 1024 x 768, no window manager, so no frame) the window never grows past
# it: the phone's 800-high frame opens at what fits, and a drag wider or taller stops at the
# screen's height with the width following, so the bottom buttons stay reachable.
if command -v xvfb-run >/dev/null; then
    cat >"$WORK/screen" <<SCRIPT
wait 0.3
screenshot $WORK/screen-start.png
resize 1000 600
wait 0.3
screenshot $WORK/screen-wide.png
resize 300 500
wait 0.3
screenshot $WORK/screen-small.png
quit
SCRIPT
    SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' \
        "$BIN" --data-dir "$WORK/data" --lang en --script "$WORK/screen" >"$WORK/out-screen" 2>"$WORK/err-screen" ||
        { fail "the X11 window run failed"; grep -v '^ALSA' "$WORK/err-screen" >&2; }
    [[ $(png_size "$WORK/screen-start.png") == 461x768 ]] ||
        fail "the frame opens fitted to a 768-high screen: $(png_size "$WORK/screen-start.png")"
    [[ $(png_size "$WORK/screen-wide.png") == 461x768 ]] ||
        fail "dragged wider, it stops at the screen's height: $(png_size "$WORK/screen-wide.png")"
    [[ $(png_size "$WORK/screen-small.png") == 300x500 ]] ||
        fail "a window within the screen keeps its size: $(png_size "$WORK/screen-small.png")"
fi

# Two custom levels; sharing copies them, and pasting them back finds them already there.
mkdir -p "$WORK/data"
{
    echo '<?xml version="1.0" encoding="utf-8"?>'
    echo '<season version="2" level_cnt="2" encription="false" name="" author="" comments="">'
    for n in 1 2; do
        echo "  <level-$n><dots><dot idx=\"0\" type=\"0\" pos=\"1$n\"/><dot idx=\"1\" type=\"0\" pos=\"40\"/></dots>"
        echo "  <lines><line type=\"0\" dot1=\"0\" dot2=\"1\" status=\"0\"/></lines><solution idxlist=\"0,1\"/></level-$n>"
    done
    echo '</season>'
} >"$WORK/data/cseason_1.xml"
cat >"$WORK/paste" <<SCRIPT
tap 120 35
wait 2.5
key ctrl+v
wait 0.2
dump
quit
SCRIPT
timeout 60 "$BIN" --data-dir "$WORK/data" --lang en --scene levels:custom:1:1 --script "$WORK/paste" >"$WORK/out" 2>"$WORK/err" ||
    { fail "the paste run failed"; cat "$WORK/err" >&2; }
grep -q '"host":"shareCustomLevels"' "$WORK/out" || fail "sharing went to the host"
# The season holds them already: nothing is added, and the toast says so.
grep -q '"tag":1003,.*"text":"+"' "$WORK/out" || fail "the page still shows two levels and then +"
grep -qF '"text":"These 2 levels are already there.\nNothing was added."' "$WORK/out" ||
    fail "a toast says the levels are already there"
grep -q 'level_cnt="2"' "$WORK/data/cseason_1.xml" || fail "the season file still holds two levels"

echo "window_keys: $failures failed"
[[ $failures -eq 0 ]]
