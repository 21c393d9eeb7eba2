#!/usr/bin/env bash
# Settings that cannot be written (here `settings.kv` is a directory, which no rename can replace):
# the player is told once, in their language, and the changed settings stay as set while the game
# runs; a later failing change tells nothing new.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game

told_once() {  # told_once LANG MESSAGE
    local lang=$1 message=$2 data="$WORK/data-$1"
    mkdir -p "$data/settings.kv"
    "$BIN" --headless --lang "$lang" --data-dir "$data" --script - >"$WORK/out-$lang" 2>"$WORK/err-$lang" <<'SCRIPT'
tap 80 72
wait 0.3
dump
wait 3
tap 80 72
wait 0.3
dump
settings
quit
SCRIPT
    [[ $? -eq 0 ]] || fail "$lang: exit status"
    local dumps
    dumps=$(grep -c '^{"node"' "$WORK/out-$lang")
    [[ $dumps -gt 0 ]] || fail "$lang: no dump"
    # The message is in the first dump only: told once.
    local told
    told=$(grep -cF "$message" "$WORK/out-$lang")
    [[ $told -eq 1 ]] || fail "$lang: the message \"$message\" shows in $told lines, not once"
    grep -q '^{"settings":' "$WORK/out-$lang" || fail "$lang: no settings line"
    # Both changes are kept in memory: the sound is on again after two taps.
    grep '^{"settings":' "$WORK/out-$lang" | grep -q '"gSpeakerOn":true' || fail "$lang: gSpeakerOn not as set"
    [[ -d "$data/settings.kv" ]] || fail "$lang: the directory in the store's place was replaced"
}

told_once en 'Your settings could not be saved.'
told_once ko '설정을 저장하지 못했습니다.'
told_once ja '設定を保存できませんでした。'

[[ $failures -eq 0 ]] || { cat "$WORK"/err-* >&2; exit 1; }
echo "settings unsaved: told once in en, ko and ja; nothing reverted"
