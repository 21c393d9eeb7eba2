#pragma once

#include <memory>
#include <string>

#include "engine/sdl/DesktopLauncher.h"

namespace engine {

class EglOffscreenContext;

// The game without a window (--headless): an offscreen EGL context of the frame size drawn by the
// same renderer as a window, so screenshots show what a window shows; silent audio; a virtual
// clock that moves only with the script's `wait`. The --script runs line by line as it comes, and
// the run ends after its last line.
class HeadlessLauncher : public DesktopLauncher {
public:
    HeadlessLauncher(Application& app, LaunchOptions options);
    ~HeadlessLauncher() override;

protected:
    bool bringUpPlatform(std::string& error) override;
    int runLoop() override;
    void shutDownPlatform() override;
    Size drawableSize() const override;

private:
    std::unique_ptr<EglOffscreenContext> mOffscreen;
};

}  // namespace engine
