#include "level/QuickLzCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr unsigned kHashSize = 4096;
constexpr uint8_t kFlagCompressed = 0x01;
constexpr uint8_t kFlagLongHeader = 0x02;
// Level 1 in bits 2-3, no streaming buffer in bits 4-5, bit 6 always set.
constexpr uint8_t kFlagBase = 0x44;
constexpr size_t kShortHeader = 3;
constexpr size_t kLongHeader = 9;
constexpr size_t kControlWordSize = 4;
constexpr int kItemsPerGroup = 31;
constexpr uint32_t kControlMarker = 0x80000000u;
// Streams shorter than this are padded with zero bytes.
constexpr size_t kMinStreamSize = 9;
// Neither side matches in the last 11 bytes of the data: the tail is always literals.
constexpr size_t kLiteralTail = 11;
constexpr size_t kMaxMatchLength = 255;
constexpr size_t kMinMatchDistance = 3;

inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

inline void store32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

inline void store16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The hash of the three bytes at the start of fetch (the fourth byte does not reach the mask).
inline uint32_t hashOf(uint32_t fetch) { return ((fetch >> 12) ^ fetch) & (kHashSize - 1); }

// Table positions are stored as base + position. A call moves the base past every stamp of the
// previous call, so old entries read as "never entered" without wiping the table; the table is
// wiped only when the 32-bit stamps would run out.
template <typename Entry>
struct StampedTable {
    Entry entries[kHashSize];
    uint32_t base = 0;

    // Starts a call over `span` positions and returns its base.
    uint32_t begin(size_t span) {
        if (span >= 0xFFFFFFFFu - base) {
            std::memset(static_cast<void*>(entries), 0, sizeof(entries));
            base = 0;
        }
        const uint32_t callBase = base + 1;
        base = callBase + static_cast<uint32_t>(span);
        return callBase;
    }
};

struct CompressEntry {
    uint32_t stamp;  // base + position; base itself (position 0) and below mean empty
    uint32_t cache;  // the four bytes at the position when it was entered
};

struct DecompressEntry {
    uint32_t stamp;  // base + position; below base means never entered
};

thread_local StampedTable<CompressEntry> tCompressTable;
thread_local StampedTable<DecompressEntry> tDecompressTable;

// Length of the match of the bytes at p against those at o, which agree in their first three.
inline size_t matchLength(const uint8_t* src, size_t n, size_t p, size_t o) {
    if (src[p + 3] != src[o + 3]) return 3;
    if (src[p + 4] != src[o + 4]) return 4;
    if (src[p + 5] != src[o + 5]) return 5;
    const size_t remaining = std::min(kMaxMatchLength, n - p - 4);
    size_t len = 6;
    // Eight bytes at a time while a whole word fits below `remaining`.
    while (len + 8 <= remaining) {
        const uint64_t diff = load64(src + p + len) ^ load64(src + o + len);
        if (diff != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return len + static_cast<size_t>(std::countr_zero(diff)) / 8;
            else
                break;
        }
        len += 8;
    }
    while (len < remaining && src[p + len] == src[o + len]) ++len;
    return len;
}

inline bool sevenEqualBytes(const uint8_t* s) {
    return s[0] == s[1] && s[0] == s[2] && s[0] == s[3] && s[0] == s[4] && s[0] == s[5] &&
           s[0] == s[6];
}

void writeHeader(uint8_t* out, bool compressed, size_t header, size_t packetSize, size_t size) {
    out[0] = kFlagBase | (compressed ? kFlagCompressed : 0) |
             (header == kLongHeader ? kFlagLongHeader : 0);
    if (header == kLongHeader) {
        store32(out + 1, static_cast<uint32_t>(packetSize));
        store32(out + 5, static_cast<uint32_t>(size));
    } else {
        out[1] = static_cast<uint8_t>(packetSize);
        out[2] = static_cast<uint8_t>(size);
    }
}

}  // namespace

