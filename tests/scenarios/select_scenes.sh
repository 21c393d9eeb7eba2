#!/usr/bin/env bash
# Headless runs through the season and level selections: the nodes of each page, opening seasons
# and levels by touch, touches that open nothing, paging, back, and sharing custom levels. Progress
# is set by writing the settings store before the run; the seasons are small files of our own in a
# copy of the asset root.
set -uo pipefail

source "$(dirname "$0")/play_lib.bash"
need_game

# ---- The asset root: the game's assets with built-in seasons of 150, 100 and 60 levels ----
for pair in 1:150 2:100 3:60; do
    season_file="$ASSETS/res/[level]rseason_${pair%%:*}.xml"
    rm -f "$season_file"  # the link to the shipped season, which must never be written through
    printf '<season version="2" level_cnt="%s"><level-%s/></season>\n' "${pair#*:}" "${pair#*:}" >"$season_file"
done

# new_data_dir NAME SEASON_CLEARED LEVEL_CLEARED: a writable directory holding that progress.
new_data_dir() {
    local dir=$WORK/$1
    mkdir -p "$dir"
    local body
    body=$(printf 'vorda-kv 1\nint gLevelCleared %d\nint gSeasonCleared %d\n_' "$3" "$2")
    body=${body%_}
    printf '%send 2 %s\n' "$body" "$(fnv1a "$body")" >"$dir/settings.kv"
    echo "$dir"
}
# custom_levels DIR COUNT: a plain custom season of COUNT levels; level N has a dot in cell 100 + N.
custom_levels() {
    local file=$1/cseason_1.xml n
    printf '<?xml version="1.0" encoding="utf-8"?>\n<season version="2" level_cnt="%d" encription="false" name="Mine" author="me" comments="">\n' "$2" >"$file"
    for ((n = 1; n <= $2; n++)); do
        printf '  <level-%d><dots><dot idx="0" type="0" pos="%d"/><dot idx="1" type="0" pos="2"/></dots><lines><line type="0" dot1="0" dot2="1" status="0"/></lines><solution idxlist="0,1"/></level-%d>\n' "$n" $((100 + n)) "$n" >>"$file"
    done
    echo '</season>' >>"$file"
}

# visit NAME DATA_DIR [options...]: the script on standard input; output in $WORK/NAME.out, and
# each dump on its own in $WORK/NAME.dump.1, .2, ...
visit() {
    local name=$1 data=$2; shift 2
    "$BIN" --headless --lang en --assets "$ASSETS" --data-dir "$data" --script - "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
    local status=$?
    if [[ $status -ne 0 || -s $WORK/$name.err ]] || grep -q '"error"' "$WORK/$name.out"; then
        fail "$name: status $status"
        head -20 "$WORK/$name.err" >&2
        grep '"error"' "$WORK/$name.out" >&2
    fi
    awk -v base="$WORK/$name.dump." '/^\{"node":\{"depth":0,/ { n++ } /^\{"node"/ { print > (base n) }' "$WORK/$name.out"
}
# dump_has NAME DUMP WHAT PATTERN: dump number DUMP of run NAME has a node line matching PATTERN.
dump_has() {
    if grep -qE "$4" "$WORK/$1.dump.$2" 2>/dev/null; then pass; else fail "$1 dump $2: $3"; fi
}
dump_lacks() {
    if grep -qE "$4" "$WORK/$1.dump.$2" 2>/dev/null; then fail "$1 dump $2: $3"; else pass; fi
}
dump_count() {  # dump_count NAME DUMP WHAT COUNT PATTERN
    local n
    n=$(grep -cE "$5" "$WORK/$1.dump.$2" 2>/dev/null)
    if [[ $n -eq $4 ]]; then pass; else fail "$1 dump $2: $3 ($n, not $4)"; fi
}
layer() { printf '"depth":1,"type":"Layer","class":"%s"' "$1"; }
# A cell picture or a highlight: tag, z, position, picture.
sprite() { printf '"type":"Sprite","class":"Sprite","tag":%s,"z":%s,"x":%s,"y":%s,.*"picture":"%s"' "$@"; }
label() { printf '"type":"Label","class":"Label","tag":%s,.*"text":"%s"' "$@"; }
item() { printf '"type":"MenuItem","class":"MenuItem","tag":%s,.*"wx":%s,"wy":%s,"visible":%s,.*"picture":"%s","enabled":%s' "$@"; }

