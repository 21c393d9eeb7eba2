/*
 * Holds the process-wide key-value store and save-failure handler behind KeyValueStore's static
 * functions, and implements the in-memory store by forwarding to a KeyValueMap. If no store is
 * installed when current is called, a memory store is created and stays until install replaces it.
 */
#include "engine/MemoryKeyValueStore.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& installed() {
    // Never destroyed, like the scene runner (SceneRunner::current): at exit the service stays
    // installed, and nothing of it runs during static destruction.
    static auto* const instance = new std::unique_ptr<KeyValueStore>();
    return *instance;
}
}  // namespace

KeyValueStore& KeyValueStore::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<MemoryKeyValueStore>();
    return *instance;
}

// Destroys the previous store, so references obtained from current before this call dangle.
// Installing null makes the next current call create an empty memory store.
void KeyValueStore::install(std::unique_ptr<KeyValueStore> store) { installed() = std::move(store); }

namespace {
KeyValueStore::SaveFailureHandler& saveFailureHandler() {
    static KeyValueStore::SaveFailureHandler handler;
    return handler;
}
}  // namespace

void KeyValueStore::setSaveFailureHandler(SaveFailureHandler handler) { saveFailureHandler() = std::move(handler); }

// False when no handler is set; otherwise the handler's own answer.
bool KeyValueStore::reportSaveFailure() { return saveFailureHandler() && saveFailureHandler()(); }

bool MemoryKeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    return mValues.getBool(key, defaultValue);
}

int MemoryKeyValueStore::getInt(const std::string& key, int defaultValue) const {
    return mValues.getInt(key, defaultValue);
}

void MemoryKeyValueStore::setBool(const std::string& key, bool value) { mValues.set(key, value); }

void MemoryKeyValueStore::setInt(const std::string& key, int value) { mValues.set(key, value); }

std::map<std::string, std::string> MemoryKeyValueStore::entries() const { return mValues.entries(); }

}  // namespace engine
