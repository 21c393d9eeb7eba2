#pragma once

#include <cstddef>
#include <cstdint>

// Our own reader and writer of QuickLZ 1.5.0 packets at compression level 1 without a streaming
// buffer. The writer produces the same bytes as that library built for a 64-bit target; the reader
// accepts every such packet and checks every read and write against the packet and the output, so
// a damaged packet is rejected (result 0) instead of being read or written out of bounds.
//
// Each call behaves as if it started from a freshly zeroed state. The hash tables are kept per
// thread and invalidated by position stamps that move on with every call instead of being wiped,
// so a call on a short text costs nothing for the 4096-entry tables it does not touch.
class QuickLzCodec {
public:
    // Bytes beyond the input size that qlz_compress may write.
    static constexpr size_t COMPRESS_MARGIN = 400;
    // A valid packet never expands more than this many times (31 three-byte matches of 255 bytes
    // per 97-byte group); a header claiming more is damaged.
    static constexpr uint64_t MAX_EXPANSION = 82;
    // Inputs from this size on get the 9-byte header; shorter ones the 3-byte header.
    static constexpr size_t LONG_HEADER_THRESHOLD = 216;
    // The largest input whose packet sizes fit the 32-bit header fields.
    static constexpr size_t MAX_INPUT_SIZE = 0xFFFFFFFFu - COMPRESS_MARGIN;

    // Compresses size bytes into destination, which must hold size + COMPRESS_MARGIN bytes.
    // Returns the packet size, or 0 for an empty or too large input.
    static size_t qlz_compress(const void* source, char* destination, size_t size);

    // Decompresses the packet of packetLength bytes into destination, which holds capacity bytes.
    // Returns the number of bytes written (the packet's uncompressed size), or 0 when the packet is
    // damaged, inconsistent with its length, or larger than capacity.
    static size_t qlz_decompress(const char* source, size_t packetLength, void* destination,
                                 size_t capacity);

    // The header fields. The packet must hold at least qlz_size_header bytes.
    static size_t qlz_size_header(const char* source);
    static size_t qlz_size_compressed(const char* source);
    static size_t qlz_size_decompressed(const char* source);

    // The uncompressed size of a packet of packetLength bytes when its header is consistent: long
    // enough for the header, the size field equal to packetLength, a stored packet exactly header
    // plus input long, and no more than MAX_EXPANSION times expansion. 0 otherwise. Lets a caller
    // size its buffer before it allocates anything.
    static size_t checkedDecompressedSize(const char* source, size_t packetLength);

    // Build settings, queried by the numbers QuickLZ 1.5.0 uses: 0 compression level, 1 and 2 the
    // sizes in bytes of this codec's per-thread compression and decompression tables, 3 streaming buffer, 6 memory-safe reading,
    // 7, 8 and 9 the version's major, minor and revision numbers. -1 for any other number.
    static int qlz_get_setting(int setting);

    // For tests: moves this thread's tables close to the end of their stamps (the compression
    // tables with every entry as old as it can be), so that the next calls run into the wipe that
    // starts them over.
    static void nearStampLimitForTesting(uint32_t headroom);
};
