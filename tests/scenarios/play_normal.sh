#!/usr/bin/env bash
# Normal mode played by touch: the stroke's sprites and labels, a clear with its overlay, star
# points and stored settings, retry and next, the advertisement after every fifth level, the
# worked examples of the stroke rules, a one-way warp that does not warp, and the failed count that
# all levels share.
set -uo pipefail
SCENARIO=play_normal
source "$(dirname "$0")/play_lib.bash"
source "$(dirname "$0")/play_seasons.bash"
write_builtin_season_1

# --- Level 1: a stroke, a clear, retry and next -------------------------------------------------
run clear --scene play:normal:1:1 <<SCRIPT
dump
down $(at 28)
move $(at 32)
wait 0.5
dump
move $(at 80)
move $(at 28)
up $(at 28)
wait 1.6
dump
settings
tap 110 340
wait 0.1
dump
down $(at 32)
move $(at 80)
move $(at 28)
move $(at 32)
up $(at 32)
wait 1.6
tap 370 340
wait 0.5
dump
SCRIPT
start=$(dump_of clear 1)
expect "$start" '"class":"PlayLayer"' "the play scene opens"
expect "$start" '"text":"S1-1"' "the title"
expect "$start" '"tag":999' "the first level's guide"
expect "$start" '"text":"900"' "the held star points"
expect_count "$start" '"picture":"star.png"}' 4 "the star icon and three stars"
expect "$start" '"picture":"share_btn_disabled.png","enabled":false' "an uncleared level cannot be shared"

mid=$(dump_of clear 2)
expect "$(node_with "$mid" '"text":"S"')" '"x":100,"y":615,"wx":100,"wy":615,"visible":true' "S on the start dot"
expect "$(node_with "$mid" '"text":"S"')" '"color":[255,0,0]' "S in red on a normal dot"
expect "$(node_with "$mid" '"z":5')" '"x":240,"y":615,"wx":240,"wy":615,"visible":true' "the finger marker"
expect "$(node_with "$mid" '"tag":32,' '"picture":"dot_normal.png"')" '"scale":1.5' "the reached dot pulses"

cleared=$(dump_of clear 3)
expect "$(node_with "$cleared" '"tag":900,')" '"picture":"black_bg.png"' "the overlay background"
expect "$(node_with "$cleared" '"tag":900,')" '"opacity":200' "the overlay is see-through"
expect "$(node_with "$cleared" '"tag":901,')" '"picture":"level_clear.png"' "the clear picture"
overlay=$(awk '/"tag":902,/{on=1; d=$0; sub(/.*"depth":/, "", d); depth=d+0; print; next} on { d=$0; sub(/.*"depth":/, "", d); if (d+0 <= depth) on=0; else print }' <<<"$cleared")
expect "$overlay" '"picture":"clear_retry.png"' "retry on the overlay"
expect "$overlay" '"picture":"share_btn.png"' "share on the overlay"
expect "$overlay" '"picture":"clear_next.png"' "next on the overlay"
expect "$cleared" '"text":"909"' "nine star points for a first clear without a reset"
expect "$cleared" '"picture":"level_reset_disabled.png"' "reset is off after a clear"
expect "$cleared" '"picture":"share_btn.png","enabled":true' "share is on after a clear"
settings=$(settings_of clear 1)
expect "$settings" '"gLevelCleared":1,' "the progress is stored"
expect "$settings" '"gHeldStarPoint":909,' "the star points are stored"
expect "$settings" '"mFailedCnt":0' "the failed count is stored"
calls=$(host_calls_of clear)
expect "$calls" "submitClearedLevelCount" "the cleared count goes to the host"
expect "$calls" "submitMastersRecords" "the records go to the host"

retried=$(dump_of clear 4)
expect_not "$retried" '"tag":900,' "retry removes the overlay"
expect_not "$retried" '"tag":902,' "retry removes the overlay menu"
expect "$(node_with "$retried" '"text":"S"')" '"visible":false' "retry clears the stroke"
expect_count "$retried" '"color":[77,77,77],"rotation":0,"scale":1,"picture":"star.png"' 3 "a cleared level has nothing to win"

next=$(dump_of clear 5)
expect "$next" '"text":"S1-2"' "next opens level 2"
expect "$next" '"text":"909"' "a second clear of level 1 pays nothing"
expect_not "$calls" "showAdFullPage" "no advertisement after level 1"

