#pragma once

#include <functional>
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

    // Called when a change could not be written (the store keeps it and tries again at the next
    // change); true when the player has been told. A store calls it until it returns true, then not
    // again until a write succeeds, so the player hears of one run of failures once.
    using SaveFailureHandler = std::function<bool()>;
    static void setSaveFailureHandler(SaveFailureHandler handler);

protected:
    // What the handler returned; false without a handler.
    static bool reportSaveFailure();
};

}  // namespace engine
