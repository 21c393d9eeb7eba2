/*
 * Builds a season from its plan in three steps. Given tables are converted, checked and measured
 * first; then several candidates for each remaining level are built on threads, and the one
 * nearest the target difficulty takes the level's slot; last, the levels are sorted within their
 * stretches. Choosing and sorting wait until the threads have joined and follow task order, so
 * thread timing does not decide the result.
 */
#include "SeasonGenerator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>

#include "level/FigureWalk.h"
#include "SeasonPlan.h"
#include "rules/LevelChecker.h"
#include "level/LevelModel.h"

namespace {

// Threads that build candidates; the machine is shared, so not every core.
constexpr unsigned MAX_THREADS = 6;
// Walks tried per candidate before the candidate is given up.
constexpr int WALKS_PER_CANDIDATE = 40;

// One SplitMix64 step, relying on unsigned wraparound. Changing a constant changes the seed of
// every candidate, and so the generated seasons.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

using LineKey = std::tuple<int, int, int, int>;

// Sorting makes the order of lines irrelevant, but dot1 and dot2 stay as stored: the same line
// with its ends swapped counts as different.
std::vector<LineKey> lineKeys(const LevelData& level) {
    std::vector<LineKey> keys;
    for (const tLineData* line : level.getLines()) keys.emplace_back(line->type, line->dot1, line->dot2, line->status);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Whether two levels hold the same dots (index, type, cell), the same lines in any order, and
// the same solution.
bool sameLevel(const LevelData& a, const LevelData& b) {
    if (a.getDots().size() != b.getDots().size() || a.getSolution() != b.getSolution()) return false;
    for (const auto& [pos, dot] : a.getDots()) {
        const tDotData* other = b.findDotByPos(pos);
        if (other == nullptr || other->idx != dot->idx || other->type != dot->type) return false;
    }
    return lineKeys(a) == lineKeys(b);
}

// The level a table converts to, through the model's own conversion.
bool convertTable(const LevelTable& table, LevelData& out) {
    // The helper gets copies, so the caller's table stays as it was; `out` is filled only when the
    // model accepts the table.
    LevelModel model;
    std::vector<int> positions = table.positions, connections = table.connections, solution = table.solution;
    model.loadLevelHelper(positions, connections, solution);
    if (model.isLastLoadRejected()) return false;
    model.convertToLevelData(out);
    return true;
}

}  // namespace

// Mixing after each number keeps their roles apart: with plain addition, level 1 attempt 2 and
// level 2 attempt 1 would share a seed.
uint64_t SeasonGenerator::seedFor(int season, int level, int attempt) const {
    return mix(mix(mix(mSeed + static_cast<uint64_t>(season)) + static_cast<uint64_t>(level)) +
               static_cast<uint64_t>(attempt));
}

tSolveResult SeasonGenerator::measure(const LevelData& level) {
    StrokeSolver solver(level);
    return solver.solve(MEASURE_SOLUTION_CAP, MEASURE_POSITION_BUDGET);
}

bool SeasonGenerator::makeCandidate(int season, int level, int attempt, const PlannedLevel& plan,
                                    GeneratedLevel& out) {
    for (int walk = 0; walk < WALKS_PER_CANDIDATE; ++walk) {
        LevelData built;
        // Attempt 2, walk 5 gives 2005. WALKS_PER_CANDIDATE must not exceed 1000, or the walks of
        // one attempt would reuse seeds of the next.
        FigureWalk figure(plan.recipe, seedFor(season, level, attempt * 1000 + walk));
        if (!figure.build(built)) continue;
        auto kept = std::make_unique<LevelData>();
        if (!plan.recipe.fineGrid) {
            // The shipped level is what the table converts to; it must say exactly what was built.
            if (!LevelTable::fromLevel(built, out.table, nullptr)) continue;
            if (!convertTable(out.table, *kept) || !sameLevel(built, *kept)) continue;
            out.hasTable = true;
        } else {
            *kept = built;
            out.hasTable = false;
        }
        if (!LevelChecker::check(*kept).empty()) continue;
        out.measure = measure(*kept);
        // Either a start dot or a found solution is enough to keep the level; with neither, the
        // next walk is tried.
        if (out.measure.startDots == 0 && out.measure.firstSolution.empty()) continue;
        // A NaN would break the ordering the later sort needs, and neither it nor infinity could
        // win the comparison of gaps.
        if (!std::isfinite(out.measure.difficulty)) continue;
        out.level = std::move(kept);
        return true;
    }
    return false;
}

bool SeasonGenerator::generate(int season, std::vector<GeneratedLevel>& out, std::string& error, int levelCnt) {
    std::vector<PlannedLevel> plan = SeasonPlan::forSeason(season);
    // A cut inside a stretch changes what is sorted together: with 50 levels of season 1, levels
    // 42 to 50 are sorted without 51 to 60. A negative count keeps the whole plan.
    if (levelCnt >= 0 && static_cast<size_t>(levelCnt) < plan.size()) plan.resize(static_cast<size_t>(levelCnt));
    if (plan.empty()) {
        error = "there is no plan for season " + std::to_string(season);
        return false;
    }
    out.clear();
    out.resize(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        if (!plan[i].fixed) continue;
        GeneratedLevel& slot = out[i];
        slot.hasTable = true;
        slot.table = plan[i].table;
        slot.level = std::make_unique<LevelData>();
        if (!convertTable(slot.table, *slot.level)) {
            error = "the given table of level " + std::to_string(level) + " is refused";
            return false;
        }
        const std::vector<std::string> problems = LevelChecker::check(*slot.level);
        if (!problems.empty()) {
            error = "the given table of level " + std::to_string(level) + " fails: " + problems.front();
            return false;
        }
        slot.measure = measure(*slot.level);
    }

    // Every candidate of every level is independent of the others (its seed depends only on the
    // season, the level and the attempt), so they are built on several threads and the result is
    // the same as one thread would give.
    std::vector<std::pair<size_t, int>> tasks;
    // Season 1 has two given levels, so its other 148 make 1184 tasks at 8 attempts each.
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].fixed) continue;
        for (int attempt = 0; attempt < CANDIDATES; ++attempt) tasks.emplace_back(i, attempt);
    }
    std::vector<GeneratedLevel> candidates(tasks.size());
    // Chars rather than bools, because vector<bool> packs neighbours into shared bytes and threads
    // writing them would race.
    std::vector<char> made(tasks.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&]() {
        // The atomic counter hands out each index once, and a task writes only its own slots, so
        // no lock is needed.
        for (size_t t = next++; t < tasks.size(); t = next++) {
            const auto [i, attempt] = tasks[t];
            made[t] = makeCandidate(season, static_cast<int>(i) + 1, attempt, plan[i], candidates[t]) ? 1 : 0;
        }
    };
    // hardware_concurrency() may return 0, which the clamp raises to 1. The calling thread works
    // too, so the pool starts one fewer.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
    std::vector<std::thread> pool;
    for (unsigned n = 1; n < threads; ++n) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();

    std::vector<double> bestGap(plan.size(), INFINITY);
    for (size_t t = 0; t < tasks.size(); ++t) {
        const size_t i = tasks[t].first;
        if (made[t] == 0) continue;
        const double gap = std::fabs(candidates[t].measure.difficulty - plan[i].target);
        // Strictly less, so the earlier attempt wins a tie: for target 4, difficulty 3.5 from
        // attempt 0 stays when attempt 1 gives 4.5.
        if (gap < bestGap[i]) {
            bestGap[i] = gap;
            out[i] = std::move(candidates[t]);
        }
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        if (!out[i].level) {
            error = "no candidate for level " + std::to_string(i + 1) + " of season " + std::to_string(season);
            return false;
        }
        // Logged before the sort, so the number is the planned place and a level may still move
        // within its stretch.
        if (mLog != nullptr) {
            *mLog << "season " << season << " level " << i + 1 << ": target " << plan[i].target << ", difficulty "
                  << out[i].measure.difficulty << ", dots " << out[i].level->getDots().size() << ", passes "
                  << out[i].level->getEdgeCnt() << "\n";
        }
    }

    // Within each stretch, the generated levels go in order of difficulty; the given ones stay.
    size_t begin = 0;
    // A stretch is a run of neighbours with the same number. In season 1 level 41 is alone in its
    // stretch and stays put, while 42 to 60 are sorted among themselves.
    while (begin < plan.size()) {
        size_t end = begin;
        while (end < plan.size() && plan[end].stretch == plan[begin].stretch) ++end;
        std::vector<size_t> movable;
        for (size_t i = begin; i < end; ++i) {
            if (!plan[i].fixed) movable.push_back(i);
        }
        std::vector<GeneratedLevel> sorted;
        // Moving empties these slots until the loop below refills them, the k-th easiest going to
        // the k-th movable place. The stable sort keeps plan order for equal difficulties.
        for (size_t i : movable) sorted.push_back(std::move(out[i]));
        std::stable_sort(sorted.begin(), sorted.end(), [](const GeneratedLevel& a, const GeneratedLevel& b) {
            return a.measure.difficulty < b.measure.difficulty;
        });
        for (size_t k = 0; k < movable.size(); ++k) out[movable[k]] = std::move(sorted[k]);
        begin = end;
    }
    return true;
}
