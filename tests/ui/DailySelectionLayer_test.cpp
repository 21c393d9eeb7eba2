#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "SelectionFixture.h"
#include "app/SceneNames.h"
#include "app/SceneTable.h"
#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "daily/DailyDate.h"
#include "daily/DailyKinds.h"
#include "daily/DailyProgress.h"
#include "daily/DailySeasonFile.h"
#include "level/LevelData.h"
#include "level/LevelModel.h"
#include "play/PlayLayer.h"
#include "ui/DailySelectionLayer.h"

namespace {

// The checked-in levels of 2027-01-01 for a player who has met no kind yet.
const DailyDate NEW_YEAR{2027, 1, 1};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DailySelectionTest : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        // Noon UTC of the fixture's day.
        const int64_t noon = (NEW_YEAR.dayNumber() * 86400 + 12 * 3600) * 1'000'000;
        mServices.setClock(std::make_unique<engine::VirtualClock>(noon));
    }
    static std::string fixtureText() { return readFile(std::string(VORDA_TEST_DATA_DIR) + "/daily/daily_20270101_cleared0.xml"); }
    std::string dayPath(const DailyDate& date) const { return DailySeasonFile::pathFor(mAssets.dataDir(), date, 0); }
    DailySelectionLayer* showDaily() {
        show(DailySelectionLayer::scene());
        return runningAs<DailySelectionLayer>();
    }
    static const engine::Label* labelTagged(const DailySelectionLayer* layer, int tag) {
        return dynamic_cast<const engine::Label*>(layer->getChildByTag(tag));
    }
    // Lets frames pass (and real time, for the worker) until the cells show; a broken worker
    // ends the wait after two minutes instead of hanging the test run.
    static void waitForLevels(DailySelectionLayer* layer) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!layer->showsLevels() && std::chrono::steady_clock::now() < giveUp) {
            runner().frame(1.0f / 30.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(DailySelectionTest, TheDayAndKindsComeFromTheClockAndTheBuiltInProgress) {
    EXPECT_EQ(DailySelectionLayer::today(), NEW_YEAR);
    EXPECT_EQ(DailySelectionLayer::playerKinds(), 0u);
    // Season 1 cleared and 60 levels of season 2: everything but the kind season 3 brings.
    writeBuiltInSeason(1, 150);
    writeBuiltInSeason(2, 150);
    MyGame::setSeasonCleared(1);
    MyGame::setLevelCleared(60);
    ASSERT_EQ(MyGame::getTotalClearedLevelCnt(), 210);
    EXPECT_EQ(DailySelectionLayer::playerKinds(), DailyKinds::forClearedLevels(210));
    EXPECT_NE(DailySelectionLayer::playerKinds(), 0u);
    EXPECT_NE(DailySelectionLayer::playerKinds(), DailyKinds::forClearedLevels(301));
}

// Without the day's file the levels are made on the worker while the page shows the count; the
// stored file is the same bytes as the level tool's, and the cells then show.
TEST_F(DailySelectionTest, AMissingDayIsMadeOffTheFrameStoredAndShown) {
    DailySelectionLayer* layer = showDaily();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDate(), NEW_YEAR);
    EXPECT_EQ(layer->getSeasonPath(), dayPath(NEW_YEAR));
    const engine::Label* progress = labelTagged(layer, DailySelectionLayer::TAG_PROGRESS);
    ASSERT_TRUE(layer->isGenerating());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getString().rfind("Making today's levels... ", 0), 0u) << progress->getString();
    waitForLevels(layer);
    ASSERT_TRUE(layer->showsLevels());
    EXPECT_FALSE(layer->isGenerating());
    EXPECT_EQ(layer->getChildByTag(DailySelectionLayer::TAG_PROGRESS), nullptr);
    EXPECT_EQ(readFile(dayPath(NEW_YEAR)), fixtureText());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(layer->getChildByTag(DailySelectionLayer::TAG_CELL + i), nullptr);
        const engine::Label* stars = labelTagged(layer, DailySelectionLayer::TAG_CELL_STARS + i);
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->getString(), "\u2606\u2606\u2606");
    }
    const engine::Label* streak = labelTagged(layer, DailySelectionLayer::TAG_STREAK);
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getString(), "Streak: 0 days");
}

