#!/usr/bin/env bash
# The editor by touch in headless runs: a level drawn on an empty custom season, saved with its
# report, stored as the level tool reads it, and then played from the level selection; a second
# level opened from the selection's "+" cell that breaks a rule and is stored all the same; the
# help on the first visit only; back to the scene below.
set -uo pipefail
SCENARIO=editor_draw_and_play
source "$(dirname "$0")/play_lib.bash"
LEVELS_BIN=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}

back="40 35"
save="360 35"
help_ok="240 103"
msg_ok="240 315"

# --- First visit: the help, then a triangle with a one-way line, saved --------------------------
run draw --scene editor:1:1 <<SCRIPT
wait 0.4
dump
wait 0.2
dump
tap $help_ok
tap $(at 28)
drag $(at 28) $(at 32)
drag $(at 32) $(at 80)
drag $(at 80) $(at 28)
wait 0.4
tap $(at 30)
wait 0.4
dump
tap $save
dump
tap $msg_ok
settings
SCRIPT
opened=$(dump_of draw 1)
expect "$opened" '"class":"LevelEditorLayer"' "the editor opens"
expect "$opened" '"text":"C1-1"' "on level 1 of the custom season"
expect "$opened" '"picture":"level_save_disabled.png","enabled":false' "with save asleep"
expect "$opened" '"picture":"level_copy_disabled.png","enabled":false' "and nothing to copy"
expect_not "$opened" '"class":"FSAlertLayer"' "no help before 0.5 s"
expect "$(dump_of draw 2)" '"text":"HOW TO EDIT' "the help on the first visit"
drawn=$(dump_of draw 3)
expect_count "$drawn" '"picture":"dot_normal.png"' 3 "three dots drawn"
for n in 0 1 2; do expect "$drawn" "\"text\":\"$n\",\"font_size\":20" "dot $n is numbered"; done
expect "$(node_with "$drawn" '"picture":"arrow.png"')" '"wx":146.6' "the tapped line got its arrow a third of the way"
expect "$drawn" '"picture":"level_save.png","enabled":true' "drawing wakes save"
expect "$(dump_of draw 4)" '"text":"Level saved.\n\nValidation is ok"' "the save report"
expect "$(settings_of draw 1)" '"gSeenCntOfLevelEditorHelp":1' "one visit with help is remembered"
stored=$("$LEVELS_BIN" show "$DATA/cseason_1.xml")
expect "$stored" '"level_cnt":1' "the season holds the level"
expect "$stored" '"dots":[[0,0,28],[1,0,32],[2,0,80]]' "with its dots"
expect "$stored" '"lines":[[0,1,2,0],[0,2,0,0],[0,0,1,1]]' "and its lines, the one-way line last"

# --- Played from the level selection ------------------------------------------------------------
run play --scene levels:custom:1:1 <<SCRIPT
tap 50 660
wait 0.3
dump
down $(at 28)
move $(at 32)
move $(at 80)
move $(at 28)
up $(at 28)
wait 1.6
dump
SCRIPT
expect "$(dump_of play 1)" '"text":"C1-1"' "the level opens in play"
expect "$(dump_of play 1)" '"class":"PlayLayer"' "as a play scene"
expect "$(dump_of play 2)" '"tag":901,' "the drawn level is cleared by one stroke"

# --- Second visit through the "+" cell: a rule broken, stored all the same; back -----------------
run plus --scene levels:custom:1:1 <<SCRIPT
tap 145 660
wait 0.3
wait 0.6
dump
tap $(at 54)
drag $(at 54) $(at 58)
wait 0.4
tap $(at 54)
wait 0.4
tap $save
dump
tap $msg_ok
dump
tap $back
dump
SCRIPT
plus=$(dump_of plus 1)
expect "$plus" '"text":"C1-2"' "the plus cell opens a new level 2"
expect_not "$plus" '"text":"HOW TO EDIT' "without the help on the second visit"
expect "$(dump_of plus 2)" '"text":"Level saved.\n\nThe yellow dot shoud have one or more yellow line\n"' \
    "the report names the broken rule"
expect "$(dump_of plus 3)" '"picture":"level_copy.png","enabled":true' "the saved level can be copied"
expect "$(dump_of plus 4)" '"class":"LevelSelectionLayer"' "back returns to the selection"
second=$("$LEVELS_BIN" show "$DATA/cseason_1.xml" --level 2)
expect "$second" '"dots":[[0,1,54],[1,0,58]]' "the yellow dot is stored"

# --- Third visit: no help; the stored level is on the canvas --------------------------------------
run third --scene editor:1:2 <<SCRIPT
wait 1.0
dump
settings
SCRIPT
third=$(dump_of third 1)
expect_not "$third" '"class":"FSAlertLayer"' "no help on the third visit"
expect_count "$third" '"picture":"dot_normal.png"' 2 "the stored dots"
expect "$third" '"color":[255,200,0]' "with the yellow one tinted"
expect "$(settings_of third 1)" '"gSeenCntOfLevelEditorHelp":1' "one visit with help"

finish
