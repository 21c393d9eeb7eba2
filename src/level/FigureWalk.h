#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "level/LevelRecipe.h"
#include "level/LevelData.h"

// Builds one level by walking its solution: the walk lays each line as it draws it, so the stroke
// it leaves behind solves the figure by construction. Special kinds are decided as the walk goes
// (warp pairs, the open line of a red dot with its closed partner, direction lines of green dots);
// the states that lines must start in are worked out afterwards from the visits of the walk, so
// that the stroke meets every line in the state it needs when it gets there.
class FigureWalk {
public:
    FigureWalk(const LevelRecipe& recipe, uint64_t seed);

    // Runs the walk and fills `out` (dots numbered 0, 1, 2, ... in cell order, lines, solution).
    // False when the walk could not give what the recipe asks for; `out` is then unspecified.
    bool build(LevelData& out);

private:
    enum Role { ROLE_NORMAL, ROLE_WARP, ROLE_GREEN, ROLE_RED };
    enum Kind { KIND_PLAIN, KIND_DIRECTION, KIND_OX_OPEN, KIND_OX_CLOSED, KIND_WARP };

    struct WalkDot {
        int cell = 0;
        Role role = ROLE_NORMAL;
        int partner = -1;        // warp partner
        bool warpsOut = true;    // a warp reaching this dot sends the stroke to the partner
        bool hasOxPair = false;
    };
    struct Pass {
        int from = 0;
        int step = 0;  // index in the path of the dot the pass reaches
    };
    struct WalkLine {
        int a = 0;
        int b = 0;
        Kind kind = KIND_PLAIN;
        int trigger = -1;   // green or red end of a direction or OX line
        int sibling = -1;   // the other line of an OX pair
        std::vector<Pass> passes;
    };
    enum MoveKind { MOVE_RETRACE, MOVE_CLOSE, MOVE_NEW, MOVE_WARP };
    struct Move {
        MoveKind kind;
        int target;  // dot (retrace, close) or cell (new); unused for a warp, which picks its cells
        double weight;
    };

    int uniform(int n);
    double unit();
    double minSpacingSq() const;
    bool cellFree(int cell) const;
    bool lineFits(int cellU, int cellV, int dotU, int dotV) const;
    bool dotFits(int cell) const;
    int lineBetween(int a, int b) const;
    int degree(int dot) const;
    Role roleForNewDot();
    int addDot(int cell, Role role);
    int addLine(int a, int b, Kind kind);
    void drawNewLine(int from, int to);
    void arrive(int from, int to, int line);
    std::vector<Move> candidateMoves() const;
    bool finish(LevelData& out);

    LevelRecipe mRecipe;
    std::mt19937_64 mRandom;
    std::vector<WalkDot> mDots;
    std::vector<WalkLine> mLines;
    std::vector<int> mPath;
    int mCurrent = -1;
    int mDoubles = 0;
    int mWarpsLeft = 0;
    int mGreensLeft = 0;
    int mRedsLeft = 0;
    int mCrossings = 0;
};
