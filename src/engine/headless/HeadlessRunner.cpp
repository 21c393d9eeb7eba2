/*
 * Turns script lines into calls on the scene runner and prints results and errors as JSON lines.
 * runScript feeds lines to runLine, which looks commands up in one map shared by the built-ins and
 * those set from outside. A handler reports failure by returning false with a message, which
 * runLine prints with the line number. The touch commands ask for no frames themselves; those come
 * from advance(), which wait calls unless a handler replaces it.
 */
#include "engine/headless/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <istream>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/headless/JsonLineWriter.h"
#include "engine/headless/NodeDumper.h"
#include "engine/headless/ScriptSource.h"

namespace engine {

namespace {
// Accepts an optional minus and digits, at most ten characters in all: "-42" passes, while "-",
// "+5", "1.5" and "-2147483648" (eleven characters) do not.
bool isIntegerText(const std::string& v) {
    if (v.empty()) return false;
    size_t i = v[0] == '-' ? 1 : 0;
    if (i >= v.size()) return false;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
    }
    return v.size() < 11;
}

// The point X Y at argument `at`.
bool readPoint(const ScriptCommand& c, size_t at, Vec2& p, std::string& err) {
    double x = 0, y = 0;
    if (at + 1 >= c.args.size()) {
        err = "wants the coordinates X Y";
        return false;
    }
    // p is written only after both numbers parse, so a failure leaves the caller's point as it
    // was.
    if (!ScriptParser::parseNumber(c.args[at], x) || !ScriptParser::parseNumber(c.args[at + 1], y)) {
        err = "coordinates must be numbers, not \"" + c.args[at] + " " + c.args[at + 1] + "\"";
        return false;
    }
    p = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Both bounds are inclusive. Equal ones give "wants 2 arguments", different ones "wants 4 to 5
// arguments".
bool checkArity(const ScriptCommand& c, size_t min, size_t max, std::string& err) {
    if (c.args.size() >= min && c.args.size() <= max) return true;
    err = min == max ? "wants " + std::to_string(min) + " argument" + (min == 1 ? "" : "s")
                     : "wants " + std::to_string(min) + " to " + std::to_string(max) + " arguments";
    return false;
}

using Phase = SceneRunner::TouchPhase;
}  // namespace

HeadlessRunner::HeadlessRunner(SceneRunner& runner, OutputSink sink) : mRunner(runner), mSink(std::move(sink)) {
    if (!mSink) {
        mSink = [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            // Flushed line by line so that a program reading through a pipe gets each result at
            // once.
            std::fflush(stdout);
        };
    }
    addBuiltins();
}

void HeadlessRunner::setCommand(const std::string& name, CommandHandler handler) {
    mCommands[name] = std::move(handler);
}

void HeadlessRunner::setBackKey(std::function<void()> press) {
    setCommand("back", [press = std::move(press)](const ScriptCommand& command, std::string& err) {
        if (!command.args.empty()) {
            err = "back takes no arguments";
            return false;
        }
        press();
        return true;
    });
}

void HeadlessRunner::error(int line, const std::string& message) const {
    emit(JsonLineWriter().field("error", "line " + std::to_string(line) + ": " + message).str());
}

bool HeadlessRunner::runLine(const std::string& text, int lineNumber) {
    ScriptCommand command;
    // A line that yields no command counts as run, not as a failure.
    if (!ScriptParser::parseLine(text, lineNumber, command)) return true;
    auto it = mCommands.find(command.name);
    if (it == mCommands.end()) {
        error(lineNumber, "unknown command \"" + command.name + "\"");
        return false;
    }
    std::string message;
    // A copy, because a handler may call setCommand for its own name and would otherwise destroy
    // the function it is running in.
    const CommandHandler handler = it->second;
    if (!handler(command, message)) {
        error(lineNumber, command.name + ": " + message);
        return false;
    }
    // A command can end the main loop, for instance a wait whose frames do so; runScript then
    // stops before the next line.
    if (mRunner.isMainLoopEnded()) mFinished = true;
    return true;
}

int HeadlessRunner::runScript(std::istream& in) {
    int failures = 0;
    ScriptSource source;
    source.openStream(in);
    std::string line;
    int number = 0;
    while (!mFinished && source.next(line)) {
        ++number;
        if (!runLine(line, number)) ++failures;
    }
    // A failure of the source itself is reported without a line number and adds one to the count.
    if (!source.error().empty()) {
        emit(JsonLineWriter().field("error", source.error()).str());
        ++failures;
    }
    return failures;
}

void HeadlessRunner::advance(double seconds) {
    auto* clock = dynamic_cast<VirtualClock*>(&Clock::current());
    if (clock != nullptr && !mClockStartKnown) {
        mClockStart = clock->nowMicros();
        mClockStartKnown = true;
    }
    const double interval = mRunner.getFrameInterval();
    double left = seconds;
    while (left > 1e-9 && !mRunner.isMainLoopEnded()) {
        // The tolerance absorbs the rounding left by repeated subtraction, so no tiny extra frame
        // follows. With an interval of 0.1, 0.25 seconds run as frames of 0.1, 0.1 and 0.05.
        const double dt = left + 1e-9 >= interval ? interval : left;
        left -= dt;
        mVirtualSeconds += dt;
        // Set before the frame runs, and from the total rather than by adding rounded steps: at
        // 1/60 s the clock stands 16667, 33333 and 50000 microseconds past its start, where
        // rounded steps would reach 50001.
        if (clock != nullptr) clock->setMicros(mClockStart + std::llround(mVirtualSeconds * 1e6));
        if (mDriver != nullptr) {
            mDriver->step(dt);
        } else {
            mRunner.frame(dt);
        }
    }
}

// Each row gives the name, the fewest and most arguments, and the method. The methods index args
// relying on these limits.
const HeadlessRunner::BuiltinCommand HeadlessRunner::BUILTINS[] = {
    {"down", 2, 2, &HeadlessRunner::touchDown},
    {"move", 2, 2, &HeadlessRunner::touchMove},
    {"up", 2, 2, &HeadlessRunner::touchUp},
    {"tap", 2, 2, &HeadlessRunner::tap},
    {"drag", 4, 5, &HeadlessRunner::drag},
    {"wait", 1, 1, &HeadlessRunner::wait},
    {"background", 0, 0, &HeadlessRunner::background},
    {"foreground", 0, 0, &HeadlessRunner::foreground},
    {"dump", 0, 0, &HeadlessRunner::dump},
    {"settings", 0, 0, &HeadlessRunner::settings},
    {"screenshot", 1, 1, &HeadlessRunner::screenshot},
    {"quit", 0, 0, &HeadlessRunner::quit},
};

void HeadlessRunner::addBuiltins() {
    for (const BuiltinCommand& builtin : BUILTINS) {
        // The table row is copied but the runner is captured by pointer, so it must stay at its
        // address while a handler, even one fetched with command(), can still be called. The &&
        // keeps the method from running after a wrong argument count.
        mCommands[builtin.name] = [this, builtin](const ScriptCommand& c, std::string& err) {
            return checkArity(c, builtin.minArgs, builtin.maxArgs, err) && (this->*builtin.run)(c, err);
        };
    }
}

bool HeadlessRunner::touchAt(SceneRunner::TouchPhase phase, const ScriptCommand& c, std::string& err) {
    Vec2 p;
    if (!readPoint(c, 0, p, err)) return false;
    mRunner.deliverTouch(phase, p);
    return true;
}

bool HeadlessRunner::touchDown(const ScriptCommand& c, std::string& err) { return touchAt(Phase::Began, c, err); }

bool HeadlessRunner::touchMove(const ScriptCommand& c, std::string& err) { return touchAt(Phase::Moved, c, err); }

bool HeadlessRunner::touchUp(const ScriptCommand& c, std::string& err) { return touchAt(Phase::Ended, c, err); }

bool HeadlessRunner::tap(const ScriptCommand& c, std::string& err) {
    Vec2 p;
    if (!readPoint(c, 0, p, err)) return false;
    mRunner.deliverTouch(Phase::Began, p);
    mRunner.deliverTouch(Phase::Ended, p);
    return true;
}

bool HeadlessRunner::drag(const ScriptCommand& c, std::string& err) {
    Vec2 from, to;
    int steps = 8;
    // Both points and the move count are checked before the first touch, so a bad command does not
    // leave a touch begun without its end.
    if (!readPoint(c, 0, from, err) || !readPoint(c, 2, to, err)) return false;
    if (c.args.size() == 5 && !ScriptParser::parseCount(c.args[4], ScriptParser::MAX_DRAG_MOVES, steps)) {
        err = "the number of moves must be a whole number from 1 to " + std::to_string(ScriptParser::MAX_DRAG_MOVES);
        return false;
    }
    mRunner.deliverTouch(Phase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        // i runs from 1 to steps, so the last move lands on the target: from 0,0 to 80,40 in 8
        // moves, the first goes to 10,5 and the last to 80,40.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        mRunner.deliverTouch(Phase::Moved, from + (to - from) * t);
    }
    mRunner.deliverTouch(Phase::Ended, to);
    return true;
}

bool HeadlessRunner::wait(const ScriptCommand& c, std::string& err) {
    double seconds = 0;
    if (!ScriptParser::parseNumber(c.args[0], seconds) || seconds < 0 || seconds > ScriptParser::MAX_WAIT_SECONDS) {
        err = "wants a number of seconds from 0 to " + std::to_string(static_cast<int>(ScriptParser::MAX_WAIT_SECONDS)) +
              ", not \"" + c.args[0] + "\"";
        return false;
    }
    if (mWaitHandler) {
        mWaitHandler(seconds);
    } else {
        advance(seconds);
    }
    return true;
}

// Goes to the first that exists of driver, application and scene runner. foreground uses the same
// order, so the two reach the same object as long as neither driver nor application changes in
// between.
bool HeadlessRunner::background(const ScriptCommand&, std::string&) {
    if (mDriver != nullptr) {
        mDriver->enterBackground();
    } else if (Application* app = Application::instance()) {
        app->onEnteredBackground();
    } else {
        mRunner.stopFrameLoop();
    }
    return true;
}

bool HeadlessRunner::foreground(const ScriptCommand&, std::string&) {
    if (mDriver != nullptr) {
        mDriver->enterForeground();
    } else if (Application* app = Application::instance()) {
        app->onEnteringForeground();
    } else {
        mRunner.startFrameLoop();
    }
    return true;
}

bool HeadlessRunner::dump(const ScriptCommand&, std::string& err) {
    Scene* scene = mRunner.getRunningScene();
    if (scene == nullptr) {
        err = "no scene is running";
        return false;
    }
    NodeDumper::dump(*scene, mSink);
    return true;
}

bool HeadlessRunner::settings(const ScriptCommand&, std::string&) {
    JsonLineWriter values;
    for (const auto& [key, value] : KeyValueStore::current().entries()) {
        // Stored values are text. These forms are written without quotes, so 12 and true come out
        // as a JSON number and boolean, while 1.5 stays a string.
        if (value == "true" || value == "false" || isIntegerText(value)) {
            values.rawField(key, value);
        } else {
            values.field(key, value);
        }
    }
    emit(JsonLineWriter().rawField("settings", values.str()).str());
    return true;
}

bool HeadlessRunner::screenshot(const ScriptCommand& c, std::string& err) {
    if (!mScreenshot) {
        err = "this run has no renderer that draws pixels";
        return false;
    }
    return mScreenshot(c.args[0], err);
}

bool HeadlessRunner::quit(const ScriptCommand&, std::string&) {
    // Takes effect in the loop of runScript; runLine does not look at the flag before running a
    // line.
    mFinished = true;
    return true;
}

}  // namespace engine
