#!/usr/bin/env bash
# The shipped seasons played by touch: real built-in levels cleared by their stored solutions in
# normal mode (from the main menu through the selections, and each level that introduces a new
# kind of dot or line, with its guide), in master mode (levels in a row for a score, the full-page
# advertisement after the fifth) and in custom mode (a built-in level copied into a custom season).
# Every touch comes from the level data vorda-levels prints, so the script follows the seasons
# when they are regenerated.
set -uo pipefail
SCENARIO=play_builtin_levels
source "$(dirname "$0")/play_lib.bash"
LEVELS_BIN=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}

season_file() { echo "$ASSETS/res/[level]rseason_$1.xml"; }
# level_of SEASON LEVEL: the level's JSON line as the tool prints it.
level_of() { "$LEVELS_BIN" show "$(season_file "$1")" --level "$2" | grep '^{"level":'; }
# dots_of JSON: "idx,type,pos" a word; lines_of JSON: "type,dot1,dot2,status" a word;
# solution_of JSON: the dot indices of the stored solution.
dots_of() { sed -E 's/.*"dots":\[(.*)\],"lines":.*/\1/; s/\],\[/ /g; s/[][]//g' <<<"$1"; }
lines_of() { sed -E 's/.*"lines":\[(.*)\],"solution":.*/\1/; s/\],\[/ /g; s/[][]//g' <<<"$1"; }
solution_of() { sed -E 's/.*"solution":\[([0-9,]*)\].*/\1/; s/,/ /g' <<<"$1"; }

