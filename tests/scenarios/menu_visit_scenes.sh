#!/usr/bin/env bash
# Headless runs that visit every scene the game has, by the menu and by --scene, with screenshots,
# another frame size, other languages and a trip to the background. Each run must end with status
# 0 and print nothing on standard error: in the sanitizer build that means no leak at exit and no
# sanitizer report.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game
# In the sanitizer build the leak checker names the suppressions it used on standard error;
# only real reports may show there.
export LSAN_OPTIONS="print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

runs=0
visit() {  # visit NAME [options...]: the script on standard input
    local name=$1; shift
    runs=$((runs + 1))
    "$BIN" --headless --data-dir "$WORK/data" --script - "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    local status=$?
    if [[ $status -ne 0 || -s $WORK/$name.err ]] || grep -q '"error"' "$WORK/$name.out"; then
        fail "$name (status $status)"
        head -40 "$WORK/$name.err" >&2
        grep '"error"' "$WORK/$name.out" >&2
    fi
}

visit by-menu --frame 720x1280 <<SCRIPT
dump
tap 240 399
wait 0.5
dump
screenshot $WORK/seasons.png
tap 84 550
wait 0.5
dump
back
back
tap 240 333
wait 0.5
dump
background
wait 1
foreground
back
tap 240 267
wait 0.5
dump
back
tap 400 72
wait 0.3
back
settings
screenshot $WORK/menu.png
quit
SCRIPT
for picture in seasons menu; do
    [[ -s $WORK/$picture.png ]] || fail "no screenshot $picture.png"
done
for scene in SeasonSelectionLayer PlayLayer LevelSelectionLayer; do
    grep -q "\"class\":\"$scene\"" "$WORK/by-menu.out" || fail "$scene not visited"
done

for sceneRequest in menu seasons levels:normal:1:1 levels:custom:1:1 play:normal:1:1 play:master:1:1 play:custom:1:1 editor:1:1; do
    visit "scene-${sceneRequest//:/-}" --scene "$sceneRequest" <<'SCRIPT'
dump
wait 0.2
back
wait 0.2
dump
SCRIPT
done
for lang in ko ja de; do
    visit "lang-$lang" --lang "$lang" <<SCRIPT
screenshot $WORK/menu-$lang.png
SCRIPT
done

# A scene that does not exist is refused on standard error with status 2.
"$BIN" --headless --data-dir "$WORK/data" --scene credits >/dev/null 2>"$WORK/refused.err" </dev/null
status=$?
if [[ $status -ne 2 ]] || ! grep -q "credits" "$WORK/refused.err"; then
    fail "an unknown scene is refused (status $status)"
fi

echo "menu_visit_scenes: $runs runs, $failures failures"
[[ $failures -eq 0 ]]
