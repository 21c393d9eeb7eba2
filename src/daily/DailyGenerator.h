#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "daily/DailyDate.h"
#include "level/LevelData.h"
#include "level/LevelRecipe.h"
#include "rules/StrokeSolver.h"

// One level of a day, with the solver's measures it was judged by.
struct DailyLevel {
    std::unique_ptr<LevelData> level;
    tSolveResult measure;
};

// Generates the five levels of a day from its date and the kinds the player has met, the same on
// every processor: the seeds come from the date and the kinds, and every choice rests on whole
// numbers or on floating-point operations that round alike everywhere. Each level is the candidate
// closest to its target difficulty among a few built from the level's recipe; a candidate counts
// only when it passes the level checker (its stored solution replays through the stroke rules) and
// the solver finds it solvable. The five go from the easiest to the hardest.
//
// The work comes in steps of one candidate, so that a caller can run it on a worker thread or
// spread it over frames, and show how far it is.
class DailyGenerator {
public:
    static constexpr int LEVEL_CNT = 5;
    // Candidates built for each level; more only when these all fail, up to MAX_CANDIDATES.
    static constexpr int CANDIDATES = 6;
    static constexpr int MAX_CANDIDATES = 24;
    // Solver settings for judging candidates (those the season generator uses).
    static constexpr uint64_t MEASURE_SOLUTION_CAP = 200;
    static constexpr uint64_t MEASURE_POSITION_BUDGET = 40000;

    DailyGenerator(const DailyDate& date, unsigned kinds);

    // Builds the next candidate. False once there is nothing more to do: finished, or failed.
    bool step();
    bool isFinished() const { return mFinished; }
    // The level (0 to 4) the next step works on; LEVEL_CNT once finished.
    int levelInProgress() const { return mLevel; }
    bool hasFailed() const { return !mError.empty(); }
    const std::string& error() const { return mError; }
    // Steps done and the steps planned (CANDIDATES for each level; a level that needs more holds
    // the count back until it is made).
    int stepsDone() const { return mStepsDone; }
    static constexpr int stepsPlanned() { return LEVEL_CNT * CANDIDATES; }

    // The levels once finished, easiest first.
    const std::vector<DailyLevel>& levels() const { return mLevels; }
    // The day's season file (plain, as every platform writes it alike), once finished.
    std::string seasonText() const;

    const DailyDate& date() const { return mDate; }
    unsigned kinds() const { return mKinds; }

    // What level `index` (0 to 4) of a day is built from, and the difficulty aimed at.
    static LevelRecipe recipeFor(int index, unsigned kinds);
    static double targetFor(int index);
    // The name of the day's season file in the data directory: "daily_20261225_k7f.xml" (the
    // kinds as hexadecimal bits, since players with other kinds get other levels).
    static std::string seasonFileName(const DailyDate& date, unsigned kinds);
    // The season name written into the file: "Today 2026-12-25".
    static std::string seasonName(const DailyDate& date);

    // The whole day in one call; false with the reason when a level could not be made.
    static bool generateDay(const DailyDate& date, unsigned kinds, std::vector<DailyLevel>& out, std::string& error);

private:
    bool makeCandidate(int index, int attempt, DailyLevel& out) const;
    uint64_t seedFor(int index, int attempt, int walk) const;
    void finish();

    DailyDate mDate;
    unsigned mKinds;
    uint64_t mSeed;
    std::vector<DailyLevel> mLevels;
    int mLevel = 0;
    int mAttempt = 0;
    double mBestGap = 0.0;
    int mStepsDone = 0;
    bool mFinished = false;
    std::string mError;
};
