#include "host/phone/GameSurface.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/MyGame.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"  // the real clock unless a test installed its own
#include "engine/FileKeyValueStore.h"
#include "engine/FileSystem.h"
#include "engine/FrameDriver.h"
#include "engine/KeyValueStore.h"
#include "engine/Locale.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/SceneRunner.h"
#include "engine/TextRenderer.h"
#include "engine/View.h"
#include "host/phone/HostAudioEngine.h"
#include "host/phone/HostFileSystem.h"
#include "host/phone/HostPlatform.h"
#include "host/phone/HostTextRenderer.h"
#include "game/NativeGame.h"
#include "host/phone/SurfaceRenderer.h"

GameSurface::GameSurface(engine::Application& app, HostPlatform& platform, SurfaceRenderer& renderer)
    : mApp(app), mPlatform(platform), mRenderer(renderer) {}

GameSurface::~GameSurface() = default;

bool GameSurface::canDraw() const { return mRenderer.isReady(); }

void GameSurface::recreateGlObjects() { mRenderer.contextCreated(MyGame::getScreenSize()); }

bool GameSurface::onFrameThread() const {
    return mFrameThread == std::thread::id() || mFrameThread == std::this_thread::get_id();
}

void GameSurface::init(const std::string& filesDir, const std::string& language) {
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    engine::Locale::setLanguageCode(engine::Locale::languageOfLocaleName(language));
    if (mLaunched && !engine::SceneRunner::current().isMainLoopEnded()) return;  // the game goes on
    mFilesDir = filesDir;
    mInitialised = true;
    mLaunched = false;
}

void GameSurface::surfaceCreated() {
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    mFrameThread = std::this_thread::get_id();
    // The first context makes the renderer; a later one replaces a context the platform lost.
    if (mDriver && mRenderer.isReady()) {
        mDriver->contextRestored();
    } else {
        mRenderer.contextCreated(MyGame::getScreenSize());
    }
}

void GameSurface::surfaceChanged(int widthPx, int heightPx) {
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    mFrameThread = std::this_thread::get_id();
    if (widthPx <= 0 || heightPx <= 0) return;
    mRenderer.setOutputSize(widthPx, heightPx);
    if (!mLaunched) {
        if (mInitialised) launch(widthPx, heightPx);
        return;
    }
    if (engine::View* view = engine::SceneRunner::current().getView()) {
        view->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
    }
}

void GameSurface::launch(int widthPx, int heightPx) {
    std::error_code ec;
    if (!mFilesDir.empty()) std::filesystem::create_directories(mFilesDir, ec);

    engine::SceneRunner& runner = engine::SceneRunner::current();
    runner.reset();
    if (mLaunchedBefore) {
        // A new activity after the game ended: nothing of the last run carries over but what
        // its settings store kept.
        MyGame::clearSceneStack();
        MyGame::resetStateForTests();
    }
    engine::FileSystem::install(std::make_unique<HostFileSystem>(mPlatform, mFilesDir));
    // Without a files directory nothing can be kept; the settings then live for this run only.
    if (mFilesDir.empty()) {
        engine::KeyValueStore::install(std::make_unique<engine::MemoryKeyValueStore>());
    } else {
        engine::KeyValueStore::install(std::make_unique<engine::FileKeyValueStore>(mFilesDir));
    }
    // Text at the size it is shown: the design space is stretched over the surface, and a line
    // is drawn at the smaller of the two stretches (it never loses pixels; along the longer one
    // the view stretches it the rest of the way).
    engine::TextRenderer::install(std::make_unique<HostTextRenderer>(mPlatform, [] {
        const engine::View* view = engine::SceneRunner::current().getView();
        return view != nullptr ? std::min(view->getScaleX(), view->getScaleY()) : 1.0f;
    }));
    engine::AudioEngine::install(std::make_unique<HostAudioEngine>(mPlatform));
    runner.setView(std::make_unique<engine::View>(
        "vorda", engine::Size{static_cast<float>(widthPx), static_cast<float>(heightPx)}));

    engine::FrameSurface& surface = *this;
    mDriver = std::make_unique<engine::FrameDriver>(mApp, surface, runner, engine::FrameDriver::REFRESHES);
    mLaunched = true;
    mLaunchedBefore = true;
    mEndReported = false;
    mTouchId = -1;
    mApp.onLaunched();
    // Paused before the surface came: the game starts in the background.
    if (mPaused) mDriver->enterBackground();
    reportEnd();
}

void GameSurface::drawFrame() {
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    mFrameThread = std::this_thread::get_id();
    runQueued();
    if (!mLaunched || !mRenderer.isReady()) return;
    mDriver->tick(static_cast<double>(engine::Clock::current().nowMicros()) / 1e6);
    reportEnd();
}

void GameSurface::touch(int action, int id, float x, float y) {
    // The host's call brings no event time: the time it arrives stands for it, taken now, when it
    // is queued, not when a frame gets to it.
    const int64_t timeMillis = engine::SceneRunner::clockMillis();
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.push_back([this, action, id, x, y, timeMillis] { deliverTouch(action, id, x, y, timeMillis); });
}

void GameSurface::backKey() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    mQueue.push_back([this] {
        if (mLaunched) NativeGame::onBackKey();
    });
}

void GameSurface::post(std::function<void()> task) {
    if (!onFrameThread()) {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back(std::move(task));
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    task();
    reportEnd();
}

void GameSurface::pause() {
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    mPaused = true;
    if (mLaunched) mDriver->enterBackground();
}

void GameSurface::resume() {
    std::lock_guard<std::recursive_mutex> lock(mGameLock);
    mPaused = false;
    if (mLaunched) mDriver->enterForeground();
}

void GameSurface::runQueued() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        tasks.swap(mQueue);
    }
    for (auto& task : tasks) {
        task();
        reportEnd();
    }
}

void GameSurface::deliverTouch(int action, int id, float x, float y, int64_t timeMillis) {
    if (!mLaunched) return;
    engine::SceneRunner& runner = engine::SceneRunner::current();
    engine::View* view = runner.getView();
    const engine::Vec2 point = view != nullptr ? view->frameToDesign({x, y}) : engine::Vec2{x, y};
    using Phase = engine::SceneRunner::TouchPhase;
    switch (action) {
        case 0:
            if (mTouchId >= 0) return;
            mTouchId = id;
            runner.deliverTouch(Phase::Began, point, timeMillis);
            break;
        case 1:
            if (id == mTouchId) runner.deliverTouch(Phase::Moved, point, timeMillis);
            break;
        case 2:
            if (id != mTouchId) return;
            mTouchId = -1;
            runner.deliverTouch(Phase::Ended, point, timeMillis);
            break;
        case 3:
            if (id != mTouchId) return;
            mTouchId = -1;
            runner.deliverTouch(Phase::Cancelled, point, timeMillis);
            break;
        default: break;
    }
}

void GameSurface::reportEnd() {
    if (mEndReported || !engine::SceneRunner::current().isMainLoopEnded()) return;
    mEndReported = true;
    mPlatform.finishGame();
}