# stroke JSON: the script lines that draw the stored solution with one finger. A solution lists a
# warp dot and then the dot reached from its partner (the stroke goes on from the partner by
# itself), so the finger always moves straight to the next listed dot.
stroke() {
    local -A cell
    local d idx verb=down last=
    for d in $(dots_of "$1"); do cell[${d%%,*}]=${d##*,}; done
    for idx in $(solution_of "$1"); do
        last=$(at "${cell[$idx]}")
        echo "$verb $last"
        verb=move
    done
    echo "up $last"
}
# start_point JSON: the design point of the solution's first dot.
start_point() {
    local first d
    first=$(solution_of "$1" | cut -d' ' -f1)
    for d in $(dots_of "$1"); do [[ ${d%%,*} == "$first" ]] && at "${d##*,}"; done
}

# The board a level's data asks for: "cell x y tint" for every dot (the dot sprites are tagged
# with their cell), then the number of each kind of line mark.
expected_board() {
    local d l type status tint arrows=0 o=0 x=0
    for d in $(dots_of "$1"); do
        type=${d#*,}
        type=${type%%,*}
        case $type in
            0) tint=46,215,210 ;; 1) tint=255,200,0 ;; 2) tint=100,255,100 ;; 3) tint=255,0,0 ;;
        esac
        echo "${d##*,} $(at "${d##*,}") $tint"
    done | sort
    for l in $(lines_of "$1"); do
        type=${l%%,*}
        status=${l##*,}
        if [[ $type == 3 ]] || [[ $type -le 1 && $status != 0 ]]; then
            arrows=$((arrows + 1))
        elif [[ $type == 4 && $status == 1 ]]; then
            o=$((o + 1))
        elif [[ $type == 4 ]]; then
            x=$((x + 1))
        fi
    done
    echo "marks $arrows $o $x"
}
# shown_board DUMP: the same read from the nodes of a dump.
shown_board() {
    grep -F '"z":3,' <<<"$1" | grep -F '"picture":"dot_normal.png"' |
        sed -E 's/.*"tag":([0-9]+),.*"wx":([-0-9.]+),"wy":([-0-9.]+),.*"color":\[([0-9,]+)\].*/\1 \2 \3 \4/' | sort
    echo "marks $(grep -cE '"picture":"arrow(_turn)?\.png"' <<<"$1") $(grep -cF '"picture":"path-o.png"' <<<"$1") $(grep -cF '"picture":"path-x.png"' <<<"$1")"
}
expect_board() {
    checks=$((checks + 1))
    local want got
    want=$(expected_board "$2")
    got=$(shown_board "$1")
    [[ $want == "$got" ]] || fail "$3: the board differs from the level data"$'\n'"$(diff <(echo "$want") <(echo "$got"))"
}

# kinds_table SEASON: one line a level of the shipped season, its number and then the words warp,
# trigger_dir, trigger_path, double, one_side, one_way_double and one_way_warp for what it holds.
kinds_table() {
    "$LEVELS_BIN" show "$(season_file "$1")" | awk '
        /^\{"level":/ {
            level = $0; sub(/^\{"level":/, "", level); level += 0
            dots = $0; sub(/.*"dots":\[\[/, "", dots); sub(/\]\],"lines":.*/, "", dots)
            lines = $0; sub(/.*"lines":\[\[/, "", lines); sub(/\]\],"solution":.*/, "", lines)
            kinds = ""
            n = split(dots, item, /\],\[/)
            for (i = 1; i <= n; i++) {
                split(item[i], f, ",")
                if (f[2] == 1) kinds = kinds " warp"
                if (f[2] == 2) kinds = kinds " trigger_dir"
                if (f[2] == 3) kinds = kinds " trigger_path"
            }
            n = split(lines, item, /\],\[/)
            for (i = 1; i <= n; i++) {
                split(item[i], f, ",")
                if (f[1] == 1) kinds = kinds " double"
                if (f[1] <= 1 && f[4] != 0) kinds = kinds " one_side"
                if (f[1] == 1 && f[4] != 0) kinds = kinds " one_way_double"
                if (f[1] == 2 && f[4] != 0) kinds = kinds " one_way_warp"
            }
            print level kinds
        }'
}
kinds_table 1 >"$WORK/kinds-1"
kinds_table 2 >"$WORK/kinds-2"
kinds_table 3 >"$WORK/kinds-3"
# first_level_with SEASON KIND: the first level of the shipped season that holds KIND.
first_level_with() {
    awk -v kind="$2" '{ for (i = 2; i <= NF; i++) if ($i == kind) { print $1; exit } }' "$WORK/kinds-$1"
}

# guide_text KEY: the string table's text for KEY as it appears in a dump's JSON.
guide_text() {
    sed -n "s:.*<string name=\"$1\">\(.*\)</string>.*:\1:p" "$ASSETS/res/strings.xml" |
        sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g; s/"/\\"/g'
}

# The guide places its own line breaks (for even lines), so guides are compared by their words:
# shown_guide DUMP is the guide label's text, guide_words KEY the table's, line breaks as spaces.
shown_guide() { node_with "$1" '"tag":999,' | sed -E 's/.*"text":"(([^"\\]|\\.)*)".*/\1/; s/\\n/ /g'; }
guide_words() { guide_text "$1" | sed 's/\\n/ /g'; }

# held_star_points DUMP: the number the star-point label shows.
held_star_points() {
    grep -F '"color":[255,200,0],' <<<"$1" | grep -F '"font_size":24' | sed -E 's/.*"text":"([0-9]+)".*/\1/'
}
# overlay_items DUMP: the pictures of the clear overlay's menu (tag 902), in order.
overlay_items() {
    awk '/"tag":902,/ { on = 1; d = $0; sub(/.*"depth":/, "", d); depth = d + 0; next }
         on { d = $0; sub(/.*"depth":/, "", d); if (d + 0 <= depth) on = 0; else print }' <<<"$1" |
        grep -o '"picture":"[^"]*"' | sed 's/"picture":"//; s/\.png"$//' | tr '\n' ' '
}
# expect_cleared DUMP ITEMS MESSAGE: the clear overlay is up and its menu holds ITEMS.
expect_cleared() {
    expect "$(node_with "$1" '"tag":900,')" '"picture":"black_bg.png"' "$3: the overlay background"
    expect "$(node_with "$1" '"tag":901,')" '"picture":"level_clear.png"' "$3: the clear picture"
    checks=$((checks + 1))
    [[ $(overlay_items "$1") == "$2 " ]] || fail "$3: overlay menu [$(overlay_items "$1")], not [$2]"
}
# expect_equal GOT WANT MESSAGE
expect_equal() {
    checks=$((checks + 1))
    [[ $1 == "$2" ]] || fail "$3 ($1, not $2)"
}

# progress SEASONS_CLEARED LEVELS_CLEARED: a fresh data directory holding only that progress.
progress() {
    rm -rf "$DATA"
    mkdir -p "$DATA"
    local body
    body=$(printf 'vorda-kv 1\nint gLevelCleared %d\nint gSeasonCleared %d\n_' "$2" "$1")
    body=${body%_}
    printf '%send 2 %s\n' "$body" "$(fnv1a "$body")" >"$DATA/settings.kv"
}

normal_overlay="clear_retry share_btn clear_next"
start_normal="240 399"
start_master="240 333"
start_custom="240 267"
season_1_button="84 550"
first_cell="50 660"
retry="110 340"
next="370 340"
master_next="240 340"
# How long to let the game run: a scene change fades for 0.2 s; a level cell opens 0.2 s after the
# finger lifts and then fades; the clear overlay's menu grows in from 0.6 s to 0.9 s.
fade=0.3
cell_open=0.5
overlay_up=1.0

# --- Normal mode from the main menu: levels 1 and 2 of season 1, retry and back -----------------
level_1=$(level_of 1 1)
level_2=$(level_of 1 2)
progress 0 0
run normal --lang en <<SCRIPT
tap $start_normal
wait $fade
tap $season_1_button
wait $fade
dump
tap $first_cell
wait $cell_open
dump
$(stroke "$level_1")
wait $overlay_up
dump
settings
tap $next
wait $fade
dump
$(stroke "$level_2")
wait $overlay_up
dump
settings
tap $retry
wait 0.1
dump
$(stroke "$level_2")
dump
back
wait $fade
dump
SCRIPT
expect "$(dump_of normal 1)" '"class":"LevelSelectionLayer"' "the menu leads to season 1's levels"
opened=$(dump_of normal 2)
expect "$opened" '"text":"S1-1"' "the first cell opens level 1"
expect_equal "$(shown_guide "$opened")" "$(guide_words HELP_GUIDE1)" "level 1's guide"
expect_board "$opened" "$level_1" "S1-1"
stars=$(held_star_points "$opened")

cleared=$(dump_of normal 3)
expect_cleared "$cleared" "$normal_overlay" "S1-1"
read -r x y <<<"$(start_point "$level_1")"
expect "$(node_with "$cleared" '"text":"S"')" "\"wx\":$x,\"wy\":$y,\"visible\":true" "S1-1: S marks the start dot"
expect_equal "$(held_star_points "$cleared")" $((stars + 9)) "S1-1: a first clear without a reset pays 9 star points"
settings=$(settings_of normal 1)
expect "$settings" "\"gHeldStarPoint\":$((stars + 9))," "S1-1: the star points are stored"
expect "$settings" '"gLevelCleared":1,' "S1-1: the progress is stored"

second=$(dump_of normal 4)
expect "$second" '"text":"S1-2"' "next opens level 2"
expect_equal "$(shown_guide "$second")" "$(guide_words HELP_GUIDE2)" "level 2's guide"
expect_board "$second" "$level_2" "S1-2"
expect_not "$second" '"tag":900,' "level 2 starts without the overlay"
expect_cleared "$(dump_of normal 5)" "$normal_overlay" "S1-2"
settings=$(settings_of normal 2)
expect "$settings" "\"gHeldStarPoint\":$((stars + 18))," "S1-2: its star points are stored"
expect "$settings" '"gLevelCleared":2,' "S1-2: the progress is stored"

retried=$(dump_of normal 6)
expect_not "$retried" '"tag":900,' "retry removes the overlay"
expect_not "$retried" '"tag":902,' "retry removes the overlay menu"
expect "$(node_with "$retried" '"text":"S"')" '"visible":false' "retry clears the stroke"
expect_count "$retried" '"color":[77,77,77],"rotation":0,"scale":1,"picture":"star.png"' 3 "a cleared level has nothing to win"
again=$(dump_of normal 7)
expect_cleared "$again" "$normal_overlay" "S1-2 again"
expect_equal "$(held_star_points "$again")" $((stars + 18)) "a second clear pays nothing"

back=$(dump_of normal 8)
expect "$back" '"class":"LevelSelectionLayer"' "back returns to the level selection"
expect "$(node_with "$back" '"tag":2,"z":2,')" '"picture":"level_btn.png"' "level 2 shows as cleared"
expect "$(node_with "$back" '"tag":3,"z":2,')" '"picture":"level_btn_current.png"' "level 3 is next"
expect_not "$(host_calls_of normal)" showAdFullPage "no full-page advertisement before level 5"

# --- The levels with a guide to a new kind, reached with the progress just before them ----------
# season:level:kind:guide key. The guides belong to these levels, so each must be the first of its
# season that holds the kind.
for c in 1:41:double:HELP_DOUBLE_LINE 1:61:one_side:HELP_ONE_SIDE_LINE 1:62:one_way_double:HELP_ONE_WAY_DOUBLE_LINE \
    1:81:warp:HELP_WARP_DOT 1:91:trigger_dir:HELP_TRIGGER_DIR_DOT 2:1:trigger_path:HELP_TRIGGER_PATH_DOT \
    3:1:one_way_warp:HELP_ONE_WAY_WARP; do
    IFS=: read -r season level kind key <<<"$c"
    expect_equal "$(first_level_with "$season" "$kind")" "$level" "the first level of season $season with $kind"
    json=$(level_of "$season" "$level")
    dots=$(sed -E 's/.*"dots":\[\[(.*)\]\],"lines".*/\1/' <<<"$json" | awk -F'\\],\\[' '{ print NF }')
    [[ $dots -le 6 ]] || fail "S$season-$level brings $kind in $dots dots, more than six"
    name=S$season-$level
    progress $((season - 1)) $((level - 1))
    run "$name" --lang en --scene "play:normal:$season:$level" <<SCRIPT
dump
screenshot $WORK/play_intro_$season-$level.png
$(stroke "$json")
dump
settings
SCRIPT
    board=$(dump_of "$name" 1)
    expect "$board" "\"text\":\"$name\"" "$name opens"
    expect_equal "$(shown_guide "$board")" "$(guide_words "$key")" "$name ($kind) shows $key"
    expect_board "$board" "$json" "$name"
    cleared=$(dump_of "$name" 2)
    expect_cleared "$cleared" "$normal_overlay" "$name"
    expect_equal "$(held_star_points "$cleared")" $(($(held_star_points "$board") + 9)) "$name pays 9 star points"
    expect "$(settings_of "$name" 1)" "\"gLevelCleared\":$level," "$name counts as cleared"
done

# The two introductions of one-way kinds, as the player meets them (with VORDA_PLAY_DOCS_DIR set,
# copied there).
screenshots "${VORDA_PLAY_DOCS_DIR:-}" play_intro_1-62 play_intro_3-1

# --- Master mode from the main menu: five levels in a row ---------------------------------------
progress 0 0
script=$(
    echo "tap $start_master"
    echo "wait $fade"
    echo "dump"
    for level in 1 2 3 4 5; do
        stroke "$(level_of 1 "$level")"
        echo "wait $overlay_up"
        echo "dump"
        echo "tap $master_next"
        echo "wait $fade"
    done
    echo "dump"
    echo "settings"
)
run master --lang en <<<"$script"
first=$(dump_of master 1)
expect "$first" '"text":"S1-1"' "master mode starts at level 1 of season 1"
expect "$first" '"text":"Score: 0"' "with a score of 0"
expect "$first" '"text":"Hi-Score: 0"' "and a high score of 0"
expect_board "$first" "$level_1" "master S1-1"
for level in 1 2 3 4 5; do
    cleared=$(dump_of master $((level + 1)))
    expect "$cleared" "\"text\":\"S1-$level\"" "master: next leads to level $level"
    expect_cleared "$cleared" clear_next "master S1-$level"
    expect "$cleared" "\"text\":\"Score: $((13 * level))\"" "master S1-$level scores 13"
    expect "$cleared" "\"text\":\"Hi-Score: $((13 * level))\"" "master S1-$level: the high score follows"
done
expect "$(dump_of master 7)" '"text":"S1-6"' "master: next after level 5 opens level 6"
expect "$(settings_of master 1)" '"gHighScore":65,' "master: the high score of five clears is stored"
# The advertisement call comes after the sixth dump (level 5 cleared) and before the seventh.
ads=$(awk '/"node":\{"depth":0,/ { n++ } /"host":"showAdFullPage"/ { print n }' "$WORK/master.out" | tr '\n' ' ')
expect_equal "$ads" "6 " "master: one full-page advertisement, on next after level 5"

# --- Custom mode: a built-in level copied into a custom season ----------------------------------
"$LEVELS_BIN" decode "$(season_file 3)" "$WORK/plain3.xml" || fail "decode season 3"
progress 0 0
awk '/<level-1>/ { on = 1 } on { print } /<\/level-1>/ { on = 0 }' "$WORK/plain3.xml" | custom_season 1 1
original=$(level_of 3 1)
copied=$("$LEVELS_BIN" show "$DATA/cseason_1.xml" --level 1 | grep '^{"level":')
expect_equal "${copied#*\"dots\"}" "${original#*\"dots\"}" "the custom season holds season 3's level 1"
cp "$DATA/cseason_1.xml" "$WORK/custom-before.xml"
run custom --lang en <<SCRIPT
tap $start_custom
wait $fade
dump
tap $first_cell
wait $cell_open
dump
$(stroke "$original")
dump
SCRIPT
selection=$(dump_of custom 1)
expect "$selection" '"class":"LevelSelectionLayer"' "the custom button opens the custom levels"
expect "$(node_with "$selection" '"tag":1002,')" '"text":"+"' "one level and the + cell"
board=$(dump_of custom 2)
expect "$board" '"text":"C1-1"' "the first cell opens custom level 1"
expect_board "$board" "$original" "C1-1"
cleared=$(dump_of custom 3)
expect_cleared "$cleared" "$normal_overlay" "C1-1"
expect_not "$cleared" '"class":"FSAlertLayer"' "the stored solution asks nothing"
checks=$((checks + 1))
cmp -s "$DATA/cseason_1.xml" "$WORK/custom-before.xml" || fail "clearing by the stored solution rewrote the custom season"

finish
