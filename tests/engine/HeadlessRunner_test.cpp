/*
 * Feeds script lines to the headless runner and checks what comes back in three ways: the touches
 * a layer receives, the JSON lines handed to an output callback, and the frames and clock time
 * that waits use up. The parser and the JSON writer are tested on their own first. The later tests
 * share a fixture that puts a recording layer into a running scene and hands text to the runner.
 * The last three put a ScriptPlayer on top of that runner, which decides when the next line may
 * run.
 */
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/FrameSurface.h"
#include "engine/ImageMenuItem.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ToggleItem.h"
#include "engine/Touch.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/JsonLineWriter.h"
#include "engine/headless/NodeDumper.h"
#include "engine/headless/ScriptPlayer.h"

using namespace engine;

namespace {

// Logs the touches it gets as "phase x,y" strings, so a test can compare a whole gesture, order
// included, with one list.
class TraceLayer : public Layer {
public:
    TraceLayer() { setTouchEnabled(true); }
    // Differs from the C++ type on purpose: the dump test expects "type":"Layer" beside
    // "class":"PlayLayer", which shows that the two fields come from different sources.
    std::string className() const override { return "PlayLayer"; }
    bool onTouchBegan(const Touch& t) override {
        events.push_back("began " + point(t));
        return true;
    }
    void onTouchMoved(const Touch& t) override { events.push_back("moved " + point(t)); }
    void onTouchEnded(const Touch& t) override { events.push_back("ended " + point(t)); }
    // Goes through the JSON writer's number format so that whole coordinates read "10" and
    // fractions "11.5"; the expected strings in the touch tests depend on it.
    static std::string point(const Touch& t) {
        return JsonLineWriter::number(t.location.x) + "," + JsonLineWriter::number(t.location.y);
    }
    std::vector<std::string> events;
};

// Stops the frame loop in the background and restarts it in the foreground, so a tick count shows
// whether the life cycle calls really arrived, and `calls` shows their order.
class PausingApp : public Application {
public:
    bool onLaunched() override { return true; }
    void onEnteredBackground() override {
        SceneRunner::current().stopFrameLoop();
        calls.push_back("background");
    }
    void onEnteringForeground() override {
        SceneRunner::current().startFrameLoop();
        calls.push_back("foreground");
    }
    std::vector<std::string> calls;
};

class ScriptTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The tick counts below rest on this interval: `wait 0.1` is three frames of 1/30 s.
        SceneRunner::current().setFrameInterval(1.0 / 30.0);
        scene = Scene::create();
        layer = std::make_shared<TraceLayer>();
        scene->addChild(layer);
        SceneRunner::current().runWithScene(scene);
        // Command output and error messages both arrive through this callback. Nothing clears
        // `output` between runs, so a test that calls run() twice sees the lines of both.
        runner = std::make_unique<HeadlessRunner>(SceneRunner::current(),
                                                  [this](const std::string& line) { output.push_back(line); });
    }
    void TearDown() override {
        // The runner was built on the current SceneRunner, so it goes before the base fixture
        // takes its own state down.
        runner.reset();
        EngineFixture::TearDown();
    }
    // Returns the number of lines that failed, not a status code: 0 means that no line that was
    // run failed.
    int run(const std::string& script) {
        std::istringstream in(script);
        return runner->runScript(in);
    }

    std::shared_ptr<Scene> scene;
    std::shared_ptr<TraceLayer> layer;
    std::unique_ptr<HeadlessRunner> runner;
    std::vector<std::string> output;
};

}  // namespace

// parseLine returns false for a line that holds no command, which is no error. The line number
// passed in (3) must come back in the command, because error messages quote it.
TEST(ScriptParser, SplitsWordsAndDropsComments) {
    struct Case {
        const char* line;
        bool command;
        std::string name;
        std::vector<std::string> args;
    };
    // A `#` starts a comment only at the start of a word, so "out#1.png" stays whole while "#
    // slowly" is dropped. A trailing \r counts as white space, which lets scripts with Windows
    // line ends work.
    const Case cases[] = {
        {"tap 240 400", true, "tap", {"240", "400"}},
        {"  drag\t1 2  3 4 10  # slowly", true, "drag", {"1", "2", "3", "4", "10"}},
        {"screenshot out#1.png", true, "screenshot", {"out#1.png"}},
        {"# only a comment", false, "", {}},
        {"   \r", false, "", {}},
        {"quit\r", true, "quit", {}},
    };
    for (const auto& c : cases) {
        ScriptCommand command;
        ASSERT_EQ(ScriptParser::parseLine(c.line, 3, command), c.command) << c.line;
        if (!c.command) continue;
        EXPECT_EQ(command.name, c.name);
        EXPECT_EQ(command.args, c.args);
        EXPECT_EQ(command.line, 3);
    }
}

