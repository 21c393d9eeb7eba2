#!/usr/bin/env bash
# A script drives the game in a window as it drives a headless run: the window here is one of
# SDL's offscreen driver, so no display is needed. Its lines run in real time between frames,
# `wait` lets frames pass, `screenshot` and `dump` show the window's state, and `quit` closes it.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The waits leave room for the scene fades on a busy machine: a window's frame advances the game
# by at most a quarter of a second, however long it took.
cat >"$WORK/script" <<SCRIPT
# into normal mode and season 1
tap 240 399
wait 2
dump
tap 84 550
wait x
wait 2
screenshot $WORK/levels.png
dump
quit
dump
SCRIPT

timeout 60 "$BIN" --data-dir "$WORK/data" --lang en --script "$WORK/script" >"$WORK/out" 2>"$WORK/err"
status=$?
[[ $status -eq 0 ]] || { fail "the windowed run ended with status $status"; cat "$WORK/err" >&2; }

has "the first tap opened the season selection" "$WORK/out" '"depth":1,"type":"Layer","class":"SeasonSelectionLayer"'
has "the second tap opened the level selection" "$WORK/out" '"depth":1,"type":"Layer","class":"LevelSelectionLayer"'
has "a wait without a number of seconds is refused" "$WORK/out" '^\{"error":"line 6: wait: '
[[ $(grep -c '"error"' "$WORK/out") -eq 1 ]] || fail "only the bad wait is refused"
[[ $(grep -c '"depth":0,' "$WORK/out") -eq 2 ]] || fail "nothing runs after quit"
if [[ -s $WORK/levels.png ]]; then
    is_png "$WORK/levels.png" || fail "the screenshot is not a PNG"
else
    fail "no screenshot of the window"
fi

# Without quit the window stays open after the last line (until it is closed).
printf 'wait 0.1\n' >"$WORK/short"
timeout 3 "$BIN" --data-dir "$WORK/data" --lang en --script "$WORK/short" >/dev/null 2>&1
[[ $? -eq 124 ]] || fail "the window closed by itself after the last line"

# A script that cannot be read is refused as in a headless run.
timeout 20 "$BIN" --data-dir "$WORK/data" --script "$WORK/missing" >/dev/null 2>"$WORK/err-missing"
status=$?
[[ $status -eq 2 ]] || fail "a missing script ends with status 2, not $status"
has "a missing script is named" "$WORK/err-missing" "cannot read the script $WORK/missing"

# The same in a real X11 window when Xvfb is at hand: the run must end cleanly, which in the
# sanitizer build also means that the leak checker found nothing at exit.
if command -v xvfb-run >/dev/null; then
    printf 'tap 240 399\nwait 1\ndump\nquit\n' >"$WORK/x11"
    SDL_VIDEODRIVER=x11 timeout 60 xvfb-run -a -s '-screen 0 480x800x24' \
        "$BIN" --data-dir "$WORK/data" --lang en --script "$WORK/x11" >"$WORK/out-x11" 2>"$WORK/err-x11"
    status=$?
    [[ $status -eq 0 ]] || { fail "the X11 window ended with status $status"; grep -v '^ALSA' "$WORK/err-x11" >&2; }
    has "the X11 window ran the script" "$WORK/out-x11" '"class":"SeasonSelectionLayer"'
fi

echo "window_script: $failures failures"
[[ $failures -eq 0 ]]
