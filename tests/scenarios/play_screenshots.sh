#!/usr/bin/env bash
# Screenshots of the play scene as a player sees it: a stroke in progress past a flipped direction
# line and a swapped O/X pair, a cleared level, a master-mode game over and a guided solution step.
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
tap $(at 28)
tap 140 35
tap $(at 28)
tap 140 35
tap $(at 28)
tap 140 35
down $(at 28)
move 400 300
up 400 300
wait 0.7
screenshot $WORK/play_master_game_over.png
SCRIPT

for picture in play_mid_stroke play_cleared_normal play_master_game_over play_guided_solution; do
    file=$WORK/$picture.png
    checks=$((checks + 1))
    if [[ ! -s $file ]] || [[ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]]; then
        fail "$picture is not a PNG"
        continue
    fi
    # Width and height from the IHDR chunk.
    size=$(od -An -tu1 -j16 -N8 "$file" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    checks=$((checks + 1))
    [[ $size == 480x800 ]] || fail "$picture is $size, not 480x800"
    if [[ -n ${VORDA_PLAY_DOCS_DIR:-} ]]; then cp "$file" "$VORDA_PLAY_DOCS_DIR/"; fi
done

finish
