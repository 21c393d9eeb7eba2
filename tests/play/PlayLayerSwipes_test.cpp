// Every shipped level played as one fast swipe along its stored solution: the finger goes down on
// the first dot and moves along the straight lines from dot centre to dot centre, and the scene
// receives a move event only every D design units of that path (a fast finger, or a late frame),
// then the lift on the last dot. Where the solution warps, the stroke goes on from the partner of
// the warp dot, away from the finger: the finger lifts on the warp dot and goes down again on the
// partner (sliding across would pass over other dots with the stroke waiting elsewhere). Prints the
// table of clears per season and D; every level must clear at every D up to 90 (120 is shown, not
// required: a finger that fast crosses two or three dots between events).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "level/LevelModel.h"

namespace {

constexpr int SEASON_CNT = 3;
constexpr float GAPS[] = {10.0f, 25.0f, 40.0f, 60.0f, 90.0f, 120.0f};
constexpr float LARGEST_REQUIRED_GAP = 90.0f;

class PlayLayerSwipesTest : public PlayFixture {
protected:
    // The points every `gap` units along the polyline, after its first point; the last point is
    // not among them (the lift happens there).
    static std::vector<engine::Vec2> samples(const std::vector<engine::Vec2>& corners, float gap) {
        std::vector<engine::Vec2> out;
        float travelled = 0.0f;  // path length before the current segment
        float next = gap;
        for (size_t i = 1; i < corners.size(); ++i) {
            const engine::Vec2 a = corners[i - 1];
            const engine::Vec2 d = corners[i] - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            while (next < travelled + length) {
                out.push_back(a + d * ((next - travelled) / length));
                next += gap;
            }
            travelled += length;
        }
        return out;
    }

    // The partner a warp dot sends the stroke to (the other end of its warp line), or null.
    static const tDotData* warpPartner(const LevelData& level, const tDotData& dot) {
        if (dot.type != DOT_WARP) return nullptr;
        for (const tLineData* line : level.getLines()) {
            if (line->type != LINE_WARP) continue;
            if (line->dot1 == dot.idx) return level.findDotByIdx(line->dot2);
            if (line->dot2 == dot.idx && line->status == STATUS_BOTH_WAYS) return level.findDotByIdx(line->dot1);
        }
        return nullptr;
    }

    // Plays the open level's solution as swipes (one, unless it warps); true when it cleared.
    static bool swipe(float gap) {
        const LevelData& level = play()->getLevelData();
        std::vector<std::vector<engine::Vec2>> swipes(1);
        const std::vector<int>& solution = level.getSolution();
        for (size_t i = 0; i < solution.size(); ++i) {
            const tDotData* dot = level.findDotByIdx(solution[i]);
            if (dot == nullptr) return false;
            swipes.back().push_back(cell(dot->pos));
            const tDotData* partner = warpPartner(level, *dot);
            if (partner != nullptr && i > 0 && i + 1 < solution.size()) swipes.push_back({cell(partner->pos)});
        }
        for (const auto& corners : swipes) {
            down(corners.front());
            for (const engine::Vec2& p : samples(corners, gap)) move(p);
            up(corners.back());
        }
        return play()->getChildByTag(PlayLayer::TAG_OVERLAY_PICTURE) != nullptr;
    }
};

TEST_F(PlayLayerSwipesTest, EveryShippedLevelClearsAsOneFastSwipeAlongItsSolution) {
    std::string table = "season  levels";
    for (float gap : GAPS) table += "   D=" + std::to_string(static_cast<int>(gap));
    table += "\n";
    std::string failures;
    int requiredMisses = 0;
    for (int season = 1; season <= SEASON_CNT; ++season) {
        const int levelCnt = LevelModel::getLevelCnt(season, false);
        ASSERT_GT(levelCnt, 0) << "season " << season;
        char row[160];
        std::snprintf(row, sizeof row, "%6d  %6d", season, levelCnt);
        table += row;
        for (float gap : GAPS) {
            int clears = 0;
            for (int level = 1; level <= levelCnt; ++level) {
                ASSERT_NE(open(MODE_NORMAL, season, level), nullptr);
                if (swipe(gap)) {
                    ++clears;
                    continue;
                }
                failures += " " + std::to_string(season) + "-" + std::to_string(level) + "@" +
                            std::to_string(static_cast<int>(gap));
                if (gap <= LARGEST_REQUIRED_GAP) ++requiredMisses;
            }
            std::snprintf(row, sizeof row, "  %5d", clears);
            table += row;
        }
        table += "\n";
    }
    std::printf("clears per season and D (design units between move events):\n%s", table.c_str());
    std::printf("not cleared (season-level@D):%s\n", failures.empty() ? " none" : failures.c_str());
    EXPECT_EQ(requiredMisses, 0) << "levels that a swipe with moves up to "
                                 << LARGEST_REQUIRED_GAP << " units apart does not clear";
}

}  // namespace
