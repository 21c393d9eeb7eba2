#!/usr/bin/env bash
# What a player and a level designer meet first, in headless runs: a fast swipe that catches every
# dot it crosses, a refused move against an arrow (the stroke waits, the marker and the tracking
# line go back to its dot on lift), and the editor's status saying whether the level can be solved.
set -uo pipefail
SCENARIO=feel_headless
source "$(dirname "$0")/play_lib.bash"

# Level 1: seven dots in a row (cells 26 to 32) joined neighbour to neighbour.
# Level 2: dots 28 and 30 joined by a line that runs only from 30 to 28, and 30-32 plain.
{
    level 1 "0:0:26 1:0:27 2:0:28 3:0:29 4:0:30 5:0:31 6:0:32" \
        "0:0:1:0 0:1:2:0 0:2:3:0 0:3:4:0 0:4:5:0 0:5:6:0" "0,1,2,3,4,5,6"
    level 2 "0:0:28 1:0:30 2:0:32" "0:1:0:1 0:1:2:0" "2,1,0"
} | custom_season 1 2

# Two moves 105 units apart sweep the row from end to end.
run swipe --scene play:custom:1:1 <<SCRIPT
drag $(at 26) $(at 32) 2
wait 0.1
dump
SCRIPT
expect "$(dump_of swipe 1)" '"picture":"level_clear.png"' "the fast swipe caught all seven dots and cleared the level"

run refused --scene play:custom:1:2 <<SCRIPT
down $(at 28)
move $(at 30)
wait 0.1
dump
up 300 400
wait 0.5
dump
SCRIPT
during=$(dump_of refused 1)
expect_not "$during" '"picture":"level_clear.png"' "the refused move is not taken"
expect "$(node_with "$during" '"tag":28,' '"picture":"dot_normal.png"')" '"x":95,"y":615' "the waiting dot at cell 28 is shaken sideways"
after=$(dump_of refused 2)
expect "$(node_with "$after" '"tag":28,' '"picture":"dot_normal.png"')" '"x":100,"y":615' "the shake ends on the dot's place"
expect "$(node_with "$after" '"color":[168,200,249]')" '"x":100,"y":615' "on lift the marker is back on the waiting dot"

# The editor: a triangle drawn on an empty level (no stored solution), then a tail that leaves
# four dots of odd degree.
run editor --scene editor:1:3 <<SCRIPT
wait 0.6
tap 240 103
tap $(at 28)
drag $(at 28) $(at 32)
drag $(at 32) $(at 80)
drag $(at 80) $(at 28)
wait 0.2
dump
drag $(at 28) $(at 24)
drag $(at 32) $(at 36)
wait 0.2
dump
SCRIPT
expect "$(dump_of editor 1)" '"text":"Solvable"' "a drawn triangle can be solved"
expect "$(dump_of editor 2)" '"text":"No solution found"' "two tails make it unsolvable"

finish
