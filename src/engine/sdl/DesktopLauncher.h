#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/LaunchOptions.h"
#include "engine/SceneRequest.h"
#include "engine/Vec2.h"

namespace engine {

class Application;
class HeadlessRunner;
class EglOffscreenContext;
class FramePacer;
class SdlInputTranslator;
class GlesRenderer;
class Scene;
class ScriptSource;
class SdlWindow;

// Brings the desktop platform up for an application and runs it: a window with a GL ES 2 context
// through SDL (with --headless an offscreen EGL context instead), the GLES2 renderer, SDL2_ttf text, SDL2_mixer audio (silent
// when headless), the real clock (virtual when headless), file utilities over the asset root and
// the data directory, and the view at the frame size. Then it launches the application and runs
// the window's event loop, or the headless script, until the end. A window runs a --script too,
// in real time.
class DesktopLauncher {
public:
    DesktopLauncher(Application& app, LaunchOptions options);
    ~DesktopLauncher();

    const LaunchOptions& options() const { return mOptions; }

    // Builds the scene that --scene names; null with a message when it cannot. Without a factory
    // only "menu" is accepted, and it keeps the first scene.
    using SceneFactory = std::function<std::shared_ptr<Scene>(const SceneRequest& sceneRequest, std::string& error)>;
    void setSceneFactory(SceneFactory factory) { mSceneFactory = std::move(factory); }
    // Called once the headless runner exists, before the script starts (to add commands).
    void setHeadlessSetup(std::function<void(HeadlessRunner&)> setup) { mHeadlessSetup = std::move(setup); }
    // The window's close button; ends the main loop unless replaced.
    void setQuitHandler(std::function<void()> handler) { mQuitHandler = std::move(handler); }
    // The Escape key (the desktop's back key); nothing unless set.
    void setBackKeyHandler(std::function<void()> handler) { mBackKeyHandler = std::move(handler); }
    // The paste key (Ctrl+V) in a window; nothing unless set.
    void setPasteHandler(std::function<void()> handler) { mPasteHandler = std::move(handler); }

    // Returns the process exit status: 0 after a normal end, 1 when the platform cannot be brought
    // up, 2 for a launch or script that cannot start. Messages go to standard error.
    int run();

    // The asset root used when --assets is not given: the source tree's assets, else the
    // installed ones.
    static std::string defaultAssetsDir();

private:
    bool bringUp(std::string& error);
    bool applySceneOption(std::string& error);
    int runWindowed();
    // What a window's run keeps between frames.
    struct WindowState {
        bool inBackground = false;
        bool fullScreen = false;
        Size size;  // the window's size when it is not full screen
    };
    // Hands the window's pending events on: touches to the scene runner, the close button, the back
    // key, F11 and Ctrl+V, background and foreground, and size changes to the view.
    void handleWindowEvents(SdlInputTranslator& input, WindowState& window, FramePacer& pacer);
    void addWindowCommands(HeadlessRunner& script);
    Size designSize() const;
    // The picture's rectangle in the drawable: the design's shape, centred.
    Rect pictureRect() const;
    void placePicture();
    int runHeadless();
    // The screenshot writer and the game's own commands, for a script of either kind of run.
    void prepareScript(HeadlessRunner& script);
    // The lines of the --script file (or standard input); false, with a message, when unreadable.
    // The script of --script: standard input, or a regular file of a bounded size; false, said on
    // standard error, when it cannot be read.
    bool openScript(ScriptSource& source) const;
    bool readScriptLines(std::vector<std::string>& lines) const;
    void shutDown();
    // The drawable in pixels, told to the renderer.
    Size updateOutputSize();

    Application& mApp;
    LaunchOptions mOptions;
    SceneFactory mSceneFactory;
    std::function<void(HeadlessRunner&)> mHeadlessSetup;
    std::function<void()> mQuitHandler;
    std::function<void()> mBackKeyHandler;
    std::function<void()> mPasteHandler;
    std::unique_ptr<SdlWindow> mWindow;              // a window's run
    std::unique_ptr<EglOffscreenContext> mOffscreen;  // a headless run
    GlesRenderer* mRenderer = nullptr;                // installed as Renderer::current()
    bool mVideoUp = false;
};

}  // namespace engine
