/*
 * Sends touches through the scene runner into small scenes and checks which layers hear them, in
 * what order and at which locations. The test layers write what they receive into a log or a
 * trail, and each test compares that record with the expected sequence. A began event goes from
 * front to back until a layer returns true; that layer alone then gets the moves and the end.
 * Touches are delivered at once, except in the last test, which queues them for the next frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "engine/ColorLayer.h"
#include "engine/ImageMenuItem.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

using namespace engine;

namespace {

// A layer that writes every event it receives into a shared log, and claims touches when asked.
class LoggingLayer : public Layer {
public:
    // The log is kept by reference. Layers that share one log make the order between them visible,
    // which separate logs could not show.
    LoggingLayer(std::string name, std::vector<std::string>& log, bool claims)
        : mName(std::move(name)), mLog(log), mClaims(claims) {
        setTouchEnabled(true);
    }
    bool onTouchBegan(const Touch&) override {
        // Written before the answer is given, so a layer that declines still appears in the log as
        // having been asked.
        mLog.push_back(mName + " began");
        return mClaims;
    }
    void onTouchMoved(const Touch& t) override {
        // Only x goes into the text, cut to a whole number, so 13.0 reads "moved 13".
        mLog.push_back(mName + " moved " + std::to_string(static_cast<int>(t.location.x)));
    }
    void onTouchEnded(const Touch&) override { mLog.push_back(mName + " ended"); }
    void onTouchCancelled(const Touch&) override { mLog.push_back(mName + " cancelled"); }

private:
    std::string mName;
    std::vector<std::string>& mLog;
    bool mClaims;
};

// A dialog as the game builds one: a dimming colour layer that takes every touch.
class SwallowingDialog : public ColorLayer {
public:
    explicit SwallowingDialog(std::vector<std::string>& log) : ColorLayer({0, 0, 0, 100}), mLog(log) {
        setTouchEnabled(true);
    }
    // Claims every touch that gets this far, so nothing behind the dialog hears it. Only the began
    // is logged; moves and the end go to the inherited handlers and leave no line.
    bool onTouchBegan(const Touch&) override {
        mLog.push_back("dialog began");
        return true;
    }

private:
    std::vector<std::string>& mLog;
};

// Each test begins with an empty scene handed to the current runner and an empty log, so it only
// has to add its layers.
class TouchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        SceneRunner::current().runWithScene(scene);
    }
    // Delivery is immediate: the handlers have run when this returns, so a test can check the log
    // without running a frame.
    void touch(SceneRunner::TouchPhase phase, float x, float y) {
        SceneRunner::current().deliverTouch(phase, {x, y});
    }
    void tap(float x, float y) {
        touch(SceneRunner::TouchPhase::Began, x, y);
        touch(SceneRunner::TouchPhase::Ended, x, y);
    }
    std::shared_ptr<Scene> scene;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchTest, FrontLayerClaimsAndAloneSeesTheRestOfTheTouch) {
    auto back = std::make_shared<LoggingLayer>("back", log, true);
    auto front = std::make_shared<LoggingLayer>("front", log, true);
    // The front layer is added first but has the higher z, so it is z and not the order of adding
    // that puts it first. The back layer would claim as well, but is not asked once the front one
    // has.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    touch(SceneRunner::TouchPhase::Began, 10, 10);
    touch(SceneRunner::TouchPhase::Moved, 13, 10);
    touch(SceneRunner::TouchPhase::Ended, 16, 10);
    const std::vector<std::string> expected = {"front began", "front moved 13", "front ended"};
    EXPECT_EQ(log, expected);
}

// Records where each event reached the layer.
class TrailLayer : public Layer {
public:
    TrailLayer() { setTouchEnabled(true); }
    bool onTouchBegan(const Touch& t) override {
        events.push_back({'b', t.location});
        previous.push_back(t.previousLocation);
        return true;
    }
    void onTouchMoved(const Touch& t) override {
        events.push_back({'m', t.location});
        previous.push_back(t.previousLocation);
    }
    void onTouchEnded(const Touch& t) override {
        events.push_back({'e', t.location});
        previous.push_back(t.previousLocation);
    }
    std::vector<std::pair<char, Vec2>> events;
    // Runs in step with events: previous[i] is the previousLocation that came with events[i], so
    // each handler must push to both.
    std::vector<Vec2> previous;
};

TEST_F(TouchTest, EachEventArrivesOnceAsReportedWithTheWayFromThePreviousOne) {
    auto layer = std::make_shared<TrailLayer>();
    scene->addChild(layer);
    touch(SceneRunner::TouchPhase::Began, 10, 100);
    touch(SceneRunner::TouchPhase::Moved, 70, 100);   // 60 units on
    touch(SceneRunner::TouchPhase::Moved, 70, 10);    // 90 units down
    touch(SceneRunner::TouchPhase::Ended, 100, 50);   // lifted 50 units away
    // Long jumps are passed on as single events, with no steps put in between.
    const std::vector<std::pair<char, Vec2>> expected = {
        {'b', {10, 100}}, {'m', {70, 100}}, {'m', {70, 10}}, {'e', {100, 50}}};
    EXPECT_EQ(layer->events, expected);
    ASSERT_EQ(layer->previous.size(), 4u);
    // Index 2 is the second move, which sets out from where the first arrived; index 3 is the
    // lift, which sets out from the second.
    EXPECT_EQ(layer->previous[2], Vec2(70, 100));
    EXPECT_EQ(layer->previous[3], Vec2(70, 10));
}

// Wild locations (a touch a billion units away, or from a surface of a bogus size) reach no
// handler as such: one event each, clamped to the visible area and its margin, or dropped when not
// finite; afterwards touches work as before.
TEST_F(TouchTest, WildLocationsAreClampedOrDroppedWithOneEventEach) {
    auto layer = std::make_shared<TrailLayer>();
    scene->addChild(layer);
    const Size area = SceneRunner::current().getVisibleSize();
    const float m = TouchDispatcher::AREA_MARGIN;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // at is the location sent, kept tells whether one event or none must reach the layer, and
    // arrives is where it must land, not looked at when kept is false.
    struct Case {
        Vec2 at;
        bool kept;
        Vec2 arrives;
    };
    // Each axis is clamped by itself, so {-1e9, 50} keeps its y of 50. One infinite or NaN
    // coordinate is enough to drop the whole event.
    const Case cases[] = {
        {{1e9f, 1e9f}, true, {area.width + m, area.height + m}},
        {{-1e9f, 50}, true, {-m, 50}},
        {{1e30f, -1e30f}, true, {area.width + m, -m}},
        {{inf, 10}, false, {}},
        {{10, -inf}, false, {}},
        {{nan, 10}, false, {}},
        {{10, nan}, false, {}},
    };
    // This one touch stays down through all the cases, so a dropped move must not end it or lose
    // its claimer.
    touch(SceneRunner::TouchPhase::Began, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        const size_t before = layer->events.size();
        touch(SceneRunner::TouchPhase::Moved, c.at.x, c.at.y);
        ASSERT_EQ(layer->events.size(), before + (c.kept ? 1 : 0));
        if (c.kept) {
            EXPECT_EQ(layer->events.back().second, c.arrives);
        }
    }
    // A lift where the finger cannot be ends the touch where it last was.
    touch(SceneRunner::TouchPhase::Ended, nan, nan);
    ASSERT_EQ(layer->events.back().first, 'e');
    // The four rows after the third were dropped, so the last known place is the third row's
    // clamped corner, and the lift takes that instead of its NaN.
    EXPECT_EQ(layer->events.back().second, Vec2(area.width + m, -m));
    // A touch that cannot go down is no touch; the next one is.
    const size_t before = layer->events.size();
    // This began is dropped, so no layer claims anything and the valid move after it has nobody to
    // go to.
    touch(SceneRunner::TouchPhase::Began, nan, 5);
    touch(SceneRunner::TouchPhase::Moved, 30, 30);
    EXPECT_EQ(layer->events.size(), before);
    touch(SceneRunner::TouchPhase::Began, 5, 5);
    touch(SceneRunner::TouchPhase::Moved, 30, 30);
    touch(SceneRunner::TouchPhase::Ended, 30, 30);
    const std::vector<std::pair<char, Vec2>> last(layer->events.end() - 3, layer->events.end());
    const std::vector<std::pair<char, Vec2>> expected = {{'b', {5, 5}}, {'m', {30, 30}}, {'e', {30, 30}}};
    EXPECT_EQ(last, expected);
}

TEST_F(TouchTest, DecliningOrHiddenLayersLetTheTouchThrough) {
    auto back = std::make_shared<LoggingLayer>("back", log, true);
    auto middle = std::make_shared<LoggingLayer>("middle", log, false);
    auto hidden = std::make_shared<LoggingLayer>("hidden", log, true);
    hidden->setVisible(false);
    scene->addChild(back, 0);
    scene->addChild(middle, 1);
    scene->addChild(hidden, 2);
    // The hidden layer is in front but is not asked, the middle one is asked and declines, and the
    // back one claims. Having declined, the middle layer does not hear the end.
    tap(10, 10);
    const std::vector<std::string> expected = {"middle began", "back began", "back ended"};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, ChildInFrontOfItsLayerComesFirstAndNegativeZBehind) {
    // None of the three claims, so a single tap walks through them all and logs the full order. No
    // "ended" line follows, since the touch has no claimer.
    auto layer = std::make_shared<LoggingLayer>("layer", log, false);
    layer->addChild(std::make_shared<LoggingLayer>("under", log, false), -1);
    layer->addChild(std::make_shared<LoggingLayer>("over", log, false), 1);
    scene->addChild(layer);
    tap(10, 10);
    const std::vector<std::string> expected = {"over began", "layer began", "under began"};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, DialogSwallowsEveryTouchButItsOwnButtonsComeFirst) {
    auto game = std::make_shared<LoggingLayer>("game", log, true);
    scene->addChild(game);
    auto dialog = std::make_shared<SwallowingDialog>(log);
    int okPresses = 0;
    auto ok = ImageMenuItem::create("btn.png", "btn_clicked.png", "", [&](MenuItem*) { ++okPresses; });
    ok->setPosition(240, 315);
    auto menu = Menu::create({ok});
    dialog->addChild(menu);
    game->addChild(dialog, 100001);

    tap(100, 600);  // outside the button
    tap(240, 315);  // on the button
    // The first tap gives the only line. The second is taken by the button before the dialog is
    // asked and shows up in okPresses instead; the game layer hears neither.
    const std::vector<std::string> expected = {"dialog began"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(okPresses, 1);

    dialog->removeFromParent();
    tap(100, 600);
    EXPECT_EQ(log.back(), "game ended");
}

TEST_F(TouchTest, ClaimerRemovedDuringTheTouchHearsNothingMore) {
    auto layer = std::make_shared<LoggingLayer>("layer", log, true);
    scene->addChild(layer);
    touch(SceneRunner::TouchPhase::Began, 10, 10);
    // The scene and this test both hold the layer, so both must let go before the drain can
    // destroy it. A dispatcher that kept a bare pointer to its claimer would call into freed
    // memory on the next move.
    layer->removeFromParent();
    layer.reset();
    Node::drainReleaseQueue();  // destroyed while its touch is still down
    touch(SceneRunner::TouchPhase::Moved, 20, 10);
    touch(SceneRunner::TouchPhase::Ended, 20, 10);
    const std::vector<std::string> expected = {"layer began"};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, NewTouchWhileOneIsDownCancelsTheOldOne) {
    scene->addChild(std::make_shared<LoggingLayer>("layer", log, true));
    touch(SceneRunner::TouchPhase::Began, 10, 10);
    // The first touch never got an end. Its claimer must hear a cancel before the new began, so
    // that it does not have two touches open at once.
    touch(SceneRunner::TouchPhase::Began, 50, 50);
    touch(SceneRunner::TouchPhase::Ended, 50, 50);
    const std::vector<std::string> expected = {"layer began", "layer cancelled", "layer began", "layer ended"};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, QueuedTouchesArriveAtTheStartOfTheNextFrame) {
    scene->addChild(std::make_shared<LoggingLayer>("layer", log, true));
    SceneRunner::current().queueTouch(SceneRunner::TouchPhase::Began, {1, 1});
    SceneRunner::current().queueTouch(SceneRunner::TouchPhase::Ended, {1, 1});
    // Queuing alone calls no handler. Both events then arrive within one frame, in the order they
    // were queued.
    EXPECT_TRUE(log.empty());
    runFrames(1);
    const std::vector<std::string> expected = {"layer began", "layer ended"};
    EXPECT_EQ(log, expected);
}
