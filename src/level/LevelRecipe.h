#pragma once

// What the generator is asked to build for one level: the size of the figure and which kinds of
// dots and lines it may (and, for the level that introduces a kind, must) use.
struct LevelRecipe {
    // Season 3 stands on the whole 13 x 17 grid; the table seasons only on even rows and columns
    // (the 7 x 9 table grid).
    bool fineGrid = false;
    int dots = 6;     // number of dots aimed at
    int passes = 8;   // number of line passes aimed at (solution length - 1)
    int maxDots = 28;
    int maxPasses = 75;
    int maxCrossings = 0;  // lines that cross between dots; a few make a figure harder to read

    int maxDoubles = 0;
    double oneSideRate = 0.0;
    int warpPairs = 0;
    bool oneWayWarps = false;
    int greenDots = 0;
    bool backwardDirections = false;
    int redDots = 0;

    // Kinds the level must show at least once (the level that introduces them).
    bool needDouble = false;
    bool needOneSide = false;
    bool needWarp = false;
    bool needGreen = false;
    bool needBackward = false;
    bool needRed = false;
    // The one-way variants: a double line with an arrow (every double line of the level gets one,
    // plain lines keep the level's own rate), and a warp that works one way only.
    bool needOneWayDouble = false;
    bool needOneWayWarp = false;
};