# --- The worked examples and the one-way warp ------------------------------------------------
# Level 2: 0-1 and a two-way double line 1-2; the stroke 1, 2, 1, 0.
run worked-double --scene play:normal:1:2 <<SCRIPT
down $(at 30)
move $(at 32)
move $(at 30)
dump
move $(at 28)
up $(at 28)
dump
SCRIPT
expect "$(dump_of worked-double 1)" '"picture":"dot_normal.png"' "the board of level 2"
expect_not "$(dump_of worked-double 1)" '"tag":901,' "two passes of three do not clear"
expect "$(dump_of worked-double 2)" '"tag":901,' "the double line passed twice clears level 2"

# Level 3: two-way warp; 0 to 1 goes on from 2, and 2-3 clears with the path 0, 1, 3.
run worked-warp --scene play:normal:1:3 <<SCRIPT
down $(at 28)
move $(at 30)
up $(at 30)
tap $(at 34)
dump
SCRIPT
expect "$(dump_of worked-warp 1)" '"tag":901,' "the warp level clears from the partner"

# Level 4: from the green dot the backward line is refused; 0, 1 flips it and 2 clears.
run worked-green --scene play:normal:1:4 <<SCRIPT
down $(at 30)
move $(at 32)
up $(at 32)
dump
tap $(at 28)
SCRIPT
refused=$(dump_of worked-green 1)
expect "$(node_with "$refused" '"text":"S"')" '"x":170,"y":615' "the stroke starts on the green dot"
expect_not "$refused" '"tag":901,' "the backward line is refused from its first dot"
run worked-green-flip --scene play:normal:1:4 <<SCRIPT
dump
down $(at 28)
move $(at 30)
wait 0.3
dump
move $(at 32)
up $(at 32)
dump
SCRIPT
arrow_before=$(node_with "$(dump_of worked-green-flip 1)" '"picture":"arrow_turn.png"')
arrow_after=$(node_with "$(dump_of worked-green-flip 2)" '"picture":"arrow_turn.png"')
expect "$arrow_before" '"rotation":180' "the backward arrow points back"
expect "$arrow_after" '"rotation":360' "the green dot turns its arrow by 180 degrees"
expect "$(dump_of worked-green-flip 3)" '"tag":901,' "the flipped line clears level 4"

# Level 5: the stroke 3, 0 swaps the red dot's marks; 3, 0, 2, 1 clears.
run worked-red --scene play:normal:1:5 <<SCRIPT
dump
down $(at 84)
move $(at 32)
wait 0.6
dump
move $(at 60)
move $(at 56)
up $(at 56)
dump
SCRIPT
o_before=$(node_with "$(dump_of worked-red 1)" '"picture":"path-o.png"')
o_after=$(node_with "$(dump_of worked-red 2)" '"picture":"path-o.png"')
expect "$o_before" '"x":216.667,"y":591.667' "the O mark starts on the line to dot 1"
expect "$o_after" '"x":263.333,"y":591.667' "the O mark moved to the line to dot 2"
expect "$(dump_of worked-red 3)" '"tag":901,' "the swapped level clears"

# Level 6: reached at the far end of its one-way warp, a yellow dot does not warp.
run one-way-warp --scene play:normal:1:6 <<SCRIPT
down $(at 28)
move $(at 30)
up $(at 30)
dump
tap $(at 82)
dump
SCRIPT
expect "$(dump_of one-way-warp 1)" '"x":170,"y":615' "the stroke waits on the yellow dot"
expect "$(dump_of one-way-warp 2)" '"tag":901,' "the step from the yellow dot itself clears"

# --- The failed count is shared, and the advertisement follows every fifth level ----------------
run shared-failed --scene play:normal:1:7 <<SCRIPT
tap $(at 28)
tap 140 35
tap $(at 28)
tap 140 35
settings
dump
SCRIPT
expect "$(settings_of shared-failed 1)" '"mFailedCnt":2' "two resets are stored"
expect_count "$(dump_of shared-failed 1)" '"color":[77,77,77],"rotation":0,"scale":1,"picture":"star.png"' 2 "two resets cost two stars"
run shared-failed-next --scene play:normal:1:8 <<SCRIPT
dump
SCRIPT
expect_count "$(dump_of shared-failed-next 1)" '"color":[255,220,0],"rotation":0,"scale":1,"picture":"star.png"' 1 "another level starts with the stored count"

run fifth --scene play:normal:1:5 <<SCRIPT
down $(at 84)
move $(at 32)
move $(at 60)
move $(at 56)
up $(at 56)
wait 1.6
tap 370 340
wait 0.5
dump
SCRIPT
calls=$(host_calls_of fifth)
expect "$calls" "loadAdFullPage" "level 5 preloads the full-page advertisement"
expect "$calls" "showAdFullPage" "next after level 5 shows it"
expect "$(dump_of fifth 1)" '"text":"S1-6"' "next after level 5 opens level 6"

finish
