#include "rules/StrokeTracer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "rules/StrokeRules.h"

namespace {

using engine::Vec2;

constexpr float NO_FIT = -1.0f;
// Design units of fit that one unit of extra way round a bend costs.
constexpr float DETOUR_WEIGHT = 0.05f;

bool isFinite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Vec2 centreOf(const tDotData& dot) { return LevelGrid::cellPoint(dot.pos); }

// The lines the finger can follow, by dot (warp lines are jumps, not ways), built once a call so
// that the searches look at the lines of one dot rather than at every line of the level.
class FollowedLines {
public:
    struct Way {
        const tLineData* line;
        tDotData* end;
    };

    explicit FollowedLines(const LevelData& level) {
        std::unordered_map<int, tDotData*> byIdx;
        for (const auto& [pos, dot] : level.getDots()) byIdx.emplace(dot->idx, dot);
        for (const tLineData* line : level.getLines()) {
            if (line->type == LINE_WARP) continue;
            const auto a = byIdx.find(line->dot1);
            const auto b = byIdx.find(line->dot2);
            if (a == byIdx.end() || b == byIdx.end() || a->second == b->second) continue;
            mWays[a->second].push_back({line, b->second});
            mWays[b->second].push_back({line, a->second});
        }
    }

    const std::vector<Way>& at(const tDotData& dot) const {
        static const std::vector<Way> none;
        const auto it = mWays.find(&dot);
        return it == mWays.end() ? none : it->second;
    }

private:
    std::unordered_map<const tDotData*, std::vector<Way>> mWays;
};

// How well the finger at `x` fits having turned at `bend`, which it came to along `arrival` from
// `before`: its distance from the nearest other line that leaves the bend (0 when the chord has
// just entered the box of that line's far end). NO_FIT when no such line is within the corridor,
// or when the finger is still as near the line it arrived on (it has not turned yet).
float fitAfterBend(const FollowedLines& lines, const tDotData& before, const tDotData& bend, const tLineData& arrival,
                   const Vec2& x, const tDotData* entered, const tDotData& waiting, float corridor) {
    const Vec2 bendPoint = centreOf(bend);
    float nearest = std::numeric_limits<float>::infinity();
    for (const FollowedLines::Way& way : lines.at(bend)) {
        // A way back to the waiting dot is no turn: the finger would be on a line from that dot.
        if (way.line == &arrival || way.end == &waiting) continue;
        if (way.end == entered) return 0.0f;
        nearest = std::min(nearest, StrokeTracer::distanceToSegment(x, bendPoint, centreOf(*way.end)));
    }
    if (nearest > corridor) return NO_FIT;
    if (nearest >= StrokeTracer::distanceToSegment(x, centreOf(before), bendPoint)) return NO_FIT;
    return nearest;
}

// The dot at the far end of a line from the waiting dot on which the finger turned: it was heading
// to that dot along the line (or sat on the waiting dot) and now runs back along it, or on only a
// little way after a step a third longer, or onto a line that leaves that dot at a sharp angle;
// and a finger that kept its speed had time to enter the dot's box and come back, give or take a
// box's side (fingers change speed). Or the turn came before the last event and the finger has run
// back since.
tDotData* turnOnLineEnd(const FollowedLines& lines, const tDotData& current, const tFingerWay& way, const Vec2& to,
                        float sm) {
    const float half = LevelGrid::HIT_BOX_SIZE * sm * 0.5f;
    const float corridor = StrokeTracer::LINE_CORRIDOR * sm;
    const Vec2 start = centreOf(current);
    // A finger still in the waiting dot's box may be heading anywhere from it: its way is taken
    // from the dot's centre, with what is left of its travel once there.
    const bool onWaitingDot = LevelGrid::hitBoxContains(current.pos, way.from, sm);
    const Vec2 from = onWaitingDot ? start : way.from;
    const Vec2 heading = way.from - way.before;
    const Vec2 chord = to - from;
    const float spent = (from - way.from).length();
    const float travel = std::max(way.previousLength - spent, chord.length());
    if (heading.length() <= 0.0f && !onWaitingDot) return nullptr;
    // A finger that is on the waiting dot still (or again) shows no turn elsewhere.
    if (onWaitingDot && LevelGrid::hitBoxContains(current.pos, to, sm)) return nullptr;
    for (const FollowedLines::Way& along : lines.at(current)) {
        tDotData* end = along.end;
        if (StrokeRules::isUsedUp(*along.line)) continue;
        if (LevelGrid::hitBoxContains(end->pos, way.from, sm)) continue;
        const Vec2 endPoint = centreOf(*end);
        if (StrokeTracer::distanceToSegment(from, start, endPoint) > corridor) continue;
        const Vec2 towards = (endPoint - start).normalized();
        const float headingAlong = heading.x * towards.x + heading.y * towards.y;
        if (!onWaitingDot && headingAlong < 0.7f * heading.length()) continue;
        const float chordAlong = chord.x * towards.x + chord.y * towards.y;
        // The turn came before the last event: the finger has run back since, and at the speed it
        // has now it had time to go from where it was before to the dot's box and back to `from`
        // (the first move of a touch tells no speed of its own, so its turns show only here).
        const float nowSpeed = std::max(way.previousLength, (way.to - way.from).length());
        const float neededBefore =
            (endPoint - way.before).length() + (endPoint - way.from).length() - 2.0f * half;
        if (!onWaitingDot && chordAlong < 0.0f && neededBefore <= nowSpeed + 2.0f * half) return end;
        // Still near the line: back along it, or onto a line that leaves the far end at a sharp
        // angle (too near the line it came on for a bend to be found). Only a chord that runs back
        // (or on only a little way after a step twice as long) can be a turn on the same line.
        if (StrokeTracer::distanceToSegment(to, start, endPoint) > corridor) continue;
        const bool onward = fitAfterBend(lines, current, *end, *along.line, to, nullptr, current, corridor) != NO_FIT;
        if (!onward && chordAlong > 0.0f && chord.length() > 0.75f * travel) continue;
        const float needed = (endPoint - from).length() + (endPoint - to).length() - 2.0f * half;
        if (needed <= travel + 2.0f * half) return end;
    }
    return nullptr;
}

}  // namespace

