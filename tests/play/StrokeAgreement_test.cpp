// The play scene and the stroke state agree: random strokes over every shipped level, played by
// touch through the scene and step by step on a StrokeState of its own copy of the level, leave
// the same path, the same waiting dot, the same line passes and states, and the same clear.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "level/LevelModel.h"
#include "rules/StrokeState.h"

namespace {

class StrokeAgreementTest : public PlayFixture {
protected:
    // Touches go to the layer as they are (not through the dispatcher), each exactly on its dot
    // with no way behind it (a touch of its own), so the dots a finger would pass in between play
    // no part.
    static engine::Touch touchAt(const tDotData& dot) {
        static int nextId = 1;
        engine::Touch touch;
        touch.id = nextId++;
        touch.location = cell(dot.pos);
        touch.previousLocation = touch.location;
        return touch;
    }

    static std::string lineStates(const LevelData& level) {
        std::string states;
        for (const tLineData* line : level.getLines())
            states += std::to_string(line->drawCnt) + "/" + std::to_string(line->status) + " ";
        return states;
    }

    // The dot a random finger goes to next: mostly one joined to where the stroke waits, now and
    // then any dot (a move that goes nowhere, or one the rules refuse).
    static tDotData* pickTarget(const LevelData& level, const tDotData* current, std::mt19937& random) {
        std::vector<tDotData*> joined, all;
        for (const auto& [pos, dot] : level.getDots()) {
            all.push_back(dot);
            if (current != nullptr && level.findLineByDotIdx(current->idx, dot->idx) != nullptr) joined.push_back(dot);
        }
        const bool anyDot = joined.empty() || std::uniform_int_distribution<int>(0, 4)(random) == 0;
        const std::vector<tDotData*>& from = anyDot ? all : joined;
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    }
};

TEST_F(StrokeAgreementTest, RandomStrokesOnEveryShippedLevelGiveTheSameResultInTheSceneAndTheState) {
    std::mt19937 random(20261224);
    int clears = 0;
    for (int season = 1; season <= 3; ++season) {
        const int count = LevelModel::getLevelCnt(season, false);
        ASSERT_GT(count, 0) << "season " << season;
        for (int number = 1; number <= count; ++number) {
            SCOPED_TRACE("season " + std::to_string(season) + " level " + std::to_string(number));
            LevelData copy;
            ASSERT_TRUE(LevelModel::loadLevelData(season, number, false, copy));
            PlayLayer* layer = open(MODE_NORMAL, season, number);
            ASSERT_NE(layer, nullptr);
            const LevelData& shown = layer->getLevelData();
            StrokeState state(copy);

            tDotData* first = pickTarget(copy, nullptr, random);
            state.begin(first);
            layer->onTouchBegan(touchAt(*shown.findDotByPos(first->pos)));
            const int moves = 2 * copy.getEdgeCnt() + 2;
            for (int m = 0; m < moves && !state.isComplete(); ++m) {
                tDotData* target = pickTarget(copy, state.current(), random);
                state.moveTo(target);
                layer->onTouchMoved(touchAt(*shown.findDotByPos(target->pos)));
                ASSERT_EQ(layer->getUserSolvs(), state.path()) << "move " << m;
                ASSERT_EQ(lineStates(shown), lineStates(copy)) << "move " << m;
                if (!state.isComplete()) {
                    ASSERT_NE(layer->getCurrDot(), nullptr);
                    ASSERT_EQ(layer->getCurrDot()->idx, state.current()->idx) << "move " << m;
                }
            }
            EXPECT_EQ(layer->isLevelEnded(), state.isComplete());
            clears += state.isComplete() ? 1 : 0;
        }
    }
    EXPECT_GT(clears, 0);  // the random walks do reach clears, so the end is compared too
}

}  // namespace
