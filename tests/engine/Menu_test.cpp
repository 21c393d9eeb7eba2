/*
 * Drives menus with simulated touches and checks which item is pressed, which picture it shows and
 * whether its callback runs. The touch tests build items, put them in a menu and hang the menu
 * under a touch-taking layer of the running scene. The menu is offered a touch first, and what it
 * does not take falls through to the layer, whose counter shows it. Positions are centres, so an
 * item covers its position plus or minus half its size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/ImageMenuItem.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/ToggleItem.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

// Claims each touch that reaches it by returning true and counts it, so a test can tell a touch
// the menu took (count unchanged) from one it let through.
class BackLayer : public Layer {
public:
    BackLayer() { setTouchEnabled(true); }
    bool onTouchBegan(const Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class MenuTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        layer = std::make_shared<BackLayer>();
        scene->addChild(layer);
        // Touches go to the running scene, so this has to happen before a test calls touch().
        SceneRunner::current().runWithScene(scene);
    }
    // The callback records its sender in the fixture, so `activated` lists the completed presses
    // in order.
    std::shared_ptr<ImageMenuItem> button(const char* picture = "btn") {
        const std::string name = picture;
        return ImageMenuItem::create(name + ".png", name + "_clicked.png", name + "_disabled.png",
                                     [this](MenuItem* sender) { activated.push_back(sender); });
    }
    void touch(SceneRunner::TouchPhase phase, Vec2 p) { SceneRunner::current().deliverTouch(phase, p); }

    std::shared_ptr<Scene> scene;
    std::shared_ptr<BackLayer> layer;
    // Raw pointers that own nothing; they are compared by identity with items the test still
    // holds.
    std::vector<MenuItem*> activated;
};

}  // namespace

TEST_F(MenuTest, RowAndColumnAreCentredOnTheMenuWithPadding) {
    auto a = button(), b = button(), c = button("wide");  // widths 40, 40, 60; heights 20, 20, 30
    auto menu = Menu::create({a, b, c});
    b->setVisible(false);  // hidden items keep their places
    menu->setPosition(240, 35);
    menu->layOutInRow(20);  // 40 + 20 + 40 + 20 + 60 = 180 wide
    // The row starts at -90, half of 180: a is centred at -90 + 20 = -70, b at -30 + 20 = -10 and
    // c at 30 + 30 = 60. Leaving out the hidden b would move the other two.
    EXPECT_EQ(a->getPosition(), Vec2(-70, 0));
    EXPECT_EQ(b->getPosition(), Vec2(-10, 0));
    EXPECT_EQ(c->getPosition(), Vec2(60, 0));

    menu->layOutInColumn(2);  // 20 + 2 + 20 + 2 + 30 = 74 high, first on top
    // The column runs from 37 down to -37: 37 - 10 = 27, then 15 - 10 = 5, then -7 - 15 = -22. The
    // x of the earlier row is set back to 0.
    EXPECT_EQ(a->getPosition(), Vec2(0, 27));
    EXPECT_EQ(b->getPosition(), Vec2(0, 5));
    EXPECT_EQ(c->getPosition(), Vec2(0, -22));
    layer->addChild(menu, 1);
    EXPECT_EQ(c->getWorldPosition(), Vec2(240, 13));
}

TEST_F(MenuTest, PressedWhileHeldActivatesOnlyOnReleaseOverTheSameItem) {
    auto left = button(), right = button();
    auto menu = Menu::create({left, right});
    menu->setPosition(240, 400);
    menu->layOutInRow(20);  // centres at 210 and 270
    layer->addChild(menu, 1);

    touch(SceneRunner::TouchPhase::Began, {210, 400});
    EXPECT_EQ(left->getCurrentPictureName(), "btn_clicked.png");
    touch(SceneRunner::TouchPhase::Moved, {270, 400});  // slid onto the other item
    EXPECT_EQ(left->getCurrentPictureName(), "btn.png");
    EXPECT_EQ(right->getCurrentPictureName(), "btn.png");
    // The touch began on left, so a release over right activates neither of them.
    touch(SceneRunner::TouchPhase::Ended, {270, 400});
    EXPECT_TRUE(activated.empty());

    touch(SceneRunner::TouchPhase::Began, {210, 400});
    // 300 lies past the right item's edge at 290. The next point is inside left, which covers 190
    // to 230 by 390 to 410, so the same touch presses it again.
    touch(SceneRunner::TouchPhase::Moved, {300, 400});
    touch(SceneRunner::TouchPhase::Moved, {215, 405});  // back on it
    EXPECT_EQ(left->getCurrentPictureName(), "btn_clicked.png");
    touch(SceneRunner::TouchPhase::Ended, {215, 405});
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0], left.get());
    EXPECT_EQ(left->getCurrentPictureName(), "btn.png");
    EXPECT_EQ(layer->began, 0);
}

TEST_F(MenuTest, DisabledHiddenAndMissedItemsLeaveTheTouchToTheLayer) {
    auto disabled = button(), hidden = button();
    disabled->setEnabled(false);
    hidden->setVisible(false);
    disabled->setPosition(100, 100);
    hidden->setPosition(300, 100);
    auto menu = Menu::create({disabled, hidden});
    layer->addChild(menu, 1);
    EXPECT_EQ(disabled->getCurrentPictureName(), "btn_disabled.png");
    // The points hit the disabled item, the hidden item and empty space in turn; each touch must
    // reach the layer, which gives the count of 3.
    for (Vec2 p : {Vec2{100, 100}, Vec2{300, 100}, Vec2{200, 300}}) {
        touch(SceneRunner::TouchPhase::Began, p);
        touch(SceneRunner::TouchPhase::Ended, p);
    }
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(layer->began, 3);
}

TEST_F(MenuTest, ItemsScaledToNothingCannotBeHit) {
    // A menu that grows from scale 0 (as an overlay appears): while it has no size, neither a touch
    // on its origin, where its middle item lies, nor one anywhere else presses an item.
    auto left = button(), middle = button(), right = button();
    auto growing = Menu::create({left, middle, right});
    growing->layOutInRow(20);
    growing->setPosition(240, 400);
    growing->setScale(0.0f);
    layer->addChild(growing, 1);
    // One item of a menu of normal size scaled to nothing by itself.
    auto shrunk = button();
    shrunk->setPosition(100, 100);
    shrunk->setScale(0.0f);
    layer->addChild(Menu::create({shrunk}), 1);

    // In order: the menu's origin, the place its left item has at full size (240 - 60), a point
    // away from them all, and the shrunk item. A zero scale has no inverse, so a touch point
    // cannot be mapped back into such an item.
    for (Vec2 p : {Vec2{240, 400}, Vec2{180, 400}, Vec2{0, 0}, Vec2{100, 100}}) {
        touch(SceneRunner::TouchPhase::Began, p);
        touch(SceneRunner::TouchPhase::Ended, p);
    }
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(layer->began, 4);

    growing->setScale(1.0f);  // grown: its items take their touches again
    touch(SceneRunner::TouchPhase::Began, {240, 400});
    touch(SceneRunner::TouchPhase::Ended, {240, 400});
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(activated[0], middle.get());
}

TEST_F(MenuTest, MissingPressedAndDisabledPicturesFallBackToTheNormalOne) {
    auto item = ImageMenuItem::create("wide.png", "none.png", "");
    ASSERT_TRUE(item);
    item->setPressed(true);
    EXPECT_EQ(item->getCurrentPictureName(), "wide.png");
    item->setEnabled(false);
    EXPECT_EQ(item->getCurrentPictureName(), "wide.png");
    // The normal picture has no fallback of its own: without it creation yields null, even though
    // the other two exist.
    EXPECT_EQ(ImageMenuItem::create("none.png", "btn.png", "btn.png"), nullptr);
}

TEST_F(MenuTest, ToggleAdvancesItsStateBeforeCallingBack) {
    auto off = ImageMenuItem::create("btn_disabled.png", "btn_clicked.png", "");
    auto on = ImageMenuItem::create("wide.png", "btn_clicked.png", "");
    std::vector<int> seen;
    auto toggle = ToggleItem::create({off, on}, [&](MenuItem* sender) {
        seen.push_back(static_cast<ToggleItem*>(sender)->getSelectedIndex());
    });
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getContentSize(), Size(60, 30));
    toggle->setSelectedIndex(5);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1);
    toggle->setPosition(240, 72);
    auto menu = Menu::create({toggle});
    layer->addChild(menu, 2);

    touch(SceneRunner::TouchPhase::Began, {240, 72});
    EXPECT_EQ(toggle->getCurrentPictureName(), "btn_clicked.png");
    touch(SceneRunner::TouchPhase::Ended, {240, 72});
    EXPECT_EQ(toggle->getCurrentPictureName(), "btn_disabled.png");
    touch(SceneRunner::TouchPhase::Began, {240, 72});
    touch(SceneRunner::TouchPhase::Ended, {240, 72});
    // The toggle stands at 1, so the first tap wraps round to 0 and the second returns to 1.
    // Having just these two entries also shows that setSelectedIndex() runs no callback.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(toggle->getContentSize(), Size(60, 30));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuItIsIn) {
    auto item = button();
    item->setPosition(50, 50);
    auto menu = Menu::create({item});
    Menu* raw = menu.get();
    // A shared pointer here would close a cycle from menu to item to callback and back, and keep
    // them all alive. The raw one is valid when the callback runs, because the layer still owns
    // the menu.
    item->setCallback([raw](MenuItem*) { raw->removeFromParent(); });
    layer->addChild(menu, 1);
    // With the test's own references gone, the removal takes the menu from its owner while the
    // item's callback is still running.
    item.reset();
    menu.reset();
    touch(SceneRunner::TouchPhase::Began, {50, 50});
    touch(SceneRunner::TouchPhase::Ended, {50, 50});
    EXPECT_EQ(layer->getChildren().size(), 0u);
    runFrames(1);
}