// A cached day shows at once with the stars earned per level and the streak; a file of a day
// that left the week is removed, and a file that is not whole is made again.
TEST_F(DailySelectionTest, ACachedDayShowsItsStarsAndStreak) {
    std::ofstream(dayPath(NEW_YEAR), std::ios::binary) << fixtureText();
    const DailyDate tooOld = NEW_YEAR.plusDays(-7);
    std::ofstream(dayPath(tooOld), std::ios::binary) << fixtureText();
    DailyProgress progress(engine::KeyValueStore::current());
    ASSERT_TRUE(progress.recordClear(NEW_YEAR, 2, 3));
    ASSERT_TRUE(progress.recordClear(NEW_YEAR, 5, 1));
    ASSERT_TRUE(progress.recordClear(NEW_YEAR.plusDays(-1), 1, 2));

    DailySelectionLayer* layer = showDaily();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->showsLevels());
    EXPECT_FALSE(layer->isGenerating());
    const char* stars[] = {"\u2606\u2606\u2606", "\u2605\u2605\u2605", "\u2606\u2606\u2606", "\u2606\u2606\u2606",
                           "\u2605\u2606\u2606"};
    for (int i = 0; i < 5; ++i) {
        const engine::Label* label = labelTagged(layer, DailySelectionLayer::TAG_CELL_STARS + i);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), stars[i]) << i;
    }
    EXPECT_EQ(labelTagged(layer, DailySelectionLayer::TAG_STREAK)->getString(), "Streak: 2 days");
    EXPECT_FALSE(std::filesystem::exists(dayPath(tooOld)));
    EXPECT_TRUE(std::filesystem::exists(dayPath(NEW_YEAR)));

    // Cut short: not today's levels, so they are made again.
    std::ofstream(dayPath(NEW_YEAR), std::ios::binary) << fixtureText().substr(0, fixtureText().size() / 2);
    layer = showDaily();
    ASSERT_NE(layer, nullptr);
    waitForLevels(layer);
    ASSERT_TRUE(layer->showsLevels());
    EXPECT_EQ(readFile(dayPath(NEW_YEAR)), fixtureText());
}

// Leaving the page while the worker runs stops and joins it; nothing is stored half-made.
TEST_F(DailySelectionTest, LeavingDuringGenerationStopsTheWorker) {
    DailySelectionLayer* layer = showDaily();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isGenerating());
    runner().replaceScene(engine::Scene::create());
    wait(0.1);
    EXPECT_EQ(runningAs<DailySelectionLayer>(), nullptr);
    // Only the frame stores the day, after joining the worker; the page went before that.
    EXPECT_FALSE(std::filesystem::exists(dayPath(NEW_YEAR)));
}

// The week back from today is offered, a day older or after today gives today's page, and each
// arrow is open only while its day can be played.
TEST_F(DailySelectionTest, TheArrowsOfferTheWeekBackFromToday) {
    const struct {
        int asked;  // days from today
        int shown;
        bool prevOpen;
        bool nextOpen;
    } cases[] = {
        {0, 0, true, false}, {-1, -1, true, true}, {-6, -6, false, true}, {-7, 0, true, false}, {1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        show(DailySelectionLayer::scene(NEW_YEAR.plusDays(c.asked)));
        auto* layer = runningAs<DailySelectionLayer>();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getDate(), NEW_YEAR.plusDays(c.shown));
        // A day without its file is made from its date, as today is.
        EXPECT_EQ(layer->getSeasonPath(), dayPath(NEW_YEAR.plusDays(c.shown)));
        const engine::Node* days = layer->getChildByTag(DailySelectionLayer::TAG_DAY_MENU);
        ASSERT_NE(days, nullptr);
        auto* prev = dynamic_cast<const engine::MenuItem*>(days->getChildByTag(DailySelectionLayer::TAG_DAY_PREV));
        auto* next = dynamic_cast<const engine::MenuItem*>(days->getChildByTag(DailySelectionLayer::TAG_DAY_NEXT));
        ASSERT_NE(prev, nullptr);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(prev->isEnabled(), c.prevOpen);
        EXPECT_EQ(next->isEnabled(), c.nextOpen);
    }
}

// The arrows page without touching the navigation stack, and a record of a day rebuilds that
// day's page while it can be played.
TEST_F(DailySelectionTest, PagingThroughDaysKeepsTheWayBack) {
    MyGame::pushScene(SceneNames::SEASON_SELECTION, 1, 0);
    show(DailySelectionLayer::scene());
    auto* layer = runningAs<DailySelectionLayer>();
    ASSERT_NE(layer, nullptr);
    const engine::Node* days = layer->getChildByTag(DailySelectionLayer::TAG_DAY_MENU);
    press(dynamic_cast<const engine::MenuItem*>(days->getChildByTag(DailySelectionLayer::TAG_DAY_PREV)));
    layer = runningAs<DailySelectionLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDate(), NEW_YEAR.plusDays(-1));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{CLICK});
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);

    for (auto [record, shown] : {std::pair{NEW_YEAR.plusDays(-3), NEW_YEAR.plusDays(-3)}, {NEW_YEAR.plusDays(-8), NEW_YEAR}}) {
        runner().runWithScene(SceneTable::rebuild({SceneNames::DAILY_SELECTION, record.number(), 2}));
        layer = runningAs<DailySelectionLayer>();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getDate(), shown);
    }
}

