#pragma once

#include <cstddef>
#include <string>

// Compression of level texts: QuickLZ 1.5.0 level-1 packets (no streaming buffer), written and
// read by our own codec. Strings are byte strings and may hold zero bytes.
class CompMan {
public:
    // The packet for the bytes, or an empty string for null data or zero length.
    static std::string compress(const char* data, size_t len);
    // The bytes a packet holds, or an empty string when the packet is damaged or empty.
    static std::string uncompress(const char* data, size_t len);
};
