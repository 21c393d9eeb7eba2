#!/usr/bin/env bash
# The process ends cleanly in every scene: headless and in a window (SDL's offscreen driver), by
# `quit` (in a window that is closing it) and by the script simply running out, right after the
# scene was entered and while a scene fades in. Each run must end with status 0 and print nothing
# on standard error; in the sanitizer build that also means no use after free during the exit.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

runs=0
check() {  # check NAME SCRIPT [options...]
    local name=$1 script=$2; shift 2
    runs=$((runs + 1))
    printf '%b' "$script" | timeout 120 "$BIN" --data-dir "$WORK/data" --lang en --script - "$@" \
        >"$WORK/out" 2>"$WORK/err"
    local status=$?
    if [[ $status -ne 0 || -s $WORK/err ]]; then
        fail "$name (status $status)"
        head -40 "$WORK/err" >&2
    fi
}

# A custom level for the editor and the custom play scene to open.
check "save a custom level" 'wait 0.5\n' --headless --scene editor:1:1

scenes=(menu seasons levels:normal:1:1 play:normal:1:1 play:master:1:1 play:custom:1:1 editor:1:1 editor:1:2)
for scene in "${scenes[@]}"; do
    for mode in --headless window; do
        options=(--scene "$scene")
        [[ $mode == --headless ]] && options+=(--headless)
        check "$scene $mode quit" 'wait 0.5\nquit\n' "${options[@]}"
        # A window stays open after its script; only a headless run ends with it.
        [[ $mode == --headless ]] && check "$scene $mode end of script" 'wait 0.5\n' "${options[@]}"
        # The back key starts a fade to the scene before; the process ends in the middle of it.
        check "$scene $mode quit during a fade" 'wait 0.5\nback\nwait 0.05\nquit\n' "${options[@]}"
    done
done

echo "$runs runs, $failures failed"
[[ $failures -eq 0 ]]
