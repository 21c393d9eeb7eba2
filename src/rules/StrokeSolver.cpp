#include "rules/StrokeSolver.h"

#include <algorithm>
#include <cmath>

#include "level/LinePasses.h"
#include "util/PortableMath.h"

namespace {

uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

uint64_t saturatingAdd(uint64_t a, uint64_t b, uint64_t cap) {
    return (a >= cap || b >= cap - a) ? cap : a + b;
}

// Complete strokes sampled to estimate the chance (when the exact reckoning is too large) and the
// wrong turns along a stroke.
constexpr int SAMPLED_STROKES = 64;
// Positions one question "can this still be completed?" may visit before it counts as unknown,
// and all such questions of one solve together; an unknown answer counts as "yes".
constexpr uint64_t VERDICT_BUDGET = 2000;
constexpr uint64_t TOTAL_VERDICT_BUDGET = 120000;

}  // namespace

StrokeSolver::StrokeSolver(const LevelData& level) : mLevel(level), mState(mLevel) {
    for (const auto& [pos, dot] : mLevel.getDots()) {
        mSlotOfIdx.emplace(dot->idx, mDots.size());
        mDots.push_back(dot);
    }
    mNeighbours.resize(mDots.size());
    for (const tLineData* line : mLevel.getLines()) {
        const auto a = mSlotOfIdx.find(line->dot1), b = mSlotOfIdx.find(line->dot2);
        mLineSlot1.push_back(a == mSlotOfIdx.end() ? -1 : static_cast<int>(a->second));
        mLineSlot2.push_back(b == mSlotOfIdx.end() ? -1 : static_cast<int>(b->second));
        // Warp lines are never drawn; every other line may be, in some state.
        if (line->type == LINE_WARP || mLineSlot1.back() < 0 || mLineSlot2.back() < 0 ||
            mLineSlot1.back() == mLineSlot2.back()) {
            continue;
        }
        mNeighbours[a->second].push_back(mDots[b->second]);
        mNeighbours[b->second].push_back(mDots[a->second]);
    }
    const size_t n = mDots.size();
    mDegree.resize(n);
    mUncertain.resize(n);
    mReached.resize(n);
    mLinks.resize(n);
}

StrokeSolver::tPositionKey StrokeSolver::positionKey() const {
    const uint64_t current = static_cast<uint64_t>(static_cast<uint32_t>(mState.current()->idx));
    uint64_t a = mix(current + 0x1234567ULL);
    uint64_t b = mix(current ^ 0xfeedfacecafeULL);
    uint64_t i = 0;
    for (const tLineData* line : mLevel.getLines()) {
        const uint64_t value = (static_cast<uint64_t>(static_cast<uint32_t>(line->drawCnt)) << 32) ^
                               static_cast<uint64_t>(static_cast<uint32_t>(line->status)) ^ (++i << 48);
        a = mix(a ^ value);
        b = mix(b + value * 0x2545f4914f6cdd1dULL);
    }
    return {a, b};
}

