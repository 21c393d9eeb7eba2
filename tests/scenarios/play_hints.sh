#!/usr/bin/env bash
# Hints and guided solutions by touch: the confirmation dialogs with their costs, the free second
# use, the labels of a guided stroke (also across a warp), playback that stops on another start,
# a hint in the middle of a stroke, and a payment with too few star points.
set -uo pipefail
SCENARIO=play_hints
source "$(dirname "$0")/play_lib.bash"
source "$(dirname "$0")/play_seasons.bash"
write_builtin_season_1
write_builtin_season_2

hint="440 35"
solution="340 35"
reset="140 35"
ok="175 315"

# --- The showcase level: a hint, then the guided solution ---------------------------------------
run showcase --scene play:normal:2:1 <<SCRIPT
tap $hint
dump
tap $ok
wait 0.2
dump
settings
tap $hint
dump
tap $solution
dump
tap $ok
tap $(at 29)
dump
tap $(at 33)
wait 0.3
dump
tap $reset
tap $solution
tap $(at 37)
dump
SCRIPT
asked=$(dump_of showcase 1)
expect "$asked" '"class":"FSAlertLayer"' "the first hint asks"
expect "$asked" '"text":"Spend 100 star points to see where to start?"' "the hint's price"
hinted=$(dump_of showcase 2)
expect_not "$hinted" '"class":"FSAlertLayer"' "the dialog closes"
expect "$hinted" '"text":"800"' "the hint cost 100 of 900"
expect "$(node_with "$hinted" '"text":"H"')" '"x":135,"y":615,"wx":135,"wy":615,"visible":true' "H on the first dot of the solution"
expect "$(node_with "$hinted" '"text":"H"')" '"scale":2' "H pulses"
expect "$(settings_of showcase 1)" '"gHeldStarPoint":800,' "the spent points are stored"
expect_not "$(dump_of showcase 3)" '"class":"FSAlertLayer"' "the second hint on the level is free"
expect "$(dump_of showcase 3)" '"text":"800"' "and costs nothing"
expect "$(dump_of showcase 4)" '"text":"Spend 300 star points to be guided through the solution?"' "the solution's price"
started=$(dump_of showcase 5)
expect "$started" '"text":"500"' "the solution cost 300"
expect "$(node_with "$started" '"text":"S"')" '"x":135,"y":615,"wx":135,"wy":615,"visible":true' "S replaces H on the start"
expect "$(node_with "$started" '"font_size":20')" '"x":275,"y":615,"wx":275,"wy":615,"visible":true' "step 1 marks the second dot"
expect "$(node_with "$started" '"font_size":20')" '"color":[0,0,0]' "the step number is black"
step2=$(dump_of showcase 6)
expect "$(node_with "$step2" '"font_size":20')" '"text":"2"' "after a correct step the next number"
expect "$(node_with "$step2" '"font_size":20')" '"x":415,"y":615' "on the third dot"
other=$(dump_of showcase 7)
expect "$(node_with "$other" '"font_size":20')" '"visible":false' "a start on another dot ends the guide"
expect "$(node_with "$other" '"text":"S"')" '"x":415,"y":615,"wx":415,"wy":615,"visible":true' "the stroke itself goes on"

# --- Across a warp, and the hint that the paid solution made free ----------------------------
run warp --scene play:normal:1:3 <<SCRIPT
tap $solution
tap $ok
tap $(at 28)
dump
tap $(at 30)
dump
tap $hint
dump
SCRIPT
expect "$(node_with "$(dump_of warp 1)" '"font_size":20')" '"x":170,"y":615' "step 1 on the yellow dot"
expect "$(node_with "$(dump_of warp 2)" '"font_size":20')" '"x":310,"y":615' "after the warp, the dot reached from the partner"
freehint=$(dump_of warp 3)
expect_not "$freehint" '"class":"FSAlertLayer"' "a paid solution makes the hint free"
expect "$freehint" '"text":"200"' "500 - 300, and nothing for the hint"

# --- A hint in the middle of a stroke, then too few points -------------------------------------
run midstroke --scene play:normal:1:4 <<SCRIPT
tap $(at 28)
tap $(at 30)
settings
tap $hint
tap $ok
dump
settings
SCRIPT
mid=$(dump_of midstroke 1)
expect "$(node_with "$mid" '"text":"S"')" '"visible":false' "the hint clears the stroke"
expect "$(node_with "$mid" '"text":"H"')" '"visible":true' "and marks the start"
expect "$mid" '"text":"100"' "the hint cost 100 of 200"
failed_before=$(grep -o '"mFailedCnt":[0-9]*' <<<"$(settings_of midstroke 1)")
expect "$failed_before" "mFailedCnt" "the failed count is stored before the hint"
expect "$(settings_of midstroke 2)" "$failed_before" "without a failed attempt"
run poor --scene play:normal:1:5 <<SCRIPT
tap $hint
tap $ok
dump
SCRIPT
poor=$(dump_of poor 1)
expect "$poor" '"text":"0"' "the last 100 points paid the hint"
run poorer --scene play:normal:1:6 <<SCRIPT
tap $hint
tap $ok
dump
SCRIPT
poorer=$(dump_of poorer 1)
expect "$(node_with "$poorer" '"text":"H"')" '"visible":false' "with too few points nothing is shown"
expect_not "$poorer" '"class":"FSAlertLayer"' "and the dialog is gone"

finish
