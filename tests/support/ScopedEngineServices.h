#pragma once

#include <memory>

#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "engine/KeyValueStore.h"
#include "engine/Renderer.h"
#include "engine/TextRenderer.h"

namespace engine {
class MemoryKeyValueStore;
class RecordingRenderer;
class SilentAudioEngine;
}  // namespace engine

// The engine's services for one test: on construction the doubles every test without a window uses
// (recording renderer, fixed-width text, silent audio, an in-memory settings store, files in the
// working directory, the real clock), a fresh scene runner and English; on destruction everything
// goes back to the defaults, so that no test sees what another left behind. The game's state and
// host come on top of these in ScopedGameServices.
class ScopedEngineServices {
public:
    ScopedEngineServices();
    ~ScopedEngineServices();
    ScopedEngineServices(const ScopedEngineServices&) = delete;
    ScopedEngineServices& operator=(const ScopedEngineServices&) = delete;

    // The doubles installed on construction; null once a test has replaced that service.
    engine::RecordingRenderer* renderer() const { return mRenderer; }
    engine::SilentAudioEngine* audio() const { return mAudio; }
    engine::MemoryKeyValueStore* store() const { return mStore; }

    // Replace one service for the rest of the test; each returns what it installed.
    template <class T>
    T* setRenderer(std::unique_ptr<T> renderer) {
        T* raw = renderer.get();
        mRenderer = nullptr;
        engine::Renderer::install(std::move(renderer));
        return raw;
    }
    template <class T>
    T* setTextRenderer(std::unique_ptr<T> textRenderer) {
        T* raw = textRenderer.get();
        engine::TextRenderer::install(std::move(textRenderer));
        return raw;
    }
    template <class T>
    T* setAudio(std::unique_ptr<T> audio) {
        T* raw = audio.get();
        mAudio = nullptr;
        engine::AudioEngine::install(std::move(audio));
        return raw;
    }
    template <class T>
    T* setStore(std::unique_ptr<T> store) {
        T* raw = store.get();
        mStore = nullptr;
        engine::KeyValueStore::install(std::move(store));
        return raw;
    }
    template <class T>
    T* setFiles(std::unique_ptr<T> files) {
        T* raw = files.get();
        engine::FileSystem::install(std::move(files));
        engine::Renderer::current().clearPictureCache();  // pictures come from the new files
        return raw;
    }
    template <class T>
    T* setClock(std::unique_ptr<T> clock) {
        T* raw = clock.get();
        engine::Clock::install(std::move(clock));
        return raw;
    }

private:
    engine::RecordingRenderer* mRenderer = nullptr;
    engine::SilentAudioEngine* mAudio = nullptr;
    engine::MemoryKeyValueStore* mStore = nullptr;
};
