// libFuzzer target for the packet reader; not part of the normal build. Build and run it with:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/fuzz/uncompress_fuzz.cpp src/level/CompMan.cpp src/level/QuickLzCodec.cpp -o uncompress_fuzz
//   ./uncompress_fuzz -max_total_time=60 tests/data/quicklz-vectors/bad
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
