#!/usr/bin/env bash
# Screenshots of the play scene as a player sees it: a stroke in progress past a flipped direction
# line and a swapped O/X pair, a cleared level, the master-mode bar with its tries left, a
# master-mode game over and a guided solution step.
# Each must be a PNG of the 480 x 800 frame. With VORDA_PLAY_DOCS_DIR set, they are copied there
# (the pictures in docs/ are made so).
set -uo pipefail
SCENARIO=play_screenshots
source "$(dirname "$0")/play_lib.bash"
source "$(dirname "$0")/play_seasons.bash"
write_builtin_season_1
write_builtin_season_2

run mid-stroke --scene play:normal:2:1 <<SCRIPT
down $(at 29)
move $(at 33)
move $(at 37)
move $(at 89)
move $(at 85)
move 300 420
wait 0.7
screenshot $WORK/play_mid_stroke.png
SCRIPT

run guided --scene play:normal:2:1 <<SCRIPT
tap 340 35
tap 175 315
tap $(at 29)
tap $(at 33)
wait 0.5
screenshot $WORK/play_guided_solution.png
SCRIPT

run cleared --scene play:normal:2:1 <<SCRIPT
down $(at 29)
move $(at 33)
move $(at 37)
move $(at 89)
move $(at 85)
move $(at 137)
move $(at 81)
move $(at 29)
up $(at 29)
wait 1.6
screenshot $WORK/play_cleared_normal.png
SCRIPT

run game-over --scene play:master:1:1 <<SCRIPT
wait 0.3
screenshot $WORK/play_master_bar.png
tap $(at 28)
tap 140 35
tap $(at 28)
tap 140 35
tap $(at 28)
tap 140 35
dump
down $(at 28)
move 400 300
up 400 300
wait 0.7
screenshot $WORK/play_master_game_over.png
dump
SCRIPT
# The stakes in the bar: the tries left, then the last try; the loss shows this run's score.
expect "$(dump_of game-over 1)" '"text":"Last try!"' "the bar says the last try has come"
expect "$(dump_of game-over 2)" '"text":"This run: 10"' "the game-over screen shows this run's score"

screenshots "${VORDA_PLAY_DOCS_DIR:-}" play_mid_stroke play_cleared_normal play_master_bar play_master_game_over play_guided_solution

finish
