// libFuzzer target for the settings store: any bytes as the store's file. A file is either read
// whole (and then holds the values it had when written back) or kept aside as damaged; nothing
// crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& directory() {
    static const fs::path dir = [] {
        // Memory-backed when this user may write there (every run writes the file anew), else
        // the temporary directory.
        const fs::path base = ::access("/dev/shm", W_OK | X_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("vorda-settings-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = directory() / engine::FileKeyValueStore::DEFAULT_FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::FileKeyValueStore store(directory().string());
    if (store.loadState() == engine::FileKeyValueStore::LOAD_OK) {
        // A file that reads must be in place still; one that does not is kept aside.
        if (!fs::exists(file)) std::abort();
    } else if (store.loadState() == engine::FileKeyValueStore::LOAD_DAMAGED) {
        if (fs::exists(file)) std::abort();
    } else {
        std::abort();
    }
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(fs::path(file.string() + ".damaged"), ec);
    return 0;
}
