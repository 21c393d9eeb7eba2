// libFuzzer target for the string table: any bytes as strings.xml. Every lookup returns a value
// or the default; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/MyGame.h"
#include "engine/FileSystem.h"
#include "engine/Locale.h"

namespace {

// File utilities that hold only the table under test.
class OneFileSystem : public engine::FileSystem {
public:
    std::string table;
    void addSearchPath(const std::string&) override {}
    std::vector<std::string> getSearchPaths() const override { return {}; }
    std::string fullPathForFilename(const std::string& name) const override {
        return name == "strings.xml" ? name : std::string();
    }
    bool isFileExist(const std::string& name) const override { return name == "strings.xml"; }
    std::optional<std::string> readWholeFile(const std::string& name) const override {
        if (name != "strings.xml") return std::nullopt;
        return table;
    }
    std::string getWritablePath() const override { return "."; }
};

OneFileSystem& files() {
    static OneFileSystem* installed = [] {
        auto fs = std::make_unique<OneFileSystem>();
        OneFileSystem* raw = fs.get();
        engine::FileSystem::install(std::move(fs));
        engine::Locale::setLanguageCode("en");
        return raw;
    }();
    return *installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    files().table.assign(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"season", "msg_level_save_ok", "HELP_GUIDE1", ""}) {
        const std::string value = MyGame::getResString(key, "\x01missing");
        if (value.size() > size + 9) std::abort();  // a value is never longer than the table
    }
    return 0;
}