float StrokeTracer::distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float lengthSq = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    if (lengthSq > 0.0f) t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSq, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

float StrokeTracer::entryIntoBox(const Vec2& a, const Vec2& b, const Vec2& centre, float side) {
    const float half = side * 0.5f;
    float enter = 0.0f;
    float leave = 1.0f;
    const float starts[2] = {a.x, a.y};
    const float deltas[2] = {b.x - a.x, b.y - a.y};
    const float lows[2] = {centre.x - half, centre.y - half};
    const float highs[2] = {centre.x + half, centre.y + half};
    for (int axis = 0; axis < 2; ++axis) {
        const float start = starts[axis];
        const float delta = deltas[axis];
        if (delta == 0.0f) {
            if (!(lows[axis] < start && start < highs[axis])) return -1.0f;
            continue;
        }
        float t0 = (lows[axis] - start) / delta;
        float t1 = (highs[axis] - start) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // Open box: the segment must have points strictly inside, not only touch an edge.
    return enter < leave ? enter : -1.0f;
}

tTraceStop StrokeTracer::nextStop(const LevelData& level, const tDotData* current, const tFingerWay& way, float sm) {
    const Vec2& from = way.from;
    const Vec2& to = way.to;
    if (current == nullptr || !isFinite(way.before) || !isFinite(from) || !isFinite(to)) return {};
    if (!std::isfinite(way.previousLength)) return {};
    const float side = LevelGrid::HIT_BOX_SIZE * sm;
    const float corridor = LINE_CORRIDOR * sm;

    // The first box the chord enters (any dot: there the finger is known to have been) and the
    // first box of a dot the stroke can go to. Boxes that hold `from` are where the finger was.
    const tDotData* entered = nullptr;
    float enteredAt = 2.0f;
    tDotData* reachable = nullptr;
    float reachableAt = 2.0f;
    for (const auto& [pos, dot] : level.getDots()) {
        if (LevelGrid::hitBoxContains(pos, from, sm)) continue;
        const float t = entryIntoBox(from, to, centreOf(*dot), side);
        if (t < 0.0f) continue;
        if (t < enteredAt) {
            entered = dot;
            enteredAt = t;
        }
        if (t < reachableAt && StrokeRules::isReachable(level, current, dot)) {
            reachable = dot;
            reachableAt = t;
        }
    }
    const Vec2 x = entered != nullptr ? from + (to - from) * enteredAt : to;
    // A finger still in the waiting dot's box is on that dot: it is on every line from there.
    const Vec2 start = centreOf(*current);
    const Vec2 on = LevelGrid::hitBoxContains(current->pos, from, sm) ? start : from;

    const FollowedLines lines(level);
    // How well the chord fits running along a line from the waiting dot: the farther of its ends
    // from that line, for the best such line (infinite when none holds both ends).
    float alongFit = std::numeric_limits<float>::infinity();
    for (const FollowedLines::Way& along : lines.at(*current)) {
        const Vec2 endPoint = centreOf(*along.end);
        const float fit = std::max(distanceToSegment(on, start, endPoint), distanceToSegment(x, start, endPoint));
        if (fit <= corridor) alongFit = std::min(alongFit, fit);
    }

    // The bend that fits best: on the line to it when the last event came, and on a line from it
    // (or from one dot further) now. Fits of one bend are preferred to fits of two.
    tDotData* bend = nullptr;
    float bendDistance = 0.0f;
    float bendScore = std::numeric_limits<float>::infinity();
    float bendFit = bendScore;
    int bendDepth = 3;
    for (const FollowedLines::Way& firstWay : lines.at(*current)) {
        const tLineData* first = firstWay.line;
        tDotData* next = firstWay.end;
        if (next == entered || StrokeRules::isUsedUp(*first)) continue;
        if (LevelGrid::hitBoxContains(next->pos, from, sm)) continue;
        const float distance = distanceToSegment(on, start, centreOf(*next));
        if (distance > corridor) continue;
        // The fit, and a little for the way round the bend being longer than the chord: of two
        // bends that fit as well, the finger more likely took the shorter way.
        const auto consider = [&](float fit, int depth, float way) {
            if (fit == NO_FIT) return;
            const float score = distance + fit + DETOUR_WEIGHT * (way - (x - from).length());
            if (depth < bendDepth || (depth == bendDepth && score < bendScore)) {
                bend = next;
                bendDistance = distance;
                bendScore = score;
                bendFit = distance + fit;
                bendDepth = depth;
            }
        };
        const Vec2 nextPoint = centreOf(*next);
        const float toNext = (nextPoint - from).length();
        const float fit = fitAfterBend(lines, *current, *next, *first, x, entered, *current, corridor);
        consider(fit, 1, toNext + (x - nextPoint).length());
        if (fit != NO_FIT || bendDepth == 1) continue;
        for (const FollowedLines::Way& secondWay : lines.at(*next)) {
            const tDotData* further = secondWay.end;
            if (secondWay.line == first || further == current || further == entered) continue;
            const Vec2 furtherPoint = centreOf(*further);
            consider(fitAfterBend(lines, *next, *further, *secondWay.line, x, entered, *current, corridor), 2,
                     toNext + (furtherPoint - nextPoint).length() + (x - furtherPoint).length());
        }
    }

    // A bend must fit better than the finger simply following a line from the waiting dot.
    if (bend != nullptr && bendFit >= alongFit) bend = nullptr;
    if (bend == nullptr && reachable == nullptr) bend = turnOnLineEnd(lines, *current, way, x, sm);

    tDotData* stop = reachable;
    if (bend != nullptr &&
        (reachable == nullptr || bendDistance < distanceToSegment(on, start, centreOf(*reachable))))
        stop = bend;
    if (stop == nullptr) return {};
    return {stop, centreOf(*stop)};
}