TEST(ScriptParser, NumbersMustBePlainDecimals) {
    double v = 0;
    for (const char* good : {"240", "-3.5", "0.25", "1e2"}) EXPECT_TRUE(ScriptParser::parseNumber(good, v)) << good;
    // The whole word must be a finite decimal number. C's strtod would read "nan", "inf" and
    // "0x10" and would stop quietly at the "p" of "12px"; "1e999" is too large for a double.
    for (const char* bad : {"", "12px", "nan", "inf", "0x10", "1e999", "4 2"}) {
        EXPECT_FALSE(ScriptParser::parseNumber(bad, v)) << bad;
    }
}

TEST(JsonLineWriter, EscapesTextAndWritesShortNumbers) {
    // The literal "a\xff" "b" is split because a hex escape takes in as many hex digits as follow,
    // and `b` is one of them.
    const std::string line = JsonLineWriter()
                                 .field("text", "say \"hi\"\\\n\t\x01 레벨")
                                 .field("bad", std::string("a\xff" "b"))
                                 .field("x", 53.333332)
                                 .field("n", -0.0)
                                 .field("inf", 1.0 / 0.0)
                                 .field("ok", true)
                                 .field("color", std::vector<int>{255, 200, 0})
                                 .str();
    // The stray byte 0xFF becomes U+FFFD (EF BF BD), so the line stays valid UTF-8, while proper
    // Korean text passes unescaped. Numbers keep six significant digits, minus zero loses its
    // sign, and infinity becomes null because JSON has no way to write it.
    EXPECT_EQ(line,
              "{\"text\":\"say \\\"hi\\\"\\\\\\n\\t\\u0001 레벨\",\"bad\":\"a\xEF\xBF\xBD" "b\",\"x\":53.3333,\"n\":0,"
              "\"inf\":null,\"ok\":true,\"color\":[255,200,0]}");
}

// Children are listed by z, not in the order they were added: the sprite goes in first but has z
// 3, so it comes after the label (1) and the menu (2). The menu's items follow the menu directly,
// one level deeper.
TEST_F(ScriptTest, DumpDescribesEveryNodeInDrawingOrder) {
    auto sprite = Sprite::create("dot.png");
    sprite->setPosition(30, 685);
    sprite->setColor({46, 215, 210});
    sprite->setScale(1.5f);
    sprite->setTag(0);
    layer->addChild(sprite, 3);
    auto label = Label::create("S2-15", "DroidSans", 24);
    label->setPosition(240, 90);
    layer->addChild(label, 1);
    auto off = ImageMenuItem::create("btn_disabled.png", "", "");
    auto on = ImageMenuItem::create("btn.png", "btn_clicked.png", "");
    auto toggle = ToggleItem::create({off, on});
    // Index 1 picks `on`, so the toggle must report "btn.png" and not the picture of its first
    // item.
    toggle->setSelectedIndex(1);
    auto disabled = ImageMenuItem::create("btn.png", "btn_clicked.png", "btn_disabled.png");
    disabled->setEnabled(false);
    auto menu = Menu::create({toggle, disabled});
    menu->setPosition(240, 72);
    // The row is centred on the menu: two items 40 wide with a gap of 20 have their centres at x
    // -30 and 30, which gives wx 210 and 270.
    menu->layOutInRow(20);
    // Hidden nodes are still dumped, and `visible` is each node's own flag: the items below this
    // menu keep true.
    menu->setVisible(false);
    layer->addChild(menu, 2);
    // Moves the world positions but not the local ones: the menu stays at y 72 while its wy
    // becomes 72 + 10 = 82.
    layer->setPosition(0, 10);

    ASSERT_EQ(run("dump\n"), 0);
    const std::vector<std::string> expected = {
        R"({"node":{"depth":0,"type":"Scene","class":"Scene","tag":-1,"z":0,"x":0,"y":0,"wx":0,"wy":0,"visible":true,"opacity":255,"color":[255,255,255],"rotation":0,"scale":1}})",
        R"({"node":{"depth":1,"type":"Layer","class":"PlayLayer","tag":-1,"z":0,"x":0,"y":10,"wx":0,"wy":10,"visible":true,"opacity":255,"color":[255,255,255],"rotation":0,"scale":1}})",
        R"({"node":{"depth":2,"type":"Label","class":"Label","tag":-1,"z":1,"x":240,"y":90,"wx":240,"wy":100,"visible":true,"opacity":255,"color":[255,255,255],"rotation":0,"scale":1,"text":"S2-15","font_size":24}})",
        R"({"node":{"depth":2,"type":"Menu","class":"Menu","tag":-1,"z":2,"x":240,"y":72,"wx":240,"wy":82,"visible":false,"opacity":255,"color":[255,255,255],"rotation":0,"scale":1}})",
        R"({"node":{"depth":3,"type":"Toggle","class":"Toggle","tag":-1,"z":0,"x":-30,"y":0,"wx":210,"wy":82,"visible":true,"opacity":255,"color":[255,255,255],"rotation":0,"scale":1,"picture":"btn.png","enabled":true,"selected":1}})",
        R"({"node":{"depth":3,"type":"MenuItem","class":"MenuItem","tag":-1,"z":0,"x":30,"y":0,"wx":270,"wy":82,"visible":true,"opacity":255,"color":[255,255,255],"rotation":0,"scale":1,"picture":"btn_disabled.png","enabled":false}})",
        R"({"node":{"depth":2,"type":"Sprite","class":"Sprite","tag":0,"z":3,"x":30,"y":685,"wx":30,"wy":695,"visible":true,"opacity":255,"color":[46,215,210],"rotation":0,"scale":1.5,"picture":"dot.png"}})",
    };
    EXPECT_EQ(output, expected);
}

