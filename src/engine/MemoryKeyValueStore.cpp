#include "engine/MemoryKeyValueStore.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& installed() {
    static std::unique_ptr<KeyValueStore> instance;
    return instance;
}
}  // namespace

KeyValueStore& KeyValueStore::current() {
    auto& instance = installed();
    if (!instance) instance = std::make_unique<MemoryKeyValueStore>();
    return *instance;
}

void KeyValueStore::install(std::unique_ptr<KeyValueStore> store) { installed() = std::move(store); }

bool MemoryKeyValueStore::getBool(const std::string& key, bool defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return std::get<int>(it->second) != 0;
}

int MemoryKeyValueStore::getInt(const std::string& key, int defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return std::get<bool>(it->second) ? 1 : 0;
}

void MemoryKeyValueStore::setBool(const std::string& key, bool value) { mValues[key] = value; }

void MemoryKeyValueStore::setInt(const std::string& key, int value) { mValues[key] = value; }

std::map<std::string, std::string> MemoryKeyValueStore::entries() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : mValues) {
        if (const bool* b = std::get_if<bool>(&value)) {
            out[key] = *b ? "true" : "false";
        } else {
            out[key] = std::to_string(std::get<int>(value));
        }
    }
    return out;
}

}  // namespace engine
