#!/usr/bin/env bash
# A day's level played headless through to a clear: the "Today" button, a cell, the stored solution
# drawn with one finger, the clear with its star points, the day's stars in the settings, the
# shared line of the day's result, and back to the day's page with the stars and the streak.
set -uo pipefail
SCENARIO=daily_play
source "$(dirname "$0")/play_lib.bash"
LEVELS_BIN=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}

# The headless clock is virtual and starts on this UTC day; a fresh player has met no kind.
DAY=2023-11-14
DAY_FILE=$DATA/daily_20231114_k00.xml
"$LEVELS_BIN" daily "$DAY" --cleared 0 --out "$DAY_FILE" >"$WORK/levels.out" 2>&1 || fail "vorda-levels daily $DAY failed"

today="84 394"
first_cell="56 430"
overlay_share="240 340"
{
    echo "tap $today"
    echo "wait 0.5"
    echo "tap $first_cell"
    echo "wait 0.5"
    echo "dump"
    solution_stroke "$DAY_FILE" 1
    echo "wait 1.6"
    echo "dump"
    echo "settings"
    echo "tap $overlay_share"
    echo "back"
    echo "wait 0.5"
    echo "dump"
} >"$WORK/play.script"
run play --scene seasons <"$WORK/play.script"

opened=$(dump_of play 1)
expect "$opened" '"class":"PlayLayer"' "the cell opens the play scene"
expect "$opened" "\"text\":\"D1 $DAY\"" "titled by the day's level and the day"
expect "$opened" '"picture":"hint.png"' "with the hint"
expect_not "$opened" '"picture":"level_edit.png"' "and none of the custom level's buttons"

cleared=$(dump_of play 2)
expect "$(node_with "$cleared" '"tag":901,')" '"picture":"level_clear.png"' "the stored solution clears the level"
expect "$cleared" '"text":"909"' "nine star points for a first clear without a reset (900 to start)"
settings=$(settings_of play 1)
expect "$settings" '"daily.20231114.1":3' "the day's stars are stored"
expect "$settings" '"gHeldStarPoint":909' "and the star points"
expect "$settings" '"gLevelCleared":0' "the built-in progress stays"
expect "$(cat "$WORK/play.out")" "vorda $DAY: ★★★ ☆☆☆ ☆☆☆ ☆☆☆ ☆☆☆ (3/15)" "the share says the day and its stars"

page=$(dump_of play 3)
expect "$page" '"class":"DailySelectionLayer"' "back returns to the day's page"
expect "$page" '"text":"★★★"' "which shows the stars"
expect "$page" '"text":"Streak: 1 day"' "and the streak"
finish