size_t QuickLzCodec::qlz_compress(const void* source, char* destination, size_t size) {
    if (source == nullptr || destination == nullptr || size == 0 || size > kMaxInputSize) return 0;
    const auto* src = static_cast<const uint8_t*>(source);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    const size_t header = size < kLongHeaderThreshold ? kShortHeader : kLongHeader;
    uint8_t* const stream = out + header;

    uint8_t* dst = stream;
    uint8_t* controlAt = dst;
    dst += kControlWordSize;
    uint32_t control = 0;
    int items = 0;
    size_t p = 0;

    if (size >= kLiteralTail) {
        const size_t lastMatchStart = size - kLiteralTail;
        const size_t half = size / 2;
        auto& table = tCompressTable;
        const uint32_t base = table.begin(size);
        size_t literalsSinceMatch = 0;
        while (p <= lastMatchStart) {
            if (items == kItemsPerGroup) {
                // Give up on input that does not shrink: store it as it is.
                if (p > half && static_cast<size_t>(dst - stream) > p - (p >> 5)) {
                    std::memcpy(out + header, src, size);
                    writeHeader(out, false, header, header + size, size);
                    return header + size;
                }
                store32(controlAt, control | kControlMarker);
                controlAt = dst;
                dst += kControlWordSize;
                control = 0;
                items = 0;
            }
            const uint32_t fetch = load32(src + p);
            const uint32_t hash = hashOf(fetch);
            CompressEntry& entry = table.entries[hash];
            const uint32_t previousStamp = entry.stamp;
            const uint32_t previousCache = entry.cache;
            entry.stamp = base + static_cast<uint32_t>(p);
            entry.cache = fetch;
            if (previousStamp > base && ((previousCache ^ fetch) & 0xFFFFFFu) == 0) {
                const size_t o = previousStamp - base;
                if (p - o > 2 ||
                    (p == o + 1 && literalsSinceMatch >= 3 && p > 3 && sevenEqualBytes(src + p - 3))) {
                    const size_t len = matchLength(src, size, p, o);
                    if (len <= 17) {
                        store16(dst, (hash << 4) | static_cast<uint32_t>(len - 2));
                        dst += 2;
                    } else {
                        store16(dst, hash << 4);
                        dst[2] = static_cast<uint8_t>(len);
                        dst += 3;
                    }
                    control |= 1u << items;
                    ++items;
                    p += len;
                    literalsSinceMatch = 0;
                    continue;
                }
            }
            *dst++ = src[p++];
            ++literalsSinceMatch;
            ++items;
        }
    }

    while (p < size) {
        if (items == kItemsPerGroup) {
            store32(controlAt, control | kControlMarker);
            controlAt = dst;
            dst += kControlWordSize;
            control = 0;
            items = 0;
        }
        *dst++ = src[p++];
        ++items;
    }
    store32(controlAt, control | kControlMarker);
    while (static_cast<size_t>(dst - stream) < kMinStreamSize) *dst++ = 0;

    const size_t packetSize = static_cast<size_t>(dst - out);
    writeHeader(out, true, header, packetSize, size);
    return packetSize;
}

size_t QuickLzCodec::qlz_size_header(const char* source) {
    return (static_cast<uint8_t>(source[0]) & kFlagLongHeader) != 0 ? kLongHeader : kShortHeader;
}

size_t QuickLzCodec::qlz_size_compressed(const char* source) {
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    return qlz_size_header(source) == kLongHeader ? load32(s + 1) : s[1];
}

size_t QuickLzCodec::qlz_size_decompressed(const char* source) {
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    return qlz_size_header(source) == kLongHeader ? load32(s + 5) : s[2];
}

size_t QuickLzCodec::checkedDecompressedSize(const char* source, size_t packetLength) {
    if (source == nullptr || packetLength == 0) return 0;
    const size_t header = qlz_size_header(source);
    if (packetLength < header) return 0;
    if (qlz_size_compressed(source) != packetLength) return 0;
    const size_t size = qlz_size_decompressed(source);
    if (static_cast<uint64_t>(size) > kMaxExpansion * packetLength) return 0;
    const bool compressed = (static_cast<uint8_t>(source[0]) & kFlagCompressed) != 0;
    if (!compressed && packetLength != header + size) return 0;
    return size;
}