// A cell opens its level in the play scene; a clear there records the day's stars (and nothing
// of the built-in progress), and back returns to the day's page, which shows them and the streak.
class DailyPlayTest : public DailySelectionTest {
protected:
    void SetUp() override {
        DailySelectionTest::SetUp();
        std::ofstream(dayPath(NEW_YEAR), std::ios::binary) << fixtureText();
    }
    static engine::Vec2 cellPoint(const DailySelectionLayer* layer, int level) {
        return layer->getChildByTag(DailySelectionLayer::TAG_CELL + level - 1)->getPosition();
    }
    // One finger along the stored solution of the day's level.
    void strokeSolution(int level) {
        LevelData stored;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(dayPath(NEW_YEAR), level, stored));
        std::vector<engine::Vec2> points;
        for (int idx : stored.getSolution()) points.push_back(LevelEditorLayer::getDotPointByPos(stored.findDotByIdx(idx)->pos));
        ASSERT_GE(points.size(), 2u);
        runner().deliverTouch(engine::SceneRunner::TouchPhase::Began, points.front());
        for (size_t i = 1; i < points.size(); ++i) runner().deliverTouch(engine::SceneRunner::TouchPhase::Moved, points[i]);
        runner().deliverTouch(engine::SceneRunner::TouchPhase::Ended, points.back());
    }
};

TEST_F(DailyPlayTest, ACellPlaysItsLevelAndAClearRecordsStarsAndStreak) {
    MyGame::pushScene(SceneNames::SEASON_SELECTION, 1, 0);
    MyGame::setHeldStarPoint(0);
    DailySelectionLayer* page = showDaily();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->showsLevels());
    // Down on one cell and up on another opens nothing.
    down(cellPoint(page, 1).x, cellPoint(page, 1).y);
    up(cellPoint(page, 2).x, cellPoint(page, 2).y);
    EXPECT_EQ(runningAs<DailySelectionLayer>(), page);

    tap(cellPoint(page, 2).x, cellPoint(page, 2).y);
    wait(0.3);
    auto* play = runningAs<PlayLayer>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevelRef(), LevelRef::daily(NEW_YEAR, 0, 2));
    bool titled = false;
    for (const auto* label : childrenOf<engine::Label>(play)) titled = titled || label->getString() == "D2 2027-01-01";
    EXPECT_TRUE(titled);
    ASSERT_EQ(MyGame::getSceneStack().size(), 2u);
    EXPECT_EQ(MyGame::getSceneStack()[1]->sceneName, SceneNames::DAILY_SELECTION);
    EXPECT_EQ(MyGame::getSceneStack()[1]->season, NEW_YEAR.number());

    strokeSolution(2);
    EXPECT_TRUE(play->isLevelEnded());
    DailyProgress progress(engine::KeyValueStore::current());
    EXPECT_EQ(progress.stars(NEW_YEAR, 2), 3);
    EXPECT_EQ(progress.clearedCount(NEW_YEAR), 1);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 9);
    EXPECT_EQ(MyGame::getSeasonCleared(), 0);
    EXPECT_EQ(MyGame::getLevelCleared(), 0);

    // The share of the clear says the day and its stars.
    mHostCalls.clear();
    play->onMenu_share_btn(nullptr);
    ASSERT_EQ(hostCallNames(), std::vector<std::string>{"shareCustomLevels"});
    EXPECT_EQ(std::get<std::string>(mHostCalls[0].args.at(0)),
              "vorda 2027-01-01: \u2606\u2606\u2606 \u2605\u2605\u2605 \u2606\u2606\u2606 \u2606\u2606\u2606 "
              "\u2606\u2606\u2606 (3/15)");

    play->onMenu_back_btn(nullptr);
    page = runningAs<DailySelectionLayer>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getDate(), NEW_YEAR);
    EXPECT_EQ(labelTagged(page, DailySelectionLayer::TAG_CELL_STARS + 1)->getString(), "\u2605\u2605\u2605");
    EXPECT_EQ(labelTagged(page, DailySelectionLayer::TAG_STREAK)->getString(), "Streak: 1 day");
    ASSERT_EQ(MyGame::getSceneStack().size(), 1u);
}

}  // namespace
