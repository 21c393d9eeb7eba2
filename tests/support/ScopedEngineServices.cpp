/*
 * Swaps the engine's global services for test doubles while one object lives, then puts the
 * defaults back. The constructor installs every service before it resets the scenes; the
 * destructor resets the scenes first and then uninstalls.
 */
#include "support/ScopedEngineServices.h"

#include "engine/DiskFileSystem.h"
#include "engine/FixedWidthTextRenderer.h"
#include "engine/Locale.h"
#include "engine/MemoryKeyValueStore.h"
#include "engine/Node.h"
#include "engine/RecordingRenderer.h"
#include "engine/SceneRunner.h"
#include "engine/SilentAudioEngine.h"

namespace {
// The drain comes second, so that nodes the reset queues for release go too.
void resetScenes() {
    engine::SceneRunner::current().reset();
    engine::Node::drainReleaseQueue();
}
}  // namespace

ScopedEngineServices::ScopedEngineServices() {
    auto renderer = std::make_unique<engine::RecordingRenderer>();
    // Taken before the move, which leaves the unique_ptr null; the member only observes and must
    // not delete.
    mRenderer = renderer.get();
    engine::Renderer::install(std::move(renderer));
    engine::TextRenderer::install(std::make_unique<engine::FixedWidthTextRenderer>());
    auto audio = std::make_unique<engine::SilentAudioEngine>();
    mAudio = audio.get();
    engine::AudioEngine::install(std::move(audio));
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    mStore = store.get();
    engine::KeyValueStore::install(std::move(store));
    engine::FileSystem::install(nullptr);
    engine::Clock::install(nullptr);
    engine::Locale::setLanguageCode("en");
    resetScenes();
}

ScopedEngineServices::~ScopedEngineServices() {
    // The scenes go first: their nodes may still call the services while they are destroyed.
    resetScenes();
    // Reverse order of installation, so the renderer outlasts the other services.
    engine::Clock::install(nullptr);
    engine::FileSystem::install(nullptr);
    engine::KeyValueStore::install(nullptr);
    engine::AudioEngine::install(nullptr);
    engine::TextRenderer::install(nullptr);
    engine::Renderer::install(nullptr);
    engine::Locale::setLanguageCode("");
}
