#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Vec2.h"
#include "engine/sdl/DesktopLauncher.h"

namespace engine {

class HeadlessRunner;
class SdlInputTranslator;
class SdlWindow;

// The game in a desktop window: a GL ES 2 context through SDL, SDL2_mixer audio (silent, said
// once, without a sound device), the real clock, and the window's events: touches from the mouse,
// the close button, Escape as the back key, F11, Ctrl+V, minimising and restoring as background
// and foreground, and resizing, which keeps the design's shape. A --script runs between the
// frames in real time.
class WindowLauncher : public DesktopLauncher {
public:
    WindowLauncher(Application& app, LaunchOptions options);
    ~WindowLauncher() override;

protected:
    bool bringUpPlatform(std::string& error) override;
    int runLoop() override;
    void shutDownPlatform() override;
    Size drawableSize() const override;

private:
    // What the window's run keeps between frames.
    struct WindowState {
        bool fullScreen = false;
        Size size;  // the window's size when it is not full screen
    };
    // Hands the window's pending events on: touches to the scene runner, the close button, the back
    // key, F11 and Ctrl+V, background and foreground to the driver, and size changes to the view.
    void handleWindowEvents(SdlInputTranslator& input, WindowState& window, FrameDriver& driver);
    void addWindowCommands(HeadlessRunner& script);
    // The lines of the --script file (or standard input); false, with a message, when unreadable.
    bool readScriptLines(std::vector<std::string>& lines) const;
    Size designSize() const;
    // The picture's rectangle in the drawable: the design's shape, centred.
    Rect pictureRect() const;
    void placePicture();

    std::unique_ptr<SdlWindow> mWindow;
    bool mVideoUp = false;
};

}  // namespace engine
