#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/LaunchOptions.h"
#include "engine/SceneRequest.h"
#include "engine/gles/GlesFrameSurface.h"

namespace engine {

class Application;
class FrameDriver;
class GlesRenderer;
class HeadlessRunner;
class Scene;
class ScriptSource;

// What the game's two desktop launchers share (the window, WindowLauncher, and the run without
// one, HeadlessLauncher): the file utilities over the asset root and the data directory, the
// language, SDL2_ttf text, the GLES2 renderer and the view at the drawable's size; the start of
// the application and the --scene option; the --script source and the script's screenshots. Each
// launcher brings its own context, clock and audio and runs its own loop.
class DesktopLauncher {
public:
    DesktopLauncher(Application& app, LaunchOptions options);
    virtual ~DesktopLauncher();
    DesktopLauncher(const DesktopLauncher&) = delete;
    DesktopLauncher& operator=(const DesktopLauncher&) = delete;

    const LaunchOptions& options() const { return mOptions; }

    // Builds the scene that --scene names; null with a message when it cannot. Without a factory
    // only "menu" is accepted, and it keeps the first scene.
    using SceneFactory = std::function<std::shared_ptr<Scene>(const SceneRequest& sceneRequest, std::string& error)>;
    void setSceneFactory(SceneFactory factory) { mSceneFactory = std::move(factory); }
    // Called once the script runner exists, before the script starts (to add commands).
    void setHeadlessSetup(std::function<void(HeadlessRunner&)> setup) { mHeadlessSetup = std::move(setup); }
    // The window's close button; ends the main loop unless replaced.
    void setQuitHandler(std::function<void()> handler) { mQuitHandler = std::move(handler); }
    // The Escape key (the desktop's back key) and the script's `back`; nothing unless set.
    void setBackKeyHandler(std::function<void()> handler) { mBackKeyHandler = std::move(handler); }
    // The paste key (Ctrl+V) in a window; nothing unless set.
    void setPasteHandler(std::function<void()> handler) { mPasteHandler = std::move(handler); }

    // Returns the process exit status: 0 after a normal end, 1 when the platform cannot be brought
    // up, 2 for a launch or script that cannot start. Messages go to standard error.
    int run();

    // The asset root used when --assets is not given: the source tree's assets, else the
    // installed ones.
    static std::string defaultAssetsDir();

protected:
    // The launcher's own part of the platform: its clock, its GL context with the renderer drawing
    // into it, and its audio. False with a message when it cannot be brought up.
    virtual bool bringUpPlatform(std::string& error) = 0;
    // Runs until the end; the exit status.
    virtual int runLoop() = 0;
    // Lets go of what bringUpPlatform made, after the scenes and services are gone.
    virtual void shutDownPlatform() = 0;
    // The drawable's size in pixels.
    virtual Size drawableSize() const = 0;

    // The renderer made by bringUpPlatform, installed as Renderer::current() here.
    void installRenderer(std::unique_ptr<GlesRenderer> renderer);
    GlesRenderer& renderer() const { return *mRenderer; }
    FrameSurface& surface() { return mSurface; }
    // The drawable in pixels, told to the renderer.
    Size updateOutputSize();
    // The screenshot writer (PNG files), the back key and the game's own commands, for a script
    // of either kind of run, whose frames and life cycle go through the driver.
    void prepareScript(HeadlessRunner& script, FrameDriver& driver);
    // The script of --script: standard input, or a regular file of a bounded size; false, said on
    // standard error, when it cannot be opened.
    bool openScript(ScriptSource& source) const;
    static void complain(const std::string& message);

    Application& mApp;
    LaunchOptions mOptions;
    std::function<void()> mQuitHandler;
    std::function<void()> mBackKeyHandler;
    std::function<void()> mPasteHandler;

private:
    bool bringUp(std::string& error);
    bool applySceneOption(std::string& error);
    void shutDown();

    SceneFactory mSceneFactory;
    std::function<void(HeadlessRunner&)> mHeadlessSetup;
    GlesRenderer* mRenderer = nullptr;  // installed as Renderer::current()
    GlesFrameSurface mSurface;
};

}  // namespace engine
