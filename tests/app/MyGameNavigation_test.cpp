/*
 * Checks MyGame's stack of scene records and its page count for extreme level counts. The stack is
 * static and shared by the whole process, so the fixture empties it before and after each test. An
 * empty stack is what isMainScene() reports as the main scene.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/MyGame.h"

namespace {

class NavigationStackTest : public ::testing::Test {
protected:
    void SetUp() override { MyGame::clearSceneStack(); }
    void TearDown() override { MyGame::clearSceneStack(); }
};

TEST_F(NavigationStackTest, PushKeepsOwnedCopiesInOrder) {
    EXPECT_TRUE(MyGame::isMainScene());
    std::string name = "LevelSelectionLayer";
    MyGame::pushScene("MainMenuLayer", 0, 0);
    MyGame::pushScene(name, 2, 45);
    name = "changed";  // the record holds its own copy
    EXPECT_FALSE(MyGame::isMainScene());
    const auto& stack = MyGame::getSceneStack();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0]->sceneName, "MainMenuLayer");
    EXPECT_EQ(stack[1]->sceneName, "LevelSelectionLayer");
    EXPECT_EQ(stack[1]->season, 2);
    EXPECT_EQ(stack[1]->level, 45);
}

TEST_F(NavigationStackTest, ThrowRemovesTheTopOnlyWhenTheNameMatchesOrIsEmpty) {
    struct Case {
        const char* name;
        size_t sizeAfter;
    };
    // MainMenuLayer is on the stack but not on top, so naming it removes nothing.
    for (const Case c : {Case{"PlayLayer", 2}, Case{"MainMenuLayer", 2}, Case{"LevelSelectionLayer", 1},
                         Case{"", 1}}) {
        MyGame::clearSceneStack();
        MyGame::pushScene("MainMenuLayer", 0, 0);
        MyGame::pushScene("LevelSelectionLayer", 1, 4);
        MyGame::throwScene(c.name);
        EXPECT_EQ(MyGame::getSceneStack().size(), c.sizeAfter) << '"' << c.name << '"';
        EXPECT_EQ(MyGame::getSceneStack()[0]->sceneName, "MainMenuLayer");
    }
    MyGame::clearSceneStack();
    MyGame::throwScene("");  // an empty stack stays empty
    EXPECT_TRUE(MyGame::isMainScene());
}

}  // namespace

TEST(MyGamePagesTest, PagesOfAnyLevelCountDoNotOverflow) {
    // Rounding up as (n + 29) / 30 would overflow here. INT_MAX fills 71582788 pages and leaves 7
    // levels, so one more page is due.
    EXPECT_EQ(MyGame::getMaxPage(INT_MAX), INT_MAX / 30 + 1);
    EXPECT_EQ(MyGame::getMaxPage(INT_MAX - 1), INT_MAX / 30 + 1);
}
