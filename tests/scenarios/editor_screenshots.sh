#!/usr/bin/env bash
# Screenshots of the editor as an author sees it: a level with every kind of dot and line mark, a
# stroke being drawn from a dot, the help of the first visit, the save report of a level that
# breaks a rule, and in three languages the save report of a level with no solution. Each must be a PNG of the 480 x 800 frame. With VORDA_EDITOR_DOCS_DIR set, they
# are copied there (the pictures in docs/ are made so).
set -uo pipefail
SCENARIO=editor_screenshots
source "$(dirname "$0")/play_lib.bash"

# Green dot 1 starts a direction line, red dot 3 an O line and an X line, yellow dots 6 and 7 share
# a one-way warp line; one-way normal and double lines carry cyan arrows.
{
    level 1 "0:0:28 1:2:32 2:0:36 3:3:80 4:0:84 5:0:88 6:1:132 7:1:140 8:0:184 9:0:192" \
        "0:0:1:1 3:1:2:1 1:0:3:0 4:3:4:1 4:3:6:0 0:4:5:0 1:2:5:1 2:6:7:1 0:6:8:0 0:7:9:0 0:8:9:0" ""
} | custom_season 1 1

run level --scene editor:1:1 <<SCRIPT
wait 0.3
dump
screenshot $WORK/editor_level.png
wait 0.3
screenshot $WORK/editor_help.png
tap 240 103
down $(at 84)
move $(at 98)
move 300 330
wait 0.1
screenshot $WORK/editor_stroke.png
up 300 330
SCRIPT
shown=$(dump_of level 1)
expect_count "$shown" '"picture":"dot_normal.png"' 10 "every dot is on the canvas"
expect_count "$shown" '"picture":"arrow.png"' 3 "arrows on the one-way and warp lines"
expect_count "$shown" '"picture":"arrow_turn.png"' 1 "the direction line's two-headed arrow"
expect "$shown" '"picture":"path-o.png"' "the O mark"
expect "$shown" '"picture":"path-x.png"' "the X mark"

run report --scene editor:1:1 <<SCRIPT
wait 0.6
tap 240 103
tap $(at 184)
wait 0.4
tap 360 35
dump
screenshot $WORK/editor_save_report.png
SCRIPT
expect "$(dump_of report 1)" 'The yellow dot shoud have one or more yellow line' "the report names the lone yellow dot"

# The save report of a level that no stroke can clear (two lines apart), in each language: it says
# so beside the validation line, as the status above the grid does.
declare -A unsolvable=([en]='No solution was found' [ko]='풀이를 찾지 못했습니다' [ja]='解き方が見つかりません')
for lang in en ko ja; do
    { level 1 "0:0:28 1:0:32" "0:0:1:0" "0,1"; } | custom_season 1 1
    run "unsolvable-$lang" --scene editor:1:2 --lang "$lang" <<SCRIPT
wait 0.6
tap $(at 28)
wait 0.4
down $(at 28)
move $(at 29)
up $(at 30)
wait 0.4
tap $(at 80)
wait 0.4
down $(at 80)
move $(at 81)
up $(at 82)
wait 0.4
tap 360 35
dump
screenshot $WORK/editor_save_unsolvable_$lang.png
SCRIPT
    shown=$(dump_of "unsolvable-$lang" 1)
    expect "$shown" 'Validation is ok' "$lang: the validation line stays in English"
    expect "$shown" "${unsolvable[$lang]}" "$lang: the report says no solution was found"
done

screenshots "${VORDA_EDITOR_DOCS_DIR:-}" editor_level editor_help editor_stroke editor_save_report \
    editor_save_unsolvable_en editor_save_unsolvable_ko editor_save_unsolvable_ja

finish
