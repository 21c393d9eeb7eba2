#include "level/CompMan.h"

#include <memory>

#include "level/QuickLzCodec.h"

namespace {

// Inputs up to this size are compressed into a buffer kept per thread, and only the packet is
// copied out: a fresh string of input size plus margin would be zero-filled on every call.
constexpr size_t SCRATCH_INPUT_LIMIT = 64 * 1024;

}  // namespace

std::string CompMan::compress(const char* data, size_t len) {
    if (data == nullptr || len == 0 || len > QuickLzCodec::MAX_INPUT_SIZE) return {};
    if (len <= SCRATCH_INPUT_LIMIT) {
        thread_local std::unique_ptr<char[]> scratch(new char[SCRATCH_INPUT_LIMIT + QuickLzCodec::COMPRESS_MARGIN]);
        const size_t packetSize = QuickLzCodec::qlz_compress(data, scratch.get(), len);
        return std::string(scratch.get(), packetSize);
    }
    std::string packet(len + QuickLzCodec::COMPRESS_MARGIN, '\0');
    const size_t packetSize = QuickLzCodec::qlz_compress(data, packet.data(), len);
    packet.resize(packetSize);
    return packet;
}

std::string CompMan::uncompress(const char* data, size_t len) {
    if (data == nullptr || len == 0) return {};
    // The header is checked against the packet's length before the output is allocated, so a
    // damaged size field can neither make us read past the packet nor allocate a huge buffer.
    const size_t size = QuickLzCodec::checkedDecompressedSize(data, len);
    if (size == 0) return {};
    std::string bytes(size, '\0');
    if (QuickLzCodec::qlz_decompress(data, len, bytes.data(), bytes.size()) != size) return {};
    return bytes;
}
