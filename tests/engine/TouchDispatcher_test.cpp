#include <gtest/gtest.h>

#include <cmath>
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
    LoggingLayer(std::string name, std::vector<std::string>& log, bool claims)
        : mName(std::move(name)), mLog(log), mClaims(claims) {
        setTouchEnabled(true);
    }
    bool onTouchBegan(const Touch&) override {
        mLog.push_back(mName + " began");
        return mClaims;
    }
    void onTouchMoved(const Touch& t) override {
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
    bool onTouchBegan(const Touch&) override {
        mLog.push_back("dialog began");
        return true;
    }

private:
    std::vector<std::string>& mLog;
};

class TouchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        SceneRunner::current().runWithScene(scene);
    }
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
        return true;
    }
    void onTouchMoved(const Touch& t) override {
        events.push_back({'m', t.location});
        if (removeAfterMoves > 0 && --removeAfterMoves == 0) removeFromParent();
    }
    void onTouchEnded(const Touch& t) override { events.push_back({'e', t.location}); }
    std::vector<std::pair<char, Vec2>> events;
    int removeAfterMoves = 0;
};

TEST_F(TouchTest, LongJumpsArriveAsMovesAFewUnitsApartAlongTheSegment) {
    auto layer = std::make_shared<TrailLayer>();
    scene->addChild(layer);
    touch(SceneRunner::TouchPhase::Began, 10, 100);
    touch(SceneRunner::TouchPhase::Moved, 70, 100);   // 60 units on
    touch(SceneRunner::TouchPhase::Moved, 70, 10);    // 90 units down
    touch(SceneRunner::TouchPhase::Moved, 70, 10);    // not moving still reports one move
    touch(SceneRunner::TouchPhase::Ended, 100, 50);   // lifted 50 units away
    const auto& ev = layer->events;
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev.front().first, 'b');
    EXPECT_EQ(ev.back().first, 'e');
    EXPECT_EQ(ev.back().second, Vec2(100, 50));
    int moves = 0;
    for (size_t i = 1; i < ev.size(); ++i) {
        const Vec2 d = ev[i].second - ev[i - 1].second;
        EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), TouchDispatcher::MAX_MOVE_STEP + 1e-4f) << "event " << i;
        if (ev[i].first == 'm') ++moves;
    }
    // 60 / 5 + 90 / 5 + 1 + (50 / 5 - 1): the jumps are filled in, the reported points kept.
    EXPECT_EQ(moves, 12 + 18 + 1 + 9);
    bool sawCorner = false;
    for (const auto& [kind, at] : ev) sawCorner = sawCorner || (kind == 'm' && at == Vec2(70, 100));
    EXPECT_TRUE(sawCorner);
}

TEST_F(TouchTest, ResampledMovesStopWhenTheClaimerLeaves) {
    auto layer = std::make_shared<TrailLayer>();
    layer->removeAfterMoves = 3;
    scene->addChild(layer);
    touch(SceneRunner::TouchPhase::Began, 0, 0);
    touch(SceneRunner::TouchPhase::Moved, 100, 0);
    touch(SceneRunner::TouchPhase::Ended, 100, 0);
    ASSERT_EQ(layer->events.size(), 4u);
    EXPECT_EQ(layer->events.back().first, 'm');
}

TEST_F(TouchTest, DecliningOrHiddenLayersLetTheTouchThrough) {
    auto back = std::make_shared<LoggingLayer>("back", log, true);
    auto middle = std::make_shared<LoggingLayer>("middle", log, false);
    auto hidden = std::make_shared<LoggingLayer>("hidden", log, true);
    hidden->setVisible(false);
    scene->addChild(back, 0);
    scene->addChild(middle, 1);
    scene->addChild(hidden, 2);
    tap(10, 10);
    const std::vector<std::string> expected = {"middle began", "back began", "back ended"};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, ChildInFrontOfItsLayerComesFirstAndNegativeZBehind) {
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
    touch(SceneRunner::TouchPhase::Began, 50, 50);
    touch(SceneRunner::TouchPhase::Ended, 50, 50);
    const std::vector<std::string> expected = {"layer began", "layer cancelled", "layer began", "layer ended"};
    EXPECT_EQ(log, expected);
}

TEST_F(TouchTest, QueuedTouchesArriveAtTheStartOfTheNextFrame) {
    scene->addChild(std::make_shared<LoggingLayer>("layer", log, true));
    SceneRunner::current().queueTouch(SceneRunner::TouchPhase::Began, {1, 1});
    SceneRunner::current().queueTouch(SceneRunner::TouchPhase::Ended, {1, 1});
    EXPECT_TRUE(log.empty());
    runFrames(1);
    const std::vector<std::string> expected = {"layer began", "layer ended"};
    EXPECT_EQ(log, expected);
}
