#!/usr/bin/env bash
# The cross-built level tool (VORDA_LEVELS_BIN, run through the emulator) against the build
# machine's (VORDA_NATIVE_LEVELS_BIN) over the shipped seasons: show, check, solve, decode, encode,
# render and convert give the same standard output, the same exit status and the same files, byte
# for byte. The solver's runs are the long part (about a minute and a half a season under qemu),
# so the three seasons go side by side.
set -euo pipefail
cross="$VORDA_LEVELS_BIN"
native="$VORDA_NATIVE_LEVELS_BIN"
res="$VORDA_SOURCE_DIR/assets/res"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs one command with both tools, each in a directory of its own (the command's relative output
# names land there), and keeps what they printed and their exit status.
both() {
    local name="$1"
    shift
    local side tool
    for side in native cross; do
        tool="$native"
        [ "$side" = cross ] && tool="$cross"
        mkdir -p "$work/$side/$name"
        local status=0
        (cd "$work/$side/$name" && "$tool" "$@" > stdout) || status=$?
        echo "$status" > "$work/$side/$name/status"
    done
}

season_commands() {
    local season="$1" file="$res/[level]rseason_$1.xml"
    both "show$season" show "$file"
    both "check$season" check "$file"
    both "decode$season" decode "$file" plain.xml
    both "encode$season" encode "$work/native/decode$season/plain.xml" enciphered.xml
    both "render$season" render "$file" --out sheet.png --columns 15 --scale 0.3
    both "solve$season" solve "$file"
}
pids=()
for season in 1 2 3; do
    season_commands "$season" &
    pids+=($!)
done
both convert convert --first 1 --last 150 --out converted.xml
both convert-plain convert --first 1 --last 150 --out converted.xml --plain
both show-level show "$res/[level]rseason_2.xml" --level 31
both solve-level solve "$res/[level]rseason_3.xml" --level 150 --cap 50 --budget 5000
for pid in "${pids[@]}"; do wait "$pid" || fail "a season's commands did not run"; done

compared=0
while read -r file; do
    cmp "$work/native/$file" "$work/cross/$file" || fail "$file differs"
    compared=$((compared + 1))
done < <(cd "$work/native" && find . -type f | sort)
[ "$(cd "$work/cross" && find . -type f | wc -l)" -eq "$compared" ] || fail "the cross-built tool wrote other files"
# Every command succeeded (and so wrote what it should have).
while read -r status; do
    [ "$(cat "$work/native/$status")" = 0 ] || fail "$status: $(cat "$work/native/$status")"
done < <(cd "$work/native" && find . -name status)
echo "ok: $compared outputs identical"
