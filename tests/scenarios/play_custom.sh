#!/usr/bin/env bash
# Custom mode by touch: the menu of a custom level, the offer to store a new solution and the
# stored season afterwards, free guided solutions, edit and copy into the editor and back, the
# next button of the last level, and deletion with its toast and the return 1.2 s later.
set -uo pipefail
SCENARIO=play_custom
source "$(dirname "$0")/play_lib.bash"
source "$(dirname "$0")/play_seasons.bash"
LEVELS_BIN=${VORDA_LEVELS_BIN:?VORDA_LEVELS_BIN is not set}

{
    level 1 "$TRIANGLE_DOTS" "$TRIANGLE_LINES" "0,1,2,0"
    level 2 "$TRIANGLE_DOTS" "$TRIANGLE_LINES" "0,1,2,0"
    level 3 "$SHOWCASE_DOTS" "$SHOWCASE_LINES" "$SHOWCASE_SOLUTION"
} | custom_season 1 3

back="40 35"
solution="200 35"
edit="280 35"
copy="360 35"
delete="440 35"
ok="175 315"
cancel="305 315"

# --- A new way through level 1 is offered as its solution and stored ----------------------------
run new-solution --scene play:custom:1:1 <<SCRIPT
dump
down $(at 32)
move $(at 80)
move $(at 28)
move $(at 32)
up $(at 32)
dump
tap $ok
dump
wait 2.1
dump
SCRIPT
menu=$(dump_of new-solution 1)
expect "$menu" '"text":"C1-1"' "the custom title"
for picture in back_btn level_reset solution level_edit level_copy; do
    expect "$menu" "\"picture\":\"$picture.png\",\"enabled\":true" "the custom menu holds $picture"
done
expect "$menu" '"picture":"level_delete.png","enabled":true' "a stored level can be deleted"
expect_not "$menu" '"picture":"hint.png"' "no hint item in custom mode"
expect_not "$menu" '"picture":"star.png","' "no stars in custom mode"
offer=$(dump_of new-solution 2)
expect "$offer" '"tag":901,' "the level is cleared"
expect "$offer" '"class":"FSAlertLayer"' "another path is offered as the solution"
expect "$offer" '"text":"You found a new way!' "with the question of the string table"
expect "$(dump_of new-solution 3)" '"text":"Solution updated. "' "the toast says it is stored"
expect_not "$(dump_of new-solution 4)" '"class":"FSAlertLayer"' "the toast goes after two seconds"
stored=$("$LEVELS_BIN" show "$DATA/cseason_1.xml" --level 1)
expect "$stored" '"solution":[1,2,0,1]' "the season holds the new solution"
expect "$stored" '"lines":[[0,0,1,0],[0,1,2,0],[0,2,0,0]]' "and the lines as loaded"

run same-solution --scene play:custom:1:1 <<SCRIPT
down $(at 32)
move $(at 80)
move $(at 28)
move $(at 32)
up $(at 32)
dump
SCRIPT
expect "$(dump_of same-solution 1)" '"tag":901,' "the stored solution clears"
expect_not "$(dump_of same-solution 1)" '"class":"FSAlertLayer"' "and asks nothing"

# --- The guided solution is free; a level beyond the season cannot be deleted -------------------
run free-guide --scene play:custom:1:3 <<SCRIPT
tap $solution
dump
SCRIPT
guide=$(dump_of free-guide 1)
expect_not "$guide" '"class":"FSAlertLayer"' "custom levels guide without a dialog"
expect "$(node_with "$guide" '"text":"H"')" '"visible":true' "the guide marks the start"
run new-level --scene play:custom:1:9 <<SCRIPT
dump
SCRIPT
expect "$(dump_of new-level 1)" '"picture":"level_delete_disabled.png","enabled":false' "level 9 of 3 cannot be deleted"

# --- Edit returns to this level, copy to the scene below ----------------------------------------
run edit --scene play:custom:1:3 <<SCRIPT
tap $edit
wait 0.3
dump
back
wait 0.1
dump
back
dump
SCRIPT
editor=$(dump_of edit 1)
expect "$editor" '"class":"LevelEditorLayer"' "edit opens the editor"
expect "$editor" '"text":"6","font_size":20' "the editor numbers the dots"
expect "$(dump_of edit 2)" '"text":"C1-3"' "back from the editor plays the level again"
expect "$(dump_of edit 3)" '"class":"MainMenuLayer"' "and back again leaves"

run copy --scene play:custom:1:2 <<SCRIPT
tap $copy
wait 0.3
dump
back
dump
back
dump
back
tap $ok
dump
SCRIPT
expect "$(dump_of copy 1)" '"class":"LevelEditorLayer"' "copy opens the editor"
expect "$(dump_of copy 1)" '"text":"2","font_size":20' "with the copied dots"
# The copy is not stored yet: back asks first, back again closes the question, and OK leaves.
expect "$(dump_of copy 2)" '"text":"Leave the editor?\nYour unsaved changes will be lost."' "back from an unsaved copy asks"
expect "$(dump_of copy 3)" '"class":"LevelEditorLayer"' "back on the question stays in the editor"
expect_not "$(dump_of copy 3)" '"class":"FSAlertLayer"' "and closes the question"
expect "$(dump_of copy 4)" '"class":"MainMenuLayer"' "OK leaves, and back from the copy skips the play scene"

# --- The last level's next button opens the editor on a new level --------------------------------
run last-next --scene play:custom:1:3 <<SCRIPT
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
tap 370 340
wait 0.3
dump
SCRIPT
after=$(dump_of last-next 1)
expect "$after" '"class":"LevelEditorLayer"' "next after the last custom level opens the editor"
expect_not "$after" '"picture":"dot_normal.png"' "on an empty new level"

# --- Deletion: cancel, then confirm, the toast and the return -----------------------------------
run delete --scene play:custom:1:2 <<SCRIPT
tap $delete
dump
tap $cancel
dump
tap $delete
tap $ok
dump
wait 1.0
dump
wait 0.3
dump
SCRIPT
expect "$(dump_of delete 1)" '"text":"Delete this level?' "delete asks first"
expect_not "$(dump_of delete 2)" '"class":"FSAlertLayer"' "cancel closes the question"
expect "$(dump_of delete 3)" '"text":"Level deleted."' "the toast tells the deletion"
expect "$(dump_of delete 4)" '"text":"C1-2"' "the deleted level stays on screen until the return"
expect_not "$(dump_of delete 4)" '"class":"FSAlertLayer"' "the toast lasts one second"
expect "$(dump_of delete 5)" '"class":"MainMenuLayer"' "1.2 s later the scene below comes back"
expect "$("$LEVELS_BIN" show "$DATA/cseason_1.xml")" '"level_cnt":2' "the season lost one level"

finish
