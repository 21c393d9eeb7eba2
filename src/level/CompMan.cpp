#include "level/CompMan.h"

#include "level/QuickLzCodec.h"

std::string CompMan::compress(const char* data, size_t len) {
    if (data == nullptr || len == 0 || len > QuickLzCodec::kMaxInputSize) return {};
    std::string packet(len + QuickLzCodec::kCompressMargin, '\0');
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
