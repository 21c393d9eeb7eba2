#!/usr/bin/env bash
# A window run where the machine lacks what it needs: with no display the game says so, points to
# the headless mode and xvfb-run, and fails; with no sound device it plays silently and says so in
# one line, without the sound libraries' own complaints.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$BIN" --data-dir "$WORK/data" \
    >"$WORK/out" 2>"$WORK/err"
status=$?
[[ $status -ne 0 && $status -ne 124 ]] || fail "without a display the run ends with status $status"
for wanted in "no display" "--headless" "xvfb-run"; do
    grep -qF -- "$wanted" "$WORK/err" || fail "the message names \"$wanted\""
done
[[ ! -s $WORK/out ]] || fail "nothing on standard output without a display"
[[ ! -e $WORK/data/settings.kv ]] || fail "the game did not start"

printf 'wait 0.2\nquit\n' >"$WORK/script"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/nonexistent/alsa.conf \
    timeout 60 "$BIN" --data-dir "$WORK/data" --script "$WORK/script" >"$WORK/out" 2>"$WORK/err"
status=$?
[[ $status -eq 0 ]] || fail "without a sound device the window run ends with status $status"
if [[ $(wc -l <"$WORK/err") -ne 1 ]] || ! grep -q '^vorda: no sound device (.*); sound is off$' "$WORK/err"; then
    fail "one line says that sound is off"
fi

if [[ $failures -gt 0 ]]; then
    echo "--- standard error of the last run" >&2
    cat "$WORK/err" >&2
    exit 1
fi
echo "window runs without a display or a sound device: all checks passed"
