// libFuzzer target for the packet reader (see tests/fuzz/CMakeLists.txt; `make fuzz` runs it).
// Every input must be read without a memory error; one that decodes must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "level/CompMan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* packet = reinterpret_cast<const char*>(data);
    const std::string bytes = CompMan::uncompress(packet, size);
    if (!bytes.empty()) {
        const std::string again = CompMan::compress(bytes.data(), bytes.size());
        if (CompMan::uncompress(again.data(), again.size()) != bytes) std::abort();
    }
    return 0;
}