bool StrokeSolver::isDeadEnd() {
    // Two tests that only ever overestimate what the stroke can still do, so a position they
    // refuse is certainly a dead end:
    // - every line still to draw must be joined to the current dot through lines the stroke might
    //   still use (those still to draw, closed lines a swap could open, warp lines);
    // - a stroke passes through a dot as often as it arrives, so among the plain dots (not warp
    //   dots, not at an O/X pair still undecided) at most one besides the current dot may have an
    //   odd number of passes left: the one where the stroke ends.
    const size_t n = mDots.size();
    std::fill(mDegree.begin(), mDegree.end(), 0);
    std::fill(mUncertain.begin(), mUncertain.end(), 0);
    std::fill(mReached.begin(), mReached.end(), 0);
    for (auto& links : mLinks) links.clear();
    mOnlyPlainLeft = true;
    const auto& lines = mLevel.getLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int s1 = mLineSlot1[i], s2 = mLineSlot2[i];
        if (s1 < 0 || s2 < 0) continue;
        const tLineData& line = *lines[i];
        // An undrawn O/X pair may still swap, so its ends count as uncertain rather than by passes.
        int passesLeft = 0;
        bool link = false;
        switch (line.type) {
            case LINE_WARP: link = true; break;
            case LINE_OX:
                if (line.drawCnt == 0) {
                    link = true;
                    mUncertain[s1] = mUncertain[s2] = 1;
                    mOnlyPlainLeft = false;
                }
                break;
            default: passesLeft = LinePasses::left(line); break;
        }
        if (passesLeft > 0 && !((line.type == LINE_NORMAL || line.type == LINE_DOUBLE) &&
                                line.status == STATUS_BOTH_WAYS)) {
            mOnlyPlainLeft = false;
        }
        if (passesLeft > 0) {
            link = true;
            mDegree[s1] += passesLeft;
            mDegree[s2] += passesLeft;
        }
        if (link) {
            mLinks[s1].push_back(s2);
            mLinks[s2].push_back(s1);
        }
    }
    const int current = static_cast<int>(mSlotOfIdx.at(mState.current()->idx));
    for (size_t s = 0; s < n; ++s) {
        if (mDots[s]->type != DOT_WARP) continue;
        mUncertain[s] = 1;
        if (mDegree[s] > 0 || static_cast<int>(s) == current) mOnlyPlainLeft = false;
    }
    mQueue.assign(1, current);
    mReached[current] = 1;
    for (size_t head = 0; head < mQueue.size(); ++head) {
        for (int next : mLinks[mQueue[head]]) {
            if (mReached[next] == 0) {
                mReached[next] = 1;
                mQueue.push_back(next);
            }
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (LinePasses::left(*lines[i]) == 0) continue;
        if (mLineSlot1[i] < 0 || mLineSlot2[i] < 0 || mReached[mLineSlot1[i]] == 0) return true;
    }
    int oddEnds = 0;
    for (size_t s = 0; s < n; ++s) {
        if (static_cast<int>(s) == current || mUncertain[s] != 0 || mDegree[s] % 2 == 0) continue;
        if (++oddEnds >= 2) return true;
    }
    return false;
}

void StrokeSolver::rewind() {
    while (mState.undo()) {
    }
}

uint64_t StrokeSolver::countFrom(uint64_t cap) {
    if (++mVisited > mBudget) {
        mOutOfBudget = true;
        return 0;
    }
    uint64_t total = 0;
    const size_t slot = mSlotOfIdx.at(mState.current()->idx);
    for (tDotData* target : mNeighbours[slot]) {
        const tStrokeStep step = mState.moveTo(target);
        if (step.outcome != STEP_ACCEPTED) continue;
        if (step.completed) {
            if (mSolution.empty()) mSolution = mState.path();
            ++total;
        } else if (!isDeadEnd()) {
            total += countFrom(cap - total);
        }
        mState.undo();
        if (total >= cap || mOutOfBudget) break;
    }
    return total;
}

StrokeSolver::tChance StrokeSolver::exactChance() {
    const tPositionKey key = positionKey();
    if (auto it = mChances.find(key); it != mChances.end()) return it->second;
    if (mChances.size() >= mBudget) {
        mOutOfBudget = true;
        return {};
    }
    int moves = 0;
    double sum = 0.0;
    bool live = false;
    const size_t slot = mSlotOfIdx.at(mState.current()->idx);
    for (tDotData* target : mNeighbours[slot]) {
        const tStrokeStep step = mState.moveTo(target);
        if (step.outcome != STEP_ACCEPTED) continue;
        tChance child;
        if (step.completed) {
            child = {1.0, true};
        } else if (!isDeadEnd()) {
            child = exactChance();
        }
        mState.undo();
        if (mOutOfBudget) return {};
        ++moves;
        sum += child.chance;
        live = live || child.live;
    }
    const tChance result{moves > 0 ? sum / moves : 0.0, live};
    mChances.emplace(key, result);
    return result;
}