TEST_F(ScriptTest, TouchCommandsReachTheSceneInDesignUnits) {
    // Steps short enough that the engine adds no resampled moves of its own.
    ASSERT_EQ(run("down 10 20\nmove 11.5 20\nup 12 20\ntap 5 5\ndrag 0 0 16 8 4\n"), 0);
    const std::vector<std::string> expected = {
        "began 10,20", "moved 11.5,20", "ended 12,20", "began 5,5", "ended 5,5",
        "began 0,0",   "moved 4,2", "moved 8,4", "moved 12,6", "moved 16,8", "ended 16,8"};
    EXPECT_EQ(layer->events, expected);
    layer->events.clear();
    ASSERT_EQ(run("drag 0 0 10 10\n"), 0);
    EXPECT_EQ(layer->events.size(), 10u);  // down, 8 moves, up
}

// The waits add up to 0.1 + 0.1 + 0.31 = 0.51 s, and the clock must show exactly 510,000
// microseconds more, although 1/30 s is no whole number of microseconds: rounding must not pile up
// from frame to frame.
TEST_F(ScriptTest, WaitRunsFramesAndMovesTheVirtualClockExactly) {
    auto clock = std::make_unique<VirtualClock>(1'000'000);
    // The services own the clock from here on; the returned pointer is kept just to read the time
    // at the end.
    VirtualClock* raw = mServices.setClock(std::move(clock));
    int ticks = 0;
    bool fired = false;
    layer->schedule("frame", [&](float) { ++ticks; });
    // Due at 0.2 s, which is the sixth frame. Six steps of 1/30 s must therefore count as 0.2 in
    // spite of float rounding, or the callback would come a frame late.
    layer->scheduleOnce("tap", [&](float) { fired = true; }, 0.2f);
    ASSERT_EQ(run("wait 0.1\n"), 0);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(fired);
    ASSERT_EQ(run("wait 0.1\n"), 0);
    EXPECT_TRUE(fired);
    ASSERT_EQ(run("wait 0.31\n"), 0);  // 9 frames and one of 0.01 s
    // 3 + 3 + 10: the short frame that fills up the last wait ticks like a full one.
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(raw->nowMicros(), 1'000'000 + 510'000);
}

// Each refused line yields one numbered message and adds one to the result. The seventh line is
// good and must still reach the layer, so a failure never stops the script.
TEST_F(ScriptTest, BadLinesPrintAnErrorAndTheScriptGoesOn) {
    const int failures = run("jump 1 2\ntap 1\ntap one 2\nwait -1\ndrag 0 0 1 1 0\nscreenshot a.png\ndown 7 7\n");
    EXPECT_EQ(failures, 6);
    const std::vector<std::string> expected = {
        R"({"error":"line 1: unknown command \"jump\""})",
        R"({"error":"line 2: tap: wants 2 arguments"})",
        R"({"error":"line 3: tap: coordinates must be numbers, not \"one 2\""})",
        R"({"error":"line 4: wait: wants a number of seconds from 0 to 600, not \"-1\""})",
        R"({"error":"line 5: drag: the number of moves must be a whole number from 1 to 1000"})",
        R"({"error":"line 6: screenshot: this run has no renderer that draws pixels"})",
    };
    EXPECT_EQ(output, expected);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began 7,7"}));
}

