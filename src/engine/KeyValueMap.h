#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// The values of a key-value store in memory: bools and ints by key, each read back as either type
// (a bool as 0 or 1, an int as "not 0"), as the store's typed getters promise.
class KeyValueMap {
public:
    using Value = std::variant<bool, int>;

    bool getBool(const std::string& key, bool defaultValue) const;
    int getInt(const std::string& key, int defaultValue) const;
    // False when the key already holds exactly this value.
    bool set(const std::string& key, Value value);
    // Every key with its value as text: "true"/"false" for bools, decimal for ints.
    std::map<std::string, std::string> entries() const;

    const std::map<std::string, Value>& values() const { return mValues; }
    std::map<std::string, Value>& values() { return mValues; }

private:
    std::map<std::string, Value> mValues;
};

}  // namespace engine
