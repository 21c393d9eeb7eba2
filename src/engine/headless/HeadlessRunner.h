#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "engine/SceneRunner.h"
#include "engine/headless/ScriptParser.h"

namespace engine {

class FrameDriver;

// Runs headless scripts against the scene runner: down, move, up, tap, drag, wait, background,
// foreground, dump, settings, screenshot and quit, back once a back key is given, plus whatever
// commands the game adds (or its own versions of these). Output goes, one JSON object a line, to the output sink; a line
// that cannot be run prints {"error":"line N: ..."} and the script goes on.
class HeadlessRunner {
public:
    using OutputSink = std::function<void(const std::string& line)>;
    // Runs a command; false with a message when it cannot be run.
    using CommandHandler = std::function<bool(const ScriptCommand& command, std::string& error)>;
    using ScreenshotWriter = std::function<bool(const std::string& path, std::string& error)>;

    // Without a sink, lines go to standard output.
    explicit HeadlessRunner(SceneRunner& runner, OutputSink sink = {});

    // Adds a command, or replaces a built-in one of the same name.
    void setCommand(const std::string& name, CommandHandler handler);
    // Adds `back`, a press of the back key: it takes no arguments and calls `press`.
    void setBackKey(std::function<void()> press);
    bool hasCommand(const std::string& name) const { return mCommands.count(name) != 0; }
    // The handler of a command, or an empty one when there is no such command.
    CommandHandler command(const std::string& name) const {
        auto it = mCommands.find(name);
        return it == mCommands.end() ? CommandHandler{} : it->second;
    }
    void setScreenshotWriter(ScreenshotWriter writer) { mScreenshot = std::move(writer); }
    // Writes one line to the output (for the game's own lines, such as host calls).
    void emit(const std::string& jsonLine) const { mSink(jsonLine); }
    const OutputSink& sink() const { return mSink; }

    // Runs one script line. False when it failed (its error line has been printed).
    bool runLine(const std::string& text, int lineNumber);
    // Runs lines until the input ends, `quit` runs or the main loop is ended. Returns the number
    // of lines that failed.
    int runScript(std::istream& in);
    bool isFinished() const { return mFinished; }

    // Advances time by `seconds` in frames of the frame interval (the last one shorter when the
    // time is not a whole number of frames), moving a virtual clock along exactly.
    void advance(double seconds);
    // What a valid `wait` does with its seconds: `advance` unless replaced (an empty handler
    // restores that); a window's script player only notes them.
    using WaitHandler = std::function<void(double seconds)>;
    void setWaitHandler(WaitHandler handler) { mWaitHandler = std::move(handler); }

    // The frame driver of the run: `wait` steps its frames, `background` and `foreground` go
    // through it. Without one, frames go to the scene runner and the two reach the application.
    void setDriver(FrameDriver* driver) { mDriver = driver; }

    SceneRunner& sceneRunner() const { return mRunner; }

private:
    // A built-in command after its number of arguments has been checked.
    using Builtin = bool (HeadlessRunner::*)(const ScriptCommand& command, std::string& error);
    struct BuiltinCommand {
        const char* name;
        size_t minArgs;
        size_t maxArgs;
        Builtin run;
    };
    static const BuiltinCommand BUILTINS[];

    void addBuiltins();
    void error(int line, const std::string& message) const;
    bool touchAt(SceneRunner::TouchPhase phase, const ScriptCommand& command, std::string& error);
    bool touchDown(const ScriptCommand& command, std::string& error);
    bool touchMove(const ScriptCommand& command, std::string& error);
    bool touchUp(const ScriptCommand& command, std::string& error);
    bool tap(const ScriptCommand& command, std::string& error);
    bool drag(const ScriptCommand& command, std::string& error);
    bool wait(const ScriptCommand& command, std::string& error);
    bool background(const ScriptCommand& command, std::string& error);
    bool foreground(const ScriptCommand& command, std::string& error);
    bool dump(const ScriptCommand& command, std::string& error);
    bool settings(const ScriptCommand& command, std::string& error);
    bool screenshot(const ScriptCommand& command, std::string& error);
    bool quit(const ScriptCommand& command, std::string& error);

    SceneRunner& mRunner;
    FrameDriver* mDriver = nullptr;
    OutputSink mSink;
    std::map<std::string, CommandHandler> mCommands;
    ScreenshotWriter mScreenshot;
    WaitHandler mWaitHandler;
    bool mFinished = false;
    double mVirtualSeconds = 0.0;  // time advanced so far, so the clock does not drift by rounding
    long long mClockStart = 0;
    bool mClockStartKnown = false;
};

}  // namespace engine