StrokeSolver::Verdict StrokeSolver::canComplete() {
    const tPositionKey key = positionKey();
    if (auto it = mVerdicts.find(key); it != mVerdicts.end()) return it->second;
    if (mVisited == 0 || mVerdictBudget == 0) return VERDICT_UNKNOWN;
    --mVisited;
    --mVerdictBudget;
    bool unknown = false;
    const size_t slot = mSlotOfIdx.at(mState.current()->idx);
    for (tDotData* target : mNeighbours[slot]) {
        const tStrokeStep step = mState.moveTo(target);
        if (step.outcome != STEP_ACCEPTED) continue;
        Verdict verdict = VERDICT_DEAD;
        if (step.completed) {
            verdict = VERDICT_LIVE;
        } else if (!isDeadEnd()) {
            verdict = canComplete();
        }
        mState.undo();
        if (verdict == VERDICT_LIVE) {
            mVerdicts[key] = VERDICT_LIVE;
            return VERDICT_LIVE;
        }
        unknown = unknown || verdict == VERDICT_UNKNOWN;
    }
    // An unknown answer is remembered too, so that a hard position is not searched again.
    mVerdicts[key] = unknown ? VERDICT_UNKNOWN : VERDICT_DEAD;
    return unknown ? VERDICT_UNKNOWN : VERDICT_DEAD;
}

double StrokeSolver::sampledChance(int strokes, double& deadEndMoves) {
    // Importance sampling: each sampled stroke takes only moves that can still be completed, and
    // carries the chance that a random player would have taken the same kind of move, so the mean
    // weight is the random player's chance of success.
    auto verdictHere = [&]() {
        if (mState.isComplete()) return VERDICT_LIVE;
        if (isDeadEnd()) return VERDICT_DEAD;
        // With only plain lines left, the two tests are exactly Euler's condition for a stroke.
        if (mOnlyPlainLeft) return VERDICT_LIVE;
        mVisited = VERDICT_BUDGET;
        return canComplete();
    };
    std::vector<tDotData*> starts;
    for (tDotData* dot : mDots) {
        mState.begin(dot);
        if (verdictHere() != VERDICT_DEAD) starts.push_back(dot);
        rewind();
    }
    deadEndMoves = 0.0;
    if (starts.empty()) return 0.0;
    double weightSum = 0.0, trapSum = 0.0;
    std::vector<tDotData*> good;
    for (int n = 0; n < strokes; ++n) {
        double weight = static_cast<double>(starts.size()) / static_cast<double>(mDots.size());
        mState.begin(starts[mRandom() % starts.size()]);
        while (!mState.isComplete()) {
            int allowed = 0;
            good.clear();
            const size_t slot = mSlotOfIdx.at(mState.current()->idx);
            for (tDotData* target : mNeighbours[slot]) {
                if (mState.moveTo(target).outcome != STEP_ACCEPTED) continue;
                ++allowed;
                if (verdictHere() != VERDICT_DEAD) good.push_back(target);
                mState.undo();
            }
            if (good.empty()) {
                weight = 0.0;
                break;
            }
            weight *= static_cast<double>(good.size()) / allowed;
            trapSum += allowed - static_cast<double>(good.size());
            mState.moveTo(good[mRandom() % good.size()]);
        }
        weightSum += weight;
        rewind();
    }
    deadEndMoves = trapSum / strokes;
    return weightSum / strokes;
}

