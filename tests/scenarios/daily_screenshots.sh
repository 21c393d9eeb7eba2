#!/usr/bin/env bash
# Today's levels in the headless game: the season selection's "Today" button opens them, a day
# without its file shows the count while the worker makes it (and the run still ends cleanly with
# the worker stopped), a day whose file is in the data dir shows its five cells with stars and the
# streak, and back returns to the seasons. Screenshots: the seasons with the button, the selection, and a generated level
# played from the day's page by a player who has met every kind. With VORDA_DAILY_DOCS_DIR set,
# they are copied there (the pictures in docs/ are made so).
set -uo pipefail
SCENARIO=daily_screenshots
source "$(dirname "$0")/play_lib.bash"
LEVELS_BIN=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}

# The headless clock is virtual and starts on this UTC day; a fresh player has met no kind.
DAY=2023-11-14
DAY_FILE=$DATA/daily_20231114_k00.xml

run making --scene seasons <<SCRIPT
screenshot $WORK/daily_seasons.png
tap 84 394
wait 0.3
dump
SCRIPT
shown=$(dump_of making 1)
expect "$shown" '"class":"DailySelectionLayer"' "the Today button opens today's levels"
expect "$shown" "\"text\":\"$DAY\"" "the page names the day"
expect "$shown" "\"text\":\"Making today's levels… " "while the day is made, the page counts its levels"

"$LEVELS_BIN" daily "$DAY" --cleared 0 --out "$DAY_FILE" >"$WORK/levels.out" 2>&1 || fail "vorda-levels daily $DAY failed"
run cached --scene seasons <<SCRIPT
tap 84 394
wait 0.5
dump
screenshot $WORK/daily_selection.png
back
dump
SCRIPT
shown=$(dump_of cached 1)
expect_count "$shown" '"picture":"level_btn_current.png"' 5 "five cells"
expect_count "$shown" '"text":"☆☆☆"' 5 "no stars yet on any"
expect "$shown" '"text":"Streak: 0 days"' "the streak shows"
expect_not "$shown" "Making today's levels" "a stored day is not made again"
expect "$(dump_of cached 2)" '"class":"SeasonSelectionLayer"' "back returns to the seasons"

# Two seasons and a level cleared: every kind is met, so the day's levels use them all.
progress_settings 2 1
"$LEVELS_BIN" daily "$DAY" --kinds all --out "$DATA/daily_20231114_k7f.xml" >"$WORK/levels-all.out" 2>&1 ||
    fail "vorda-levels daily $DAY --kinds all failed"
run level --scene seasons <<SCRIPT
tap 84 394
wait 0.5
tap 332 430
wait 0.5
screenshot $WORK/daily_level.png
dump
SCRIPT
shown=$(dump_of level 1)
expect "$shown" '"class":"PlayLayer"' "the fourth cell opens its level"
expect "$shown" "\"text\":\"D4 $DAY\"" "titled as the day's fourth level"

screenshots "${VORDA_DAILY_DOCS_DIR:-}" daily_seasons daily_selection daily_level
finish