TEST_F(ScriptTest, QuitEndsTheScriptAndGameCommandsCanBeAdded) {
    int backs = 0;
    // A handler reports failure by returning false with its reason in `err`; the runner puts the
    // line number and command name in front and counts the failure.
    runner->setCommand("back", [&](const ScriptCommand& c, std::string& err) {
        if (!c.args.empty()) {
            err = "takes no arguments";
            return false;
        }
        ++backs;
        runner->emit(R"({"host":"showExitDlg","args":[]})");
        return true;
    });
    // The second line fails and `quit` keeps the fourth from running, hence one failure and one
    // back.
    EXPECT_EQ(run("back\nback now\nquit\nback\n"), 1);
    EXPECT_EQ(backs, 1);
    const std::vector<std::string> expected = {R"({"host":"showExitDlg","args":[]})",
                                               R"({"error":"line 2: back: takes no arguments"})"};
    EXPECT_EQ(output, expected);
    EXPECT_TRUE(runner->isFinished());
}

TEST_F(ScriptTest, BackPressesTheGivenBackKey) {
    int presses = 0;
    runner->setBackKey([&] { ++presses; });
    EXPECT_EQ(run("back\nback now\nback\n"), 1);
    EXPECT_EQ(presses, 2);
    // The word "back" appears twice because the runner's prefix is followed by the built-in
    // command's own message, which names the command again.
    EXPECT_EQ(output, (std::vector<std::string>{R"({"error":"line 2: back: back takes no arguments"})"}));
}

// Ending the main loop from inside a command works like `quit`: the remaining tap is not run, and
// lines left over do not count as failures.
TEST_F(ScriptTest, EndingTheMainLoopEndsTheScript) {
    runner->setCommand("exit", [](const ScriptCommand&, std::string&) {
        SceneRunner::current().endMainLoop();
        return true;
    });
    EXPECT_EQ(run("exit\ntap 1 1\n"), 0);
    EXPECT_TRUE(layer->events.empty());
}

