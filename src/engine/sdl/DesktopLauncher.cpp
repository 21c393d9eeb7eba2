/*
 * Carries a desktop run from start to exit status. The run method installs the services, starts
 * the application, applies the scene option, gives control to the derived launcher's loop and then
 * shuts down, whichever step failed. The renderer is shared state: the derived launcher installs
 * it during bringUpPlatform, and the view's size and the shutdown depend on it. Derived launchers
 * use prepareScript and openScript to set up a scripted run.
 */
#include "engine/sdl/DesktopLauncher.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/FrameDriver.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/TextRenderer.h"
#include "engine/View.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/ScriptSource.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/TtfTextRenderer.h"

namespace engine {

DesktopLauncher::DesktopLauncher(Application& app, LaunchOptions options)
    : mApp(app), mOptions(std::move(options)) {}

DesktopLauncher::~DesktopLauncher() = default;

void DesktopLauncher::complain(const std::string& message) { std::fprintf(stderr, "vorda: %s\n", message.c_str()); }

std::string DesktopLauncher::defaultAssetsDir() {
    // A build run from its tree takes the tree's assets; an installed game (built without a
    // source tree to look at) takes only the installed ones.
    const std::string sourceTree = VORDA_SOURCE_ASSETS_DIR;
    std::error_code ec;
    // The error code overload makes a failed lookup count as "no directory" instead of throwing.
    if (!sourceTree.empty() && std::filesystem::is_directory(sourceTree + "/res", ec)) return sourceTree;
    return VORDA_INSTALLED_ASSETS_DIR;
}

bool DesktopLauncher::bringUp(std::string& error) {
    const std::string assets = mOptions.assetsDir.empty() ? defaultAssetsDir() : mOptions.assetsDir;
    FileSystem::install(std::make_unique<DiskFileSystem>(assets, mOptions.dataDir));
    if (!mOptions.language.empty()) Application::setLanguageOverride(mOptions.language);
    // A launcher that returns true here must have called installRenderer, because updateOutputSize
    // below uses mRenderer without a null check.
    if (!bringUpPlatform(error)) return false;
    TextRenderer::install(std::make_unique<TtfTextRenderer>());

    SceneRunner& runner = SceneRunner::current();
    runner.reset();
    runner.setView(std::make_unique<View>("vorda", updateOutputSize()));
    return true;
}

void DesktopLauncher::installRenderer(std::unique_ptr<GlesRenderer> renderer) {
    // The plain pointer is taken before the move empties the unique_ptr. Ownership goes to
    // Renderer::install; mRenderer and the surface only borrow, which is why shutDown clears both.
    mRenderer = renderer.get();
    mSurface.setRenderer(mRenderer);
    Renderer::install(std::move(renderer));
}

Size DesktopLauncher::updateOutputSize() {
    const Size output = drawableSize();
    mRenderer->setOutputSize(static_cast<int>(output.width), static_cast<int>(output.height));
    return output;
}

// Runs after onLaunched, so the requested scene replaces whatever scene the application has set
// up.
bool DesktopLauncher::applySceneOption(std::string& error) {
    if (mOptions.scene.empty()) return true;
    SceneRequest sceneRequest;
    if (!SceneRequest::parse(mOptions.scene, sceneRequest, error)) return false;
    if (!mSceneFactory) {
        if (sceneRequest.kind == "menu") return true;
        error = "--scene " + mOptions.scene + ": this program has no such scene";
        return false;
    }
    auto scene = mSceneFactory(sceneRequest, error);
    if (!scene) {
        // A factory may return null without a message; this one keeps the user from getting an
        // empty complaint.
        if (error.empty()) error = "--scene " + mOptions.scene + ": the scene could not be built";
        return false;
    }
    SceneRunner::current().replaceScene(std::move(scene));
    return true;
}

int DesktopLauncher::run() {
    std::string error;
    int status = 0;
    if (!bringUp(error)) {
        complain(error);
        status = 1;
    } else if (!mApp.onLaunched()) {
        complain("the game could not start");
        status = 2;
    } else if (!applySceneOption(error)) {
        complain(error);
        status = 2;
    } else {
        status = runLoop();
    }
    // Reached after a failed bring-up too, so shutDownPlatform must cope with a bringUpPlatform
    // that stopped half way.
    shutDown();
    return status;
}

void DesktopLauncher::prepareScript(HeadlessRunner& script, FrameDriver& driver) {
    script.setDriver(&driver);
    // The writer holds the driver by reference, so the script must take no screenshot once the
    // driver is gone.
    script.setScreenshotWriter([&driver](const std::string& path, std::string& err) {
        // The whole drawable, bars included, whatever part of it the picture takes.
        const Image image = driver.screenshot(err);
        return !image.empty() && PictureDecoder::writePng(image, path, &err);
    });
    if (mBackKeyHandler) script.setBackKey(mBackKeyHandler);
    // Comes last, so the game's setup finds the driver, screenshots and back key in place.
    if (mHeadlessSetup) mHeadlessSetup(script);
}

bool DesktopLauncher::openScript(ScriptSource& source) const {
    // A file that is really named "-" can still be given as "./-".
    if (mOptions.scriptPath == "-") {
        source.openStream(std::cin);
        return true;
    }
    std::string error;
    if (source.openFile(mOptions.scriptPath, error)) return true;
    complain(error);
    return false;
}

void DesktopLauncher::shutDown() {
    // The scenes go first (their destructors release textures and call the host), while every
    // service they use is still there.
    SceneRunner::current().reset();
    // Null when bring-up failed before a renderer was installed. Otherwise the surface lets go of
    // the renderer before its owner does.
    if (mRenderer != nullptr) {
        mSurface.setRenderer(nullptr);
        Renderer::install(nullptr);
        mRenderer = nullptr;
    }
    TextRenderer::install(nullptr);
    AudioEngine::install(nullptr);
    // The platform goes last because it holds the GL context that the renderer draws into.
    shutDownPlatform();
}

}  // namespace engine
