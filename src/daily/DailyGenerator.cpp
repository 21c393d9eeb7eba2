/*
 * Builds a day's levels from nothing but the date and the chosen kinds, so the same inputs give
 * the same seeds. Each step() tries one candidate for the current level and keeps the one whose
 * measured difficulty lies nearest the target. After the last level finish() sorts them, and
 * seasonText() can write them out. generateDay() runs all the steps in one go, while other callers
 * may spread them out.
 */
#include "daily/DailyGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "daily/DailyKinds.h"
#include "level/FigureWalk.h"
#include "rules/LevelChecker.h"
#include "level/LevelModel.h"

namespace {

// Walks tried per candidate before the candidate is given up (most succeed within a few).
constexpr int WALKS_PER_CANDIDATE = 40;

// The SplitMix64 finaliser: spreads neighbouring numbers (consecutive dates) over all 64 bits.
uint64_t mix(uint64_t x) {
    // Without this addition 0 would map to 0. Each operation can be undone, so different inputs
    // never give the same result.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The sizes of the five levels, from a small warm-up to a figure like those in the second half of
// season 1; sized so that a day builds within two seconds on one core.
struct LevelSize {
    int dots;
    int passes;
    int maxCrossings;
    int maxDoubles;
    int warpPairs;
    int greenDots;
    int redDots;
};
// Rows fill LevelSize by position, so the order of its fields must not change alone. The third row
// reads 10 dots, 17 passes, 1 crossing, 2 doubles, 1 warp pair, 1 green and 1 red dot.
constexpr LevelSize SIZES[DailyGenerator::LEVEL_CNT] = {
    {5, 7, 0, 1, 0, 1, 1},
    {7, 11, 0, 1, 1, 1, 1},
    {10, 17, 1, 2, 1, 1, 1},
    {13, 24, 1, 3, 1, 2, 2},
    {16, 30, 2, 4, 1, 2, 2},
};
// The difficulty measure (see StrokeSolver) aimed at, level by level.
constexpr double TARGETS[DailyGenerator::LEVEL_CNT] = {1.5, 3.5, 6.0, 8.5, 11.0};

}  // namespace

// mSeed is computed from mKinds, so mKinds must be declared before it in the class. The completed
// kinds are used, so choices that complete to the same set share their levels.
DailyGenerator::DailyGenerator(const DailyDate& date, unsigned kinds)
    : mDate(date), mKinds(DailyKinds::complete(kinds)),
      mSeed(mix(mix(static_cast<uint64_t>(date.number())) + mKinds)) {
    mLevels.resize(LEVEL_CNT);
}

// A kind that is switched off gets 0 or false, whatever the table says. One that is on can still
// be absent: the first level has no warp pairs.
LevelRecipe DailyGenerator::recipeFor(int index, unsigned kinds) {
    const LevelSize& size = SIZES[std::clamp(index, 0, LEVEL_CNT - 1)];
    LevelRecipe r;
    r.fineGrid = false;
    r.dots = size.dots;
    r.passes = size.passes;
    r.maxCrossings = size.maxCrossings;
    r.maxDots = size.dots + 4;
    r.maxDoubles = (kinds & DailyKinds::DOUBLE) != 0 ? size.maxDoubles : 0;
    r.oneSideRate = (kinds & DailyKinds::ONE_SIDE) != 0 ? 0.2 : 0.0;
    r.warpPairs = (kinds & DailyKinds::WARP) != 0 ? size.warpPairs : 0;
    r.oneWayWarps = (kinds & DailyKinds::ONE_WAY_WARP) != 0;
    r.greenDots = (kinds & DailyKinds::GREEN) != 0 ? size.greenDots : 0;
    r.backwardDirections = (kinds & DailyKinds::BACKWARD) != 0;
    r.redDots = (kinds & DailyKinds::RED) != 0 ? size.redDots : 0;
    return r;
}

double DailyGenerator::targetFor(int index) { return TARGETS[std::clamp(index, 0, LEVEL_CNT - 1)]; }

std::string DailyGenerator::seasonFileName(const DailyDate& date, unsigned kinds) {
    char buffer[48];
    // Completed here as well, so that equal sets of kinds share one file name.
    std::snprintf(buffer, sizeof buffer, "daily_%08d_k%02x.xml", date.number(), DailyKinds::complete(kinds));
    return buffer;
}

std::string DailyGenerator::seasonName(const DailyDate& date) { return "Today " + date.text(); }

uint64_t DailyGenerator::seedFor(int index, int attempt, int walk) const {
    // Mixing between the additions keeps the numbers apart: in a plain sum, level 1 with attempt 0
    // would get the seed of level 0 with attempt 1.
    return mix(mix(mix(mSeed + static_cast<uint64_t>(index)) + static_cast<uint64_t>(attempt)) +
               static_cast<uint64_t>(walk));
}

// Returns the first walk that passes every test, not the best of them; out stays untouched when
// none does.
bool DailyGenerator::makeCandidate(int index, int attempt, DailyLevel& out) const {
    const LevelRecipe recipe = recipeFor(index, mKinds);
    for (int walk = 0; walk < WALKS_PER_CANDIDATE; ++walk) {
        auto level = std::make_unique<LevelData>();
        FigureWalk figure(recipe, seedFor(index, attempt, walk));
        if (!figure.build(*level)) continue;
        // The stored solution must clear the level through the stroke rules, and the figure read
        // without doubt; then the solver measures it.
        if (!LevelChecker::check(*level).empty()) continue;
        StrokeSolver solver(*level);
        tSolveResult measure = solver.solve(MEASURE_SOLUTION_CAP, MEASURE_POSITION_BUDGET);
        if (measure.startDots == 0 && measure.firstSolution.empty()) continue;
        // A NaN would spoil the gap comparison in step() and the ordering in finish().
        if (!std::isfinite(measure.difficulty)) continue;
        out.level = std::move(level);
        out.measure = std::move(measure);
        return true;
    }
    return false;
}

// Returns true while work remains; false means either finished or failed, which the caller has to
// tell apart.
bool DailyGenerator::step() {
    if (mFinished || hasFailed()) return false;
    DailyLevel candidate;
    if (makeCandidate(mLevel, mAttempt, candidate)) {
        const double gap = std::fabs(candidate.measure.difficulty - targetFor(mLevel));
        // The first candidate is taken regardless, so the gap left over from the previous level
        // does no harm. With a target of 6.0, a 6.4 replaces a 5.5, and a later tie changes
        // nothing.
        if (!mLevels[mLevel].level || gap < mBestGap) {
            mBestGap = gap;
            mLevels[mLevel] = std::move(candidate);
        }
    }
    ++mAttempt;
    // Tries beyond CANDIDATES are not counted, so a level adds at most that many steps to the
    // progress.
    if (mAttempt <= CANDIDATES) ++mStepsDone;
    const bool made = mLevels[mLevel].level != nullptr;
    // A level without a candidate goes on past CANDIDATES, and then the first one found ends it.
    // Only reaching MAX_CANDIDATES with none fails the day.
    if ((mAttempt >= CANDIDATES && made) || mAttempt >= MAX_CANDIDATES) {
        if (!made) {
            mError = "no candidate for level " + std::to_string(mLevel + 1) + " of " + mDate.text();
            return false;
        }
        ++mLevel;
        mAttempt = 0;
        if (mLevel == LEVEL_CNT) {
            finish();
            return false;
        }
    }
    return true;
}

void DailyGenerator::finish() {
    // Easiest first, whatever the candidates came out as; equal measures keep the recipe's order.
    std::stable_sort(mLevels.begin(), mLevels.end(), [](const DailyLevel& a, const DailyLevel& b) {
        return a.measure.difficulty < b.measure.difficulty;
    });
    mFinished = true;
}

std::string DailyGenerator::seasonText() const {
    const tSeason header(2, LEVEL_CNT, false, seasonName(mDate), "vorda", DailyKinds::names(mKinds));
    std::string text = LevelModel::getSeasonStartString(header);
    // Until finish() has run, a level may still be null, so the text then holds only the season's
    // start and end.
    for (size_t i = 0; i < mLevels.size() && mFinished; ++i) {
        text += LevelModel::getLevelDataString(static_cast<int>(i) + 1, *mLevels[i].level, false);
    }
    return text + LevelModel::getSeasonEndString();
}

bool DailyGenerator::generateDay(const DailyDate& date, unsigned kinds, std::vector<DailyLevel>& out,
                                 std::string& error) {
    DailyGenerator generator(date, kinds);
    while (generator.step()) {
    }
    if (generator.hasFailed()) {
        error = generator.error();
        return false;
    }
    // Cleared only after success, so a failed day leaves the caller's levels as they were.
    out.clear();
    for (const DailyLevel& level : generator.levels()) {
        DailyLevel copy;
        // The level is held by a unique_ptr, so the copy needs a LevelData of its own to outlive
        // the generator.
        copy.level = std::make_unique<LevelData>(*level.level);
        copy.measure = level.measure;
        out.push_back(std::move(copy));
    }
    return true;
}