TEST_F(ScriptTest, BackgroundGoesThroughTheApplication) {
    // Never handed to the runner, so it has to exist before the script runs: constructing it is
    // what lets the commands find it.
    PausingApp app;
    int ticks = 0;
    layer->schedule("frame", [&](float) { ++ticks; });
    ASSERT_EQ(run("background\nwait 1\nforeground\nwait 0.1\n"), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The one-second wait falls while the frame loop is stopped and adds no ticks; the three come
    // from the 0.1 s after `foreground`.
    EXPECT_EQ(ticks, 3);
}

// With a driver, a repeated `background` or `foreground` must not reach the application a second
// time. The frames are 3 for 0.1 s and 2 for 0.05 s (one full, one for the rest), and none in the
// background. The renderer must have begun the same five, so these frames draw as well as tick.
TEST_F(ScriptTest, WithADriverWaitsStepItsFramesAndTheLifeCycleReachesTheApplicationOnce) {
    PausingApp app;
    FrameSurface surface;
    FrameDriver driver(app, surface, SceneRunner::current(), FrameDriver::SLEEPING_LOOP);
    runner->setDriver(&driver);
    int ticks = 0;
    layer->schedule("frame", [&](float) { ++ticks; });
    ASSERT_EQ(run("wait 0.1\nbackground\nbackground\nwait 1\nforeground\nforeground\nwait 0.05\n"), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(mRenderer->framesBegun(), 5);
}

TEST_F(ScriptTest, SettingsPrintsTheStoreWithTypedValues) {
    auto store = std::make_unique<MemoryKeyValueStore>();
    store->setBool("gSpeakerOn", true);
    store->setInt("gHeldStarPoint", 120);
    store->setInt("mFailedCnt", -2);
    mServices.setStore(std::move(store));
    ASSERT_EQ(run("settings\n"), 0);
    // Keys come out in alphabetical order, not in the order they were set, and a bool prints as
    // true instead of 1.
    EXPECT_EQ(output, (std::vector<std::string>{
                          R"({"settings":{"gHeldStarPoint":120,"gSpeakerOn":true,"mFailedCnt":-2}})"}));
}

namespace {
// Returns a source that hands out the lines one by one and then returns false. The position sits
// behind a shared pointer so that copies of the source move on together, and so that the lambda,
// which is const, can advance it.
ScriptPlayer::LineSource linesOf(const std::vector<std::string>& lines) {
    auto next = std::make_shared<size_t>(0);
    return [lines, next](std::string& line) {
        if (*next >= lines.size()) return false;
        line = lines[(*next)++];
        return true;
    };
}
}  // namespace

// play() takes the current time in seconds, and a wait counts from the call that reached it:
// started at 100.0, `wait 0.5` still holds at 100.49 and lets go at 100.5. A tap makes two events,
// so the counts 2 and 6 stand for one tap and three. Frames stay at 0 because in real time the
// player does not step the engine.
TEST_F(ScriptTest, InRealTimeAWaitHoldsTheNextLineBackWithoutRunningFrames) {
    int frames = 0;
    layer->schedule("frame", [&](float) { ++frames; });
    ScriptPlayer player(*runner, linesOf({"tap 10 10", "wait 0.5", "tap 20 20", "wait 90000", "tap 30 30"}),
                        ScriptPlayer::Timing::Real);
    player.play(100.0);
    EXPECT_EQ(layer->events.size(), 2u);  // the first tap; the wait only holds the script
    EXPECT_EQ(frames, 0);
    player.play(100.49);
    EXPECT_EQ(layer->events.size(), 2u);
    player.play(100.5);
    // The second tap, then the over-long wait is refused as in a headless run and the last tap runs.
    EXPECT_EQ(layer->events.size(), 6u);
    EXPECT_EQ(player.failures(), 1);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_NE(output[0].find("from 0 to 600"), std::string::npos) << output[0];
    EXPECT_TRUE(player.isFinished());
    EXPECT_FALSE(runner->isFinished());  // the end of the lines is no `quit`
}

// In an open-ended script, a source that returns false means "nothing yet" and not the end, so the
// player asks again on a later call. Just `quit` finishes this one.
TEST_F(ScriptTest, AnOpenEndedScriptTakesLinesThatComeLater) {
    std::deque<std::string> pending{"tap 10 10", "wait 0.5"};
    ScriptPlayer player(
        *runner,
        [&](std::string& line) {
            if (pending.empty()) return false;
            line = pending.front();
            pending.pop_front();
            return true;
        },
        ScriptPlayer::Timing::Real);
    player.setOpenEnded(true);
    player.play(10.0);
    EXPECT_EQ(layer->events.size(), 2u);
    pending.push_back("tap 20 20");
    // The new line is already there, but the wait begun at 10.0 runs until 10.5 and still holds it
    // back.
    player.play(10.4);  // still waiting
    EXPECT_EQ(layer->events.size(), 2u);
    player.play(10.5);
    EXPECT_EQ(layer->events.size(), 4u);
    EXPECT_FALSE(player.isFinished());
    pending.push_back("quit");
    player.play(11.0);
    EXPECT_TRUE(player.isFinished());
}

// One call to play() is enough: in virtual time a wait runs its own frames at once instead of
// returning to the caller. Here the runner is finished too, because the script ended with `quit`.
TEST_F(ScriptTest, InVirtualTimeEveryLineRunsAndWaitsRunTheirFrames) {
    int frames = 0;
    layer->schedule("frame", [&](float) { ++frames; });
    ScriptPlayer player(*runner, linesOf({"wait 0.1", "quit", "tap 1 1"}), ScriptPlayer::Timing::Virtual);
    player.play(0.0);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(layer->events.empty());  // nothing after `quit`
    EXPECT_TRUE(player.isFinished());
    EXPECT_TRUE(runner->isFinished());
}