# ---- Season selection on a fresh install: the page, a placeholder, season 1, back, back ----
fresh=$(new_data_dir fresh 0 0)
visit seasons "$fresh" --scene seasons <<'SCRIPT'
dump
tap 240 394
dump
tap 84 550
wait 0.3
dump
back
dump
back
dump
SCRIPT
dump_has seasons 1 "the season selection" "$(layer SeasonSelectionLayer)"
dump_has seasons 1 "the title" "$(label -1 'Choose a Season')"
# Fresh progress: season 1 and today's levels are open; 2 and 3, whose levels are all locked, look
# closed.
dump_has seasons 1 "season 1 can be chosen" '"tag":1,.*"picture":"season_btn.png","enabled":true'
for season in 2 3; do
    dump_has seasons 1 "season $season looks closed" '"tag":'$season',.*"picture":"season_btn_disabled.png","enabled":false'
done
dump_has seasons 1 "today's levels can be chosen" '"tag":4,.*"picture":"season_btn.png","enabled":true'
dump_has seasons 1 "today's button says so" "$(label 1000 Today)"
dump_count seasons 1 "seven disabled seasons" 7 '"picture":"season_btn_disabled.png","enabled":false'
dump_count seasons 1 "five labels \"?\"" 5 '"text":"\?"'
dump_has seasons 1 "the back button" "$(item 0 40 35 true back_btn.png true)"
dump_has seasons 2 "a placeholder season opens nothing" "$(layer SeasonSelectionLayer)"
dump_has seasons 3 "season 1 opens" "$(layer LevelSelectionLayer)"
dump_has seasons 3 "on page 1 of 5" "$(label -1 '1 / 5')"
dump_has seasons 3 "with level 1 next" "$(sprite 1 2 50 660 level_btn_current.png)"
dump_has seasons 3 "and level 2 locked" "$(sprite 2 2 145 660 level_btn_locked.png)"
dump_has seasons 4 "back to the seasons" "$(layer SeasonSelectionLayer)"
dump_has seasons 5 "back to the main menu" "$(layer MainMenuLayer)"

# ---- The page a season opens on follows the progress ----
# cleared: seasons/levels; then the season chosen, at its button, and the page label expected.
for c in "0 45 84 1 2/5" "1 70 84 1 1/5" "1 70 240 2 3/4" "2 40 396 3 2/2"; do
    read -r seasons levels x season page <<<"$c"
    name=progress-$seasons-$levels-$season
    visit "$name" "$(new_data_dir "$name" "$seasons" "$levels")" --scene seasons <<SCRIPT
tap $x 550
wait 0.3
dump
SCRIPT
    dump_has "$name" 1 "season $season opens" "$(layer LevelSelectionLayer)"
    dump_has "$name" 1 "on page ${page%/*}" "$(label -1 "${page%/*} / ${page#*/}")"
done
# Season 1 with 45 levels cleared: page 2 (levels 31 to 60) holds level 46, the next one.
dump_has progress-0-45-1 1 "level 46 next" "$(sprite 46 2 50 375 level_btn_current.png)"
dump_has progress-0-45-1 1 "level 45 cleared" "$(sprite 45 2 430 470 level_btn.png)"
dump_has progress-0-45-1 1 "level 47 locked" "$(sprite 47 2 145 375 level_btn_locked.png)"
# A season beyond the progress stays closed; its page, opened directly, is all locked.
for c in "1 70 396 3" "0 0 240 2"; do
    read -r seasons levels x season <<<"$c"
    name=closed-$seasons-$levels-$season
    visit "$name" "$(new_data_dir "$name" "$seasons" "$levels")" --scene seasons <<SCRIPT
tap $x 550
wait 0.3
dump
SCRIPT
    dump_has "$name" 1 "season $season stays closed" "$(layer SeasonSelectionLayer)"
done
visit locked-2 "$(new_data_dir locked-2 0 0)" --scene levels:normal:2:1 <<SCRIPT
dump
SCRIPT
dump_count locked-2 1 "every cell of season 2 locked" 30 '"picture":"level_btn_locked.png"'

