#pragma once

#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "level/LevelData.h"
#include "rules/StrokeState.h"

// What the solver found out about a level.
struct tSolveResult {
    // Complete strokes, counted up to the cap; `capped` says the count stopped there (or that the
    // search ran out of its budget of positions, so the count is a lower bound).
    uint64_t solutions = 0;
    bool capped = false;
    // Dots from which at least one complete stroke starts.
    int startDots = 0;
    // The chance that a player who starts on a random dot and then takes each allowed move at
    // random clears the level. Exact when `exactChance`; otherwise estimated from sampled strokes.
    double successChance = 0.0;
    bool exactChance = true;
    // The difficulty measure built from that chance: -log2 of it, so 0 for a level that cannot go
    // wrong and one more for every halving of the chance.
    double difficulty = 0.0;
    // Moves into dead ends (positions from which no complete stroke goes on) that a player is
    // offered on average along a complete stroke: the wrong turns to avoid.
    double deadEndMoves = 0.0;
    // Positions (current dot and line states) the searches visited.
    uint64_t positions = 0;
    // One complete stroke in the form of a stored solution (empty when there is none).
    std::vector<int> firstSolution;
};

// Searches the strokes of a level through the stroke rules. It plays on its own copy of the
// level, driving a StrokeState and taking each move back. Positions that can no longer be
// completed are recognised early (a line still to draw that the stroke cannot reach, or dots whose
// remaining lines leave more than one place to end), so the searches spend their time on strokes
// that can still succeed.
class StrokeSolver {
public:
    static constexpr uint64_t DEFAULT_SOLUTION_CAP = 100000;
    static constexpr uint64_t DEFAULT_POSITION_BUDGET = 1000000;

    explicit StrokeSolver(const LevelData& level);

    tSolveResult solve(uint64_t solutionCap = DEFAULT_SOLUTION_CAP,
                       uint64_t positionBudget = DEFAULT_POSITION_BUDGET);

    // A search for one complete stroke that runs in slices, so that a caller on the frame thread
    // can spread it over frames: `beginSearch` starts it, each `searchSome` goes on for at most
    // the given number of moves tried and says where the search stands. Start dots are tried in
    // cell order, each visiting at most its share of `positionBudget` positions; the first complete
    // stroke found is kept. When none is found and some start ran out of its share, the search
    // has given up rather than proved there is none.
    enum SearchState { SEARCH_RUNNING, SEARCH_FOUND, SEARCH_NONE, SEARCH_GAVE_UP };
    void beginSearch(uint64_t positionBudget);
    SearchState searchSome(uint64_t moves);
    SearchState searchState() const { return mSearchState; }
    // The stroke found, in the form of a stored solution; empty unless SEARCH_FOUND.
    const std::vector<int>& foundStroke() const { return mFoundStroke; }

private:
    struct tPositionKey {
        uint64_t a;
        uint64_t b;
        bool operator==(const tPositionKey&) const = default;
    };
    struct tPositionKeyHash {
        size_t operator()(const tPositionKey& k) const { return static_cast<size_t>(k.a ^ (k.b >> 7)); }
    };
    struct tChance {
        double chance = 0.0;
        bool live = false;
    };
    enum Verdict { VERDICT_DEAD = 0, VERDICT_LIVE = 1, VERDICT_UNKNOWN = 2 };

    tPositionKey positionKey() const;
    bool isDeadEnd();
    void rewind();
    uint64_t countFrom(uint64_t cap);
    tChance exactChance();
    Verdict canComplete();
    double sampledChance(int strokes, double& deadEndMoves);

    // One dot of the sliced search's path: its slot and the next neighbour to try from it.
    struct tSearchFrame {
        size_t slot;
        size_t next;
        tPositionKey key;
    };

    LevelData mLevel;
    StrokeState mState;
    std::vector<tDotData*> mDots;
    std::unordered_map<int, size_t> mSlotOfIdx;
    // The dots joined to each dot (by slot in mDots) through a line that can be drawn in some state.
    std::vector<std::vector<tDotData*>> mNeighbours;
    // Slots of each line's ends, in the order of the level's lines; -1 when an end names no dot.
    std::vector<int> mLineSlot1;
    std::vector<int> mLineSlot2;

    // Scratch lists of the dead-end test, kept to avoid allocating on every position.
    std::vector<int> mDegree;
    std::vector<char> mUncertain;
    std::vector<char> mReached;
    std::vector<std::vector<int>> mLinks;
    std::vector<int> mQueue;
    // Set by the dead-end test: every line still to draw is a plain line that works both ways,
    // and no warp dot can be reached; the test is then exact.
    bool mOnlyPlainLeft = false;

    std::unordered_map<tPositionKey, tChance, tPositionKeyHash> mChances;
    std::unordered_map<tPositionKey, Verdict, tPositionKeyHash> mVerdicts;
    uint64_t mVerdictBudget = 0;
    std::vector<int> mSolution;
    uint64_t mBudget = DEFAULT_POSITION_BUDGET;
    uint64_t mVisited = 0;
    bool mOutOfBudget = false;
    std::mt19937_64 mRandom{0x5eedULL};

    std::vector<tSearchFrame> mSearchPath;
    // Positions every move from which has been tried without completing the stroke: reached
    // again by another order of moves, they are not searched twice.
    std::unordered_set<tPositionKey, tPositionKeyHash> mDeadPositions;
    size_t mSearchNextStart = 0;
    uint64_t mSearchStartVisited = 0;
    bool mSearchCutShort = false;
    uint64_t mSearchBudget = 0;
    SearchState mSearchState = SEARCH_NONE;
    std::vector<int> mFoundStroke;
};
