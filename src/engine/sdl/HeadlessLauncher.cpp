/*
 * Runs the game from a script with no window: bringUpPlatform swaps in a virtual clock, an
 * offscreen context, a GLES renderer and silent audio, and runLoop then feeds script lines to the
 * scene runner. The context must exist before the renderer that draws into it. The frame size in
 * mOptions sizes both, and drawableSize reports the context's own size once there is one.
 */
#include "engine/sdl/HeadlessLauncher.h"

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FrameDriver.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/JsonLineWriter.h"
#include "engine/headless/ScriptPlayer.h"
#include "engine/headless/ScriptSource.h"

namespace engine {

HeadlessLauncher::HeadlessLauncher(Application& app, LaunchOptions options) : DesktopLauncher(app, std::move(options)) {}

// By the time the base destructor runs, a virtual call no longer reaches this class, so the
// context is released here. Resetting an already empty pointer does nothing, so an earlier
// shutdown does no harm.
HeadlessLauncher::~HeadlessLauncher() { shutDownPlatform(); }

bool HeadlessLauncher::bringUpPlatform(std::string& error) {
    Clock::install(std::make_unique<VirtualClock>());
    mOffscreen = EglOffscreenContext::create(static_cast<int>(mOptions.frame.width),
                                             static_cast<int>(mOptions.frame.height), error);
    if (!mOffscreen) return false;
    installRenderer(std::make_unique<GlesRenderer>(mOptions.frame));
    AudioEngine::install(std::make_unique<SilentAudioEngine>());
    return true;
}

Size HeadlessLauncher::drawableSize() const {
    if (!mOffscreen) return mOptions.frame;
    return {static_cast<float>(mOffscreen->width()), static_cast<float>(mOffscreen->height())};
}

void HeadlessLauncher::shutDownPlatform() { mOffscreen.reset(); }

int HeadlessLauncher::runLoop() {
    SceneRunner& runner = SceneRunner::current();
    // Frames come only from the script's waits, each drawn, as a refresh of a screen would.
    FrameDriver driver(mApp, surface(), runner, FrameDriver::SLEEPING_LOOP);
    HeadlessRunner script(runner);
    prepareScript(script, driver);
    if (mOptions.scriptPath.empty()) return 0;
    // Standard input line by line as it comes, so that a program feeding it sees each answer first.
    ScriptSource source;
    if (!openScript(source)) return 2;
    // The callback supplies one line per call, and false ends the script. False covers both the
    // end of input and a read error; only the error also emits a JSON line.
    ScriptPlayer player(
        script,
        [&](std::string& line) {
            if (source.next(line)) return true;
            if (!source.error().empty()) script.emit(JsonLineWriter().field("error", source.error()).str());
            return false;
        },
        ScriptPlayer::Timing::Virtual);
    player.play(0.0);
    return 0;
}

}  // namespace engine
