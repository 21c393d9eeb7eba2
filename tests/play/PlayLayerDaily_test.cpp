// A day's generated level in the play scene: where it loads from, what its clear pays and
// records, the next button through the day, the paid helps per day and level, and its share.

#include <gtest/gtest.h>

#include <filesystem>

#include "PlayFixture.h"
#include "engine/KeyValueStore.h"
#include "daily/DailyDate.h"
#include "daily/DailyProgress.h"
#include "daily/DailySeasonFile.h"
#include "level/LevelModel.h"
#include "play/LevelRef.h"

namespace {

// The checked-in levels of 2027-01-01 for a player who has met no kind yet.
const DailyDate NEW_YEAR{2027, 1, 1};

class DailyPlayTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        MyGame::setGameMode(MODE_NORMAL);
        copyFixtureTo(NEW_YEAR);
    }
    std::string dayPath(const DailyDate& date) const {
        return DailySeasonFile::pathFor((mRoot / "data").string(), date, 0);
    }
    // The fixture's bytes as the file of a day (the scene reads whatever the day's file holds).
    void copyFixtureTo(const DailyDate& date) const {
        std::filesystem::copy_file(std::string(VORDA_TEST_DATA_DIR) + "/daily/daily_20270101_cleared0.xml",
                                   dayPath(date), std::filesystem::copy_options::overwrite_existing);
    }
    PlayLayer* openDaily(int level, const DailyDate& date = NEW_YEAR) {
        runner().runWithScene(PlayLayer::scene(LevelRef::daily(date, 0, level)));
        runner().frame(1.0 / 30.0);
        clearRecords();
        return play();
    }
    // One finger along the stored solution of the day's level.
    void strokeSolution(int level) {
        LevelData stored;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(dayPath(NEW_YEAR), level, stored));
        std::vector<int> cells;
        for (int idx : stored.getSolution()) cells.push_back(stored.findDotByIdx(idx)->pos);
        stroke(cells);
    }
    static bool hasLabel(const std::string& text) {
        for (const auto& child : play()->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(child.get()); l && l->getString() == text) return true;
        return false;
    }
    static std::vector<std::string> overlayItems() {
        return itemNames(play()->getChildByTag(PlayLayer::TAG_OVERLAY_MENU));
    }
    static int goldStars() {
        int gold = 0;
        for (const auto& child : play()->getChildren()) {
            auto* star = dynamic_cast<engine::Sprite*>(child.get());
            if (star && star->getPictureName() == "star.png" && star->getAnchorPoint() == engine::Vec2{1.0f, 0.5f} &&
                star->getColor() == engine::Color3B{255, 220, 0})
                ++gold;
        }
        return gold;
    }
};

TEST_F(DailyPlayTest, TheLevelComesFromTheDaysFileWithTheNormalMenu) {
    LevelData stored;
    ASSERT_TRUE(LevelModel::loadLevelDataFromFile(dayPath(NEW_YEAR), 3, stored));
    PlayLayer* layer = openDaily(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLevelCnt(), 5);
    EXPECT_EQ(layer->getLevelData().getDots().size(), stored.getDots().size());
    EXPECT_EQ(layer->getLevelData().getSolution(), stored.getSolution());
    EXPECT_TRUE(hasLabel("D3 2027-01-01"));
    EXPECT_EQ(itemNames(bottomMenu()),
              (std::vector<std::string>{"back_btn.png", "level_reset.png", "share_btn_disabled.png", "solution.png",
                                        "hint.png"}));
    EXPECT_EQ(goldStars(), 3);

    // Once a level of the day is cleared, the day has a result to share.
    DailyProgress(engine::KeyValueStore::current()).recordClear(NEW_YEAR, 1, 2);
    openDaily(3);
    EXPECT_TRUE(item(bottomMenu(), "share_btn")->isEnabled());
}

// The first clear pays like a built-in level's and is the day's record; next goes through the day
// and the day's last level has no next; a cleared level played again pays and records nothing.
TEST_F(DailyPlayTest, ClearsRecordTheDayAndNextGoesThroughIt) {
    MyGame::setHeldStarPoint(0);
    openDaily(4);
    pressBottom("level_reset");  // no stroke: nothing counted
    strokeSolution(4);
    ASSERT_TRUE(play()->isLevelEnded());
    DailyProgress progress(engine::KeyValueStore::current());
    EXPECT_EQ(progress.stars(NEW_YEAR, 4), 3);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 9);
    EXPECT_EQ(engine::KeyValueStore::current().getInt("gHeldStarPoint", -1), 9);
    EXPECT_EQ(MyGame::getLevelCleared(), 0);
    EXPECT_EQ(overlayItems(), (std::vector<std::string>{"clear_retry.png", "share_btn.png", "clear_next.png"}));

    wait(1.0);  // the overlay's buttons take their places
    press(item(play()->getChildByTag(PlayLayer::TAG_OVERLAY_MENU), "clear_next"));
    wait(0.3);
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(play()->getLevelRef(), LevelRef::daily(NEW_YEAR, 0, 5));

    // Two resets with a stroke: one star.
    for (int i = 0; i < 2; ++i) {
        LevelData stored;
        ASSERT_TRUE(LevelModel::loadLevelDataFromFile(dayPath(NEW_YEAR), 5, stored));
        tap(cell(stored.findDotByIdx(stored.getSolution().front())->pos));
        pressBottom("level_reset");
    }
    strokeSolution(5);
    ASSERT_TRUE(play()->isLevelEnded());
    EXPECT_EQ(progress.stars(NEW_YEAR, 5), 1);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 12);
    EXPECT_EQ(overlayItems(), (std::vector<std::string>{"clear_retry.png", "share_btn.png"}));

    openDaily(5);
    EXPECT_EQ(goldStars(), 0);
    strokeSolution(5);
    ASSERT_TRUE(play()->isLevelEnded());
    EXPECT_EQ(MyGame::getHeldStarPoint(), 12);
    EXPECT_EQ(progress.stars(NEW_YEAR, 5), 1);
}

// A hint is paid once per level of a day: the same level of another day is paid again.
TEST_F(DailyPlayTest, HelpsArePaidPerDayAndLevel) {
    MyGame::setHeldStarPoint(450);
    openDaily(2);
    pressBottom("hint");
    ASSERT_NE(dialog(), nullptr);
    pressDialog(FSAlertLayer::TAG_OK);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 350);
    pressBottom("hint");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(MyGame::getHeldStarPoint(), 350);

    const DailyDate dayBefore = NEW_YEAR.plusDays(-1);
    copyFixtureTo(dayBefore);
    openDaily(2, dayBefore);
    pressBottom("hint");
    EXPECT_NE(dialog(), nullptr);
    // Nor does a day's level open the help of a built-in level with its number.
    EXPECT_FALSE(MyGame::isUsedItemShowHint(0, 2));
    EXPECT_FALSE(MyGame::isUsedItemShowHint(1, 2));
}

}  // namespace
