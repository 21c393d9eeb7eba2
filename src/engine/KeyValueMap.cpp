/*
 * Stores each value with the type it was set as and converts only on reading, so a getter of the
 * other type leaves the entry unchanged.
 */
#include "engine/KeyValueMap.h"

namespace engine {

bool KeyValueMap::getBool(const std::string& key, bool defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    // With two alternatives, not bool means int; a third type in Value would make this throw.
    return std::get<int>(it->second) != 0;
}

int KeyValueMap::getInt(const std::string& key, int defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return std::get<bool>(it->second) ? 1 : 0;
}

bool KeyValueMap::set(const std::string& key, Value value) {
    auto it = mValues.find(key);
    // Variants compare type before value, so setting 1 over true counts as a change.
    if (it != mValues.end() && it->second == value) return false;
    mValues[key] = value;
    return true;
}

std::map<std::string, std::string> KeyValueMap::entries() const {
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