tSolveResult StrokeSolver::solve(uint64_t solutionCap, uint64_t positionBudget) {
    tSolveResult result;
    const uint64_t cap = std::max<uint64_t>(solutionCap, 1);
    mSolution.clear();
    mVerdicts.clear();
    mVerdictBudget = TOTAL_VERDICT_BUDGET;
    mRandom.seed(0x5eedULL);
    if (mDots.empty()) {
        result.difficulty = INFINITY;
        return result;
    }

    // Every complete stroke from every start dot, up to the cap for each start.
    const uint64_t perStart = std::max<uint64_t>(positionBudget / mDots.size(), 20000);
    for (tDotData* start : mDots) {
        mState.begin(start);
        mVisited = 0;
        mBudget = perStart;
        mOutOfBudget = false;
        uint64_t count = 0;
        if (mState.isComplete()) {
            if (mSolution.empty()) mSolution = mState.path();
            count = 1;
        } else if (!isDeadEnd()) {
            count = countFrom(cap);
        }
        rewind();
        result.positions += mVisited;
        result.capped = result.capped || mOutOfBudget || count >= cap;
        result.solutions = saturatingAdd(result.solutions, count, UINT64_MAX);
        if (count > 0) ++result.startDots;
    }

    // The random player's chance, reckoned exactly over every position while they fit the budget.
    mChances.clear();
    mBudget = positionBudget;
    mOutOfBudget = false;
    double chanceSum = 0.0;
    for (tDotData* start : mDots) {
        mState.begin(start);
        if (mState.isComplete()) {
            chanceSum += 1.0;
        } else if (!isDeadEnd()) {
            chanceSum += exactChance().chance;
        }
        rewind();
        if (mOutOfBudget) break;
    }
    result.positions += mChances.size();
    mChances.clear();

    double sampled = sampledChance(SAMPLED_STROKES, result.deadEndMoves);
    result.exactChance = !mOutOfBudget;
    result.successChance = result.exactChance ? chanceSum / static_cast<double>(mDots.size()) : sampled;
    result.difficulty = result.successChance > 0.0 ? -PortableMath::log2(result.successChance) : INFINITY;
    result.firstSolution = mSolution;
    mVerdicts.clear();
    return result;
}

void StrokeSolver::beginSearch(uint64_t positionBudget) {
    rewind();
    mSearchPath.clear();
    mDeadPositions.clear();
    mSearchNextStart = 0;
    mSearchStartVisited = 0;
    mSearchCutShort = false;
    mSearchBudget = positionBudget;
    mFoundStroke.clear();
    mSearchState = SEARCH_RUNNING;
}

StrokeSolver::SearchState StrokeSolver::searchSome(uint64_t moves) {
    uint64_t tried = 0;
    while (mSearchState == SEARCH_RUNNING) {
        if (mSearchPath.empty()) {
            // Every stroke from the previous start dot is done: the next start.
            if (mSearchNextStart >= mDots.size()) {
                mSearchState = mSearchCutShort ? SEARCH_GAVE_UP : SEARCH_NONE;
                break;
            }
            tDotData* start = mDots[mSearchNextStart++];
            // Each start dot gets its share of the budget, so that one start with a vast tree of
            // dead ends cannot starve the others.
            mSearchStartVisited = 0;
            mDeadPositions.clear();
            mState.begin(start);
            if (mState.isComplete()) {
                mFoundStroke = mState.path();
                mSearchState = SEARCH_FOUND;
            } else if (!isDeadEnd()) {
                mSearchPath.push_back({mSlotOfIdx.at(start->idx), 0, positionKey()});
                continue;
            }
            rewind();
            continue;
        }
        if (tried >= moves) break;
        tSearchFrame& frame = mSearchPath.back();
        const std::vector<tDotData*>& neighbours = mNeighbours[frame.slot];
        if (frame.next >= neighbours.size()) {
            // Every move from here is tried: one step back (from the start dot: no stroke).
            mDeadPositions.insert(frame.key);
            mSearchPath.pop_back();
            mState.undo();
            continue;
        }
        tDotData* target = neighbours[frame.next++];
        ++tried;
        const tStrokeStep step = mState.moveTo(target);
        if (step.outcome != STEP_ACCEPTED) continue;
        if (step.completed) {
            mFoundStroke = mState.path();
            mSearchState = SEARCH_FOUND;
        } else if (++mSearchStartVisited > mSearchBudget / std::max<size_t>(mDots.size(), 1)) {
            // This start's share is spent: on to the next start.
            mSearchCutShort = true;
            mSearchPath.clear();
            rewind();
            continue;
        } else if (const tPositionKey key = positionKey(); isDeadEnd() || mDeadPositions.count(key) != 0) {
            mState.undo();
            continue;
        } else {
            mSearchPath.push_back({mSlotOfIdx.at(mState.current()->idx), 0, key});
            continue;
        }
        mSearchPath.clear();
        mDeadPositions.clear();
        rewind();
    }
    return mSearchState;
}
