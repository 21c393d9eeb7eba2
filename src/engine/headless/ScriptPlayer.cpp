/*
 * Feeds lines from a source to a runner until a wait is due, the source gives no more or the run
 * ends, counting the lines that fail.
 */
#include "engine/headless/ScriptPlayer.h"

#include <utility>

#include "engine/SceneRunner.h"
#include "engine/headless/HeadlessRunner.h"

namespace engine {

ScriptPlayer::ScriptPlayer(HeadlessRunner& runner, LineSource source, Timing timing)
    : mRunner(runner), mSource(std::move(source)), mTiming(timing) {
    // In real time a wait only holds the script back; the window's own frames pass the time.
    if (mTiming == Timing::Real) mRunner.setWaitHandler([this](double seconds) { mPendingWait = seconds; });
}

ScriptPlayer::~ScriptPlayer() {
    // The handler captures this player, so the runner must not keep it.
    if (mTiming == Timing::Real) mRunner.setWaitHandler({});
}

void ScriptPlayer::play(double now) {
    std::string line;
    while (!isFinished() && !mRunner.sceneRunner().isMainLoopEnded()) {
        // Tested before the source is asked, so no line is taken and then lost during a wait.
        if (mTiming == Timing::Real && now < mResumeAt) return;
        if (!mSource(line)) {
            mSourceEnded = !mOpenEnded;
            return;
        }
        // Cleared for each line, or an old wait would count again. A wait of 2.5 met at 10.0
        // resumes at 12.5.
        mPendingWait = 0.0;
        if (!mRunner.runLine(line, ++mLineNumber)) ++mFailures;
        if (mPendingWait > 0.0) mResumeAt = now + mPendingWait;
    }
}

bool ScriptPlayer::isFinished() const { return mSourceEnded || mRunner.isFinished(); }

}  // namespace engine