size_t QuickLzCodec::qlz_decompress(const char* source, size_t packetLength, void* destination,
                                    size_t capacity) {
    if (destination == nullptr) return 0;
    const size_t size = checkedDecompressedSize(source, packetLength);
    if (size == 0 || size > capacity) return 0;
    const auto* in = reinterpret_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    const size_t header = qlz_size_header(source);
    if ((in[0] & kFlagCompressed) == 0) {
        std::memcpy(out, in + header, size);
        return size;
    }

    auto& table = tDecompressTable;
    const uint32_t base = table.begin(size);
    auto enter = [&](size_t q) {
        table.entries[hashOf(load32(out + q))].stamp = base + static_cast<uint32_t>(q);
    };
    // A hash value that no position was entered for has no source: a match naming it is damage.
    constexpr size_t kNoSource = SIZE_MAX / 2;
    auto lookup = [&](uint32_t hash) -> size_t {
        const uint32_t stamp = table.entries[hash].stamp;
        return stamp >= base ? stamp - base : kNoSource;
    };

    // Positions [0, nextToEnter) are in the table; the lazy entry catches up before each lookup.
    size_t ip = header;
    size_t op = 0;
    size_t nextToEnter = 0;
    // The output position from which every remaining byte is a literal (negative for short data).
    const ptrdiff_t literalTailStart = static_cast<ptrdiff_t>(size) - static_cast<ptrdiff_t>(kLiteralTail);
    uint32_t control = 1;
    for (;;) {
        if (control == 1) {
            if (packetLength - ip < kControlWordSize) return 0;
            control = load32(in + ip);
            ip += kControlWordSize;
        }
        if (packetLength - ip < 4) return 0;
        const uint32_t fetch = load32(in + ip);
        if ((control & 1) != 0) {
            control >>= 1;
            const size_t from = lookup((fetch >> 4) & (kHashSize - 1));
            size_t len;
            if ((fetch & 0xF) != 0) {
                len = (fetch & 0xF) + 2;
                ip += 2;
            } else {
                len = (fetch >> 16) & 0xFF;
                ip += 3;
            }
            if (from + kMinMatchDistance > op) return 0;
            if (op + len + 4 > size) return 0;
            uint8_t* d = out + op;
            const uint8_t* s = out + from;
            if (op - from >= 8) {
                // Whole words: the source lies at least one word back, so every word read is final.
                size_t done = 0;
                for (; done + 8 <= len; done += 8) std::memcpy(d + done, s + done, 8);
                for (; done < len; ++done) d[done] = s[done];
            } else {
                for (size_t i = 0; i < len; ++i) d[i] = s[i];
            }
            for (size_t q = nextToEnter; q <= op; ++q) enter(q);
            op += len;
            nextToEnter = op;
        } else if (static_cast<ptrdiff_t>(op) < literalTailStart) {
            // Up to four literals, as many as the control word's low bits allow.
            const unsigned low = control & 0xF;
            const unsigned count = low == 0 ? 4u : static_cast<unsigned>(std::countr_zero(low));
            std::memcpy(out + op, in + ip, 4);
            op += count;
            ip += count;
            control >>= count;
            for (; nextToEnter + 3 <= op; ++nextToEnter) enter(nextToEnter);
        } else {
            while (op < size) {
                if (control == 1) {
                    // Control words carry nothing in the literal tail: step over them.
                    ip += kControlWordSize;
                    control = kControlMarker;
                }
                if (ip >= packetLength) return 0;
                out[op++] = in[ip++];
                control >>= 1;
            }
            return size;
        }
    }
}

int QuickLzCodec::qlz_get_setting(int setting) {
    switch (setting) {
        case 0: return 1;  // compression level
        case 1: return static_cast<int>(sizeof(StampedTable<CompressEntry>));
        case 2: return static_cast<int>(sizeof(StampedTable<DecompressEntry>));
        case 3: return 0;  // streaming buffer
        case 6: return 1;  // memory-safe reading
        case 7: return 1;  // version major
        case 8: return 5;  // version minor
        case 9: return 0;  // version revision
        default: return -1;
    }
}
