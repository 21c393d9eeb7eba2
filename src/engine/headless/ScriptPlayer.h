#pragma once

#include <functional>
#include <string>

namespace engine {

class HeadlessRunner;

// Plays the lines of a script on a runner, in one of two timings. Virtual: every line runs at
// once, and `wait` runs its frames on the spot (a headless run, whose clock moves only then).
// Real: the lines run between the frames of a window on the real clock, and a `wait` holds the
// next line back until that much time has passed, while the window goes on drawing.
class ScriptPlayer {
public:
    enum class Timing { Virtual, Real };
    // The next line of the script into `line`; false at its end.
    using LineSource = std::function<bool(std::string& line)>;

    ScriptPlayer(HeadlessRunner& runner, LineSource source, Timing timing);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // Runs the lines that are due at `now` (seconds on the real clock; ignored in virtual
    // timing, where every line is due).
    void play(double now);
    // The source's end is the script's end, unless more lines may come later (a page that is
    // handed its lines in batches): then the next play asks the source again.
    void setOpenEnded(bool openEnded) { mOpenEnded = openEnded; }
    // The script has ended: its last line ran, or `quit`.
    bool isFinished() const;
    int failures() const { return mFailures; }

private:
    HeadlessRunner& mRunner;
    LineSource mSource;
    Timing mTiming;
    bool mOpenEnded = false;
    bool mSourceEnded = false;
    int mLineNumber = 0;
    int mFailures = 0;
    double mResumeAt = 0.0;
    double mPendingWait = 0.0;
};

}  // namespace engine
