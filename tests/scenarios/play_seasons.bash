# The levels the play scenarios play (sourced after play_lib.bash). Dots are numbered in cell
# order. Types: dots 0 normal, 1 warp, 2 green, 3 red; lines 0 normal, 1 double, 2 warp,
# 3 direction, 4 O/X.

TRIANGLE_DOTS="0:0:28 1:0:32 2:0:80"
TRIANGLE_LINES="0:0:1:0 0:1:2:0 0:2:0:0"

# Built-in season 1: the triangle, the four worked examples, a one-way warp reached at its far end,
# and more triangles.
write_builtin_season_1() {
    {
        level 1 "$TRIANGLE_DOTS" "$TRIANGLE_LINES" "0,1,2,0"
        level 2 "0:0:28 1:0:30 2:0:32" "0:0:1:0 1:1:2:0" "0,1,2,1"
        level 3 "0:0:28 1:1:30 2:1:32 3:0:34" "0:0:1:0 2:1:2:0 0:2:3:0" "0,1,3"
        level 4 "0:0:28 1:2:30 2:0:32" "0:0:1:0 3:1:2:2" "0,1,2"
        level 5 "0:3:32 1:0:56 2:0:60 3:0:84" "4:0:1:1 4:0:2:0 0:3:0:0 0:1:2:0" "3,0,2,1"
        level 6 "0:0:28 1:1:30 2:1:32 3:0:82" "0:0:1:0 2:2:1:1 0:1:3:0" "0,1,3"
        for n in 7 8 9 10; do level $n "$TRIANGLE_DOTS" "$TRIANGLE_LINES" "0,1,2,0"; done
    } | builtin_season 1 10
}

# The showcase: a green dot B (cell 33) whose direction line to C points back, and a red dot D
# (cell 85) whose O line runs to E and X line to G. Solution A B C F D G E A.
SHOWCASE_DOTS="0:0:29 1:2:33 2:0:37 3:0:81 4:3:85 5:0:89 6:0:137"
SHOWCASE_LINES="0:0:1:0 3:1:2:2 0:2:5:0 0:5:4:0 4:4:3:1 4:4:6:0 0:6:3:0 0:3:0:0"
SHOWCASE_SOLUTION="0,1,2,5,4,6,3,0"
write_builtin_season_2() {
    {
        level 1 "$SHOWCASE_DOTS" "$SHOWCASE_LINES" "$SHOWCASE_SOLUTION"
        level 2 "$TRIANGLE_DOTS" "$TRIANGLE_LINES" "0,1,2,0"
    } | builtin_season 2 2
}