# ---- Level selection of season 1 with 4 levels cleared ----
visit levels "$(new_data_dir levels 0 4)" --scene levels:normal:1:1 <<'SCRIPT'
dump
down 240 660
dump
up 145 660
dump
tap 50 565
tap 97 660
tap 365 35
dump
tap 445 35
dump
tap 365 35
down 240 660
up 240 660
wait 0.3
dump
back
dump
SCRIPT
dump_has levels 1 "cells 1 to 4 cleared" "$(sprite 4 2 335 660 level_btn.png)"
dump_has levels 1 "cell 5 next" "$(sprite 5 2 430 660 level_btn_current.png)"
dump_count levels 1 "cells 6 to 30 locked" 25 '"picture":"level_btn_locked.png"'
dump_has levels 1 "numbered" "$(label 1030 30)"
dump_has levels 1 "share hidden" "$(item 0 120 35 false share_btn.png true)"
dump_has levels 1 "save hidden" "$(item 0 200 35 false level_save.png true)"
dump_has levels 1 "page buttons" "$(item 0 365 35 true page_prev.png true)"
dump_has levels 1 "page buttons" "$(item 0 445 35 true page_next.png true)"
dump_has levels 2 "the held cell is highlighted" "$(sprite 2003 2 240 660 level_btn_clicked.png)"
dump_lacks levels 3 "sliding off removes the highlight" '"tag":2003,'
dump_has levels 3 "and opens nothing" "$(layer LevelSelectionLayer)"
dump_has levels 4 "a locked cell, a gap and page_prev on page 1 open nothing" "$(label -1 '1 / 5')"
dump_has levels 5 "page_next shows page 2" "$(label -1 '2 / 5')"
dump_has levels 5 "starting with level 31" "$(sprite 31 2 50 660 level_btn_locked.png)"
dump_has levels 6 "level 3 opens" "$(layer PlayLayer)"
dump_has levels 7 "back returns to the level selection" "$(layer LevelSelectionLayer)"
dump_has levels 7 "on the page of level 3" "$(label -1 '1 / 5')"
if grep -q '"host":"shareCustomLevels"' "$WORK/levels.out"; then fail "normal mode shares nothing"; else pass; fi

# ---- Custom mode: three levels and "+", sharing them; then no levels at all ----
custom=$(new_data_dir custom 0 0)
custom_levels "$custom" 3
visit custom "$custom" --scene levels:custom:1:1 <<'SCRIPT'
dump
tap 120 35
tap 145 660
wait 0.3
dump
SCRIPT
dump_has custom 1 "level 3 numbered" "$(label 1003 3)"
dump_has custom 1 "the last cell reads +" "$(label 1004 '\+')"
dump_has custom 1 "every custom cell open" "$(sprite 4 2 335 660 level_btn_current.png)"
dump_has custom 1 "the page label" "$(label -1 '1 / 1')"
dump_has custom 1 "share visible and enabled" "$(item 0 120 35 true share_btn.png true)"
share=$(grep '"host":"shareCustomLevels"' "$WORK/custom.out")
if [[ $share == *'<level-1 author=\"me\">'*'<level-2 author=\"me\">'*'<level-3 author=\"me\">'* && $share != *'<level-4'* && $share != *'<dots>'* ]]; then
    pass
else
    fail "sharing sends levels 1 to 3 enciphered: $share"
fi
dump_has custom 2 "a custom level opens" "$(layer PlayLayer)"

visit custom-empty "$(new_data_dir custom-empty 0 0)" --scene levels:custom:1:1 <<'SCRIPT'
dump
tap 120 35
tap 50 660
wait 0.3
dump
SCRIPT
dump_has custom-empty 1 "one cell" "$(sprite 1 2 50 660 level_btn_current.png)"
dump_has custom-empty 1 "reading +" "$(label 1001 '\+')"
dump_lacks custom-empty 1 "and no other" '"tag":2,"z":2'
dump_has custom-empty 1 "share disabled" "$(item 0 120 35 true share_btn_disabled.png false)"
dump_has custom-empty 1 "the page label" "$(label -1 '1 / 1')"
if grep -q '"host":"shareCustomLevels"' "$WORK/custom-empty.out"; then fail "a disabled share sends nothing"; else pass; fi
dump_has custom-empty 2 "+ opens the editor" '"depth":1,"type":"Layer","class":"LevelEditorLayer"'

echo "select scenes: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
