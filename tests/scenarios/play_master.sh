#!/usr/bin/env bash
# Master mode from the main menu's button: levels in a row for a score, the overlay that offers only
# the next level, the score and the high score, a refused step that does not lose, the loss after
# three resets with its overlay, and the way back to the menu.
set -uo pipefail
SCENARIO=play_master
source "$(dirname "$0")/play_lib.bash"
source "$(dirname "$0")/play_seasons.bash"
write_builtin_season_1

reset_button="140 35"
run master <<SCRIPT
tap 240 333
wait 0.5
dump
down $(at 28)
move $(at 32)
move $(at 80)
move $(at 28)
up $(at 28)
wait 1.6
dump
tap 240 340
wait 0.5
tap $(at 30)
tap $reset_button
down $(at 30)
move $(at 32)
move $(at 30)
move $(at 28)
up $(at 28)
wait 1.6
dump
tap 240 340
wait 0.5
down $(at 28)
move $(at 30)
up $(at 30)
tap $(at 34)
wait 1.6
tap 240 340
wait 0.5
tap $(at 28)
tap $reset_button
tap $(at 28)
tap $reset_button
tap $(at 28)
tap $reset_button
down $(at 30)
up $(at 32)
dump
tap 400 300
wait 0.7
dump
settings
tap 240 400
wait 0.3
dump
SCRIPT
first=$(dump_of master 1)
expect "$first" '"class":"PlayLayer"' "the master button opens the play scene"
expect "$first" '"text":"S1-1"' "master mode starts at season 1, level 1"
expect "$first" '"text":"Score: 0"' "with a score of 0"
expect "$(node_with "$first" '"text":"Hi-Score: 0"')" '"x":470,"y":710' "the high score at the top right"
expect "$(node_with "$first" '"text":"Score: 0"')" '"x":470,"y":90' "the score at the bottom right"
expect_not "$first" '"tag":999' "no guide in master mode"
expect "$first" '"picture":"share_btn_disabled.png","enabled":false' "no sharing in master mode"

cleared=$(dump_of master 2)
expect "$cleared" '"text":"Score: 13"' "a clear without a reset scores 13"
expect "$cleared" '"text":"Hi-Score: 13"' "the high score follows"
expect "$cleared" '"picture":"clear_next.png"' "the next button"
expect_not "$cleared" '"picture":"clear_retry.png"' "no retry in master mode"
expect "$cleared" '"picture":"level_reset.png","enabled":true' "reset stays on in master mode"
expect "$cleared" '"text":"900"' "master clears pay no star points"

second=$(dump_of master 3)
expect "$second" '"text":"S1-2"' "next leads to level 2"
expect "$second" '"text":"Score: 25"' "a clear after one reset scores 12"

refused=$(dump_of master 4)
expect "$refused" '"text":"S1-4"' "on level 4 after three resets"
expect_not "$refused" '"tag":900,' "lifting over a reachable dot whose rule refuses does not lose"
lost=$(dump_of master 5)
expect "$(node_with "$lost" '"tag":900,')" '"x":240,"y":275' "the loss overlay"
expect "$(node_with "$lost" '"tag":900,')" '"opacity":255' "the loss overlay is opaque"
expect_not "$lost" '"tag":901,' "no clear picture on a loss"
expect "$lost" '"picture":"game_over.png"' "the game-over button"
expect "$lost" '"text":"Score: 48"' "the lost level scores 10 (13 + 12 + 13 + 10)"
expect "$lost" '"text":"Hi-Score: 48"' "the high score follows the score"
expect "$(settings_of master 1)" '"gHighScore":48,' "the high score is stored"
expect "$(host_calls_of master)" "showAdBanner" "the banner shows on each level"
expect "$(dump_of master 6)" '"class":"MainMenuLayer"' "game over leads back to the menu"

# A second game: the score starts again at 0 and the stored high score only goes up.
run master-again <<SCRIPT
tap 240 333
wait 0.5
down $(at 28)
move $(at 32)
move $(at 80)
move $(at 28)
up $(at 28)
dump
SCRIPT
again=$(dump_of master-again 1)
expect "$again" '"text":"Score: 13"' "a new game scores from 0"
expect "$again" '"text":"Hi-Score: 48"' "a lower score leaves the high score"

finish
