#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

// The persistent key-value store: bools and ints by key, read with a default for absent keys.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool getBool(const std::string& key, bool defaultValue) const = 0;
    virtual int getInt(const std::string& key, int defaultValue) const = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    // Every key with its value as text ("true"/"false" for bools), for the headless `settings`.
    virtual std::map<std::string, std::string> entries() const = 0;

    // The process-wide store. An in-memory store serves until another one is installed.
    static KeyValueStore& current();
    static void install(std::unique_ptr<KeyValueStore> store);
};

}  // namespace engine
