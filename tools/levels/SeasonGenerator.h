#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LevelTable.h"
#include "level/LevelData.h"
#include "rules/StrokeSolver.h"

// One level the generator keeps, with the table it came from (seasons 1 and 2) and the solver's
// measures of it.
struct GeneratedLevel {
    std::unique_ptr<LevelData> level;
    bool hasTable = false;
    LevelTable table;
    tSolveResult measure;
};

// Generates the levels of a built-in season from its plan, deterministically from a seed. Every
// level it keeps has passed the checker (validation, numbering, readability, replay of its stored
// solution) and the solver has found it solvable; for the table seasons the level is the one the
// table converts to, so the shipped file and the converter agree.
class SeasonGenerator {
public:
    // Candidates built for each level; the one closest to the level's target difficulty is kept.
    static constexpr int CANDIDATES = 8;
    // Solver settings for judging candidates: enough to tell levels apart, quick enough for a few
    // thousand candidates.
    static constexpr uint64_t MEASURE_SOLUTION_CAP = 200;
    static constexpr uint64_t MEASURE_POSITION_BUDGET = 40000;

    SeasonGenerator(uint64_t seed, std::ostream* log) : mSeed(seed), mLog(log) {}

    // The 150 levels of season 1, 2 or 3 in their order of play, or only its first `levelCnt`
    // levels (they are the same as in the whole season up to the end of the last stretch they
    // hold completely). False with a reason when a level could not be made.
    bool generate(int season, std::vector<GeneratedLevel>& out, std::string& error, int levelCnt = 150);

    // The measures the generator judges a level by (fast settings of the solver).
    static tSolveResult measure(const LevelData& level);

private:
    bool makeCandidate(int season, int level, int attempt, const struct PlannedLevel& plan, GeneratedLevel& out);
    uint64_t seedFor(int season, int level, int attempt) const;

    uint64_t mSeed;
    std::ostream* mLog;
};
