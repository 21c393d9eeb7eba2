#pragma once

#include <map>
#include <string>

#include "engine/KeyValueMap.h"
#include "engine/KeyValueStore.h"

namespace engine {

// A key-value store that lives only in memory: the default store and the store of tests.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool getBool(const std::string& key, bool defaultValue) const override;
    int getInt(const std::string& key, int defaultValue) const override;
    void setBool(const std::string& key, bool value) override;
    void setInt(const std::string& key, int value) override;
    std::map<std::string, std::string> entries() const override;

private:
    KeyValueMap mValues;
};

}  // namespace engine
