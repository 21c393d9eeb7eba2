#include "level/QuickLzCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned HASH_SIZE = 4096;
constexpr uint8_t FLAG_COMPRESSED = 0x01;
constexpr uint8_t FLAG_LONG_HEADER = 0x02;
// Level 1 in bits 2-3, no streaming buffer in bits 4-5, bit 6 always set.
constexpr uint8_t FLAG_BASE = 0x44;
constexpr size_t SHORT_HEADER = 3;
constexpr size_t LONG_HEADER = 9;
constexpr size_t CONTROL_WORD_SIZE = 4;
constexpr uint32_t CONTROL_MARKER = 0x80000000u;
// Items in a full group: one per control word bit below the marker.
constexpr size_t GROUP_ITEMS = 31;
// Stored packets up to this size are copied without a library call (see copyBytes).
constexpr size_t INLINE_COPY_MAX = 256;
// Streams shorter than this are padded with zero bytes.
constexpr size_t MIN_STREAM_SIZE = 9;
// Neither side matches in the last 11 bytes of the data: the tail is always literals.
constexpr size_t LITERAL_TAIL = 11;
constexpr size_t MAX_MATCH_LENGTH = 255;
constexpr size_t MIN_MATCH_DISTANCE = 3;
// Compression starts with the narrow table and lengths measured by predicted tests, and goes on
// with the wide table and computed lengths past the first NARROW_PASS_LIMIT bytes (unless the
// input has not shrunk by then), or past the first LENGTH_SAMPLE bytes of an input longer than
// LENGTH_SAMPLE_INPUT_MIN whose matches there were mostly of 4 to 7 bytes (see compressStream).
constexpr size_t NARROW_PASS_LIMIT = 128 * 1024;
// The narrow table's 32-bit stamps cover at most this many positions of one input.
constexpr size_t NARROW_STAMP_LIMIT = size_t{1} << 30;
constexpr size_t LENGTH_SAMPLE_INPUT_MIN = 64 * 1024;
constexpr size_t LENGTH_SAMPLE = 16 * 1024;

// The hot loops stay out of their callers, so the table pointer is a plain argument held in a
// register; inlined, the compiler recomputes it from thread-local storage inside the loop.
//
// They, and the two entry points, start on a 64-byte boundary: the same code otherwise lies
// differently across the fetch blocks and the branch predictor's entries in every program that
// links it, and runs up to a fifth slower or faster by that alone (measured with two copies of
// one build in one program).
#define CODEC_ALIGNED [[gnu::aligned(64)]]
#if defined(__clang__)
#define CODEC_OUT_OF_LINE [[gnu::noinline]] CODEC_ALIGNED
#else
#define CODEC_OUT_OF_LINE [[gnu::noipa]] CODEC_ALIGNED
#endif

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
    auto w = static_cast<uint16_t>(v);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap16(w);
    std::memcpy(p, &w, 2);
}

// The hash of the three bytes at the start of fetch (the fourth byte does not reach the mask).
inline uint32_t hashOf(uint32_t fetch) { return ((fetch >> 12) ^ fetch) & (HASH_SIZE - 1); }

// The decompression table's positions are stored as base + position. A call moves the base past
// every stamp of the previous call, so old entries read as "never entered" without wiping the
// table; the table is wiped only when the 32-bit stamps would run out.
struct DecompressTable {
    struct Entry {
        uint32_t stamp;  // base + position; below base means never entered
    };
    Entry entries[HASH_SIZE]{};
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

// The compression tables stamp an entry with its position's address plus an offset chosen per
// call. Each call takes the stamps just below those of the call before, so every stamp an earlier
// call left, and 0 (a wiped entry), lies above every stamp of the current call. For the position
// stamped `now` and an entry stamped `then`, `now - 3 - then` read as a signed number is therefore
// non-negative exactly when the entry was made in this call three or more bytes back: one test
// tells a usable source from an old entry and from one too close. Position 0 is never entered, so
// its bucket keeps an old stamp and can never name it, as the format requires.
template <typename Entry>
struct CompressTable {
    using Stamp = decltype(Entry::stamp);
    // Stamps handed out since the last wipe, counted down from the top of the range; at most half
    // the range (less the three of the test), so that an old stamp never reads as a near one.
    static constexpr uint64_t CAPACITY = (uint64_t{1} << (8 * sizeof(Stamp) - 1)) - 3;

    Entry entries[HASH_SIZE]{};
    uint64_t used = 0;

    // Starts a call over `span` positions and returns the stamp of its position 0.
    Stamp begin(size_t span) {
        if (used + span + 1 > CAPACITY) {
            std::memset(static_cast<void*>(entries), 0, sizeof(entries));
            used = 0;
        }
        used += span + 1;
        return static_cast<Stamp>(Stamp{0} - used);
    }

    // For tests: see QuickLzCodec::nearStampLimitForTesting.
    void age(uint64_t headroom) {
        used = std::max(used, CAPACITY - std::min(headroom, CAPACITY));
        for (Entry& entry : entries) entry.stamp = static_cast<Stamp>(Stamp{0} - 1);
    }
};

// An entry is eight bytes, so the 4096 of them fit the first-level cache beside the input and
// the output: the stamp, and the four bytes found at the position when it was entered (the format
// compares three; the fourth tells a match of three from a longer one without touching the input).
struct CompressEntry {
    uint32_t stamp;
    uint32_t bytes;  // the four bytes at the position, first byte lowest
};
static_assert(sizeof(CompressEntry) == 8);

// For the rest of long inputs, whose earlier positions lie far back and out of the nearer caches,
// an entry of sixteen bytes keeps the eight bytes at the position: most matches are shorter than 8
// bytes and are then measured from the entry alone, without a load from wherever that position
// lies. Its 64-bit stamps never run out, whatever the input's size.
struct WideCompressEntry {
    uint64_t cache;  // the eight bytes at the position when it was entered
    uint64_t stamp;
};

// Constant-initialised, so that a call reaches them without a per-thread initialisation test.
constinit thread_local CompressTable<CompressEntry> tCompressTable;
constinit thread_local CompressTable<WideCompressEntry> tWideCompressTable;
constinit thread_local DecompressTable tDecompressTable;

// Counts on from `len` agreeing bytes at p and o, up to `remaining`, a word or more at a time.
// `remaining` ends 4 bytes before the input does, so every load lies inside it.
inline size_t extendMatch(const uint8_t* src, size_t p, size_t o, size_t len, size_t remaining) {
    if (len >= remaining) return remaining;
#if defined(__SSE2__)
    while (len + 16 <= remaining) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + p + len));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + o + len));
        const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
        if (equal != 0xFFFFu) return len + static_cast<size_t>(std::countr_zero(~equal));
        len += 16;
    }
#endif
    // Words end below `remaining`, which ends 4 bytes before the input does.
    while (len + 8 <= remaining) {
        const uint64_t diff = load64(src + p + len) ^ load64(src + o + len);
        if (diff != 0) return len + static_cast<size_t>(std::countr_zero(diff)) / 8;
        len += 8;
    }
    while (len < remaining && src[p + len] == src[o + len]) ++len;
    return len;
}

inline bool sevenEqualBytes(const uint8_t* s) {
    return s[0] == s[1] && s[0] == s[2] && s[0] == s[3] && s[0] == s[4] && s[0] == s[5] &&
           s[0] == s[6];
}

// The control word as written: item i at bit i, bit 31 set, unused item bits 0. `filling` holds
// the items of a non-empty group above its marker bit.
inline uint32_t finishedControl(uint32_t filling) {
    const int shift = std::countr_zero(filling) + 1;
    return (filling >> shift) | CONTROL_MARKER;
}

void writeHeader(uint8_t* out, bool compressed, size_t header, size_t packetSize, size_t size) {
    out[0] = FLAG_BASE | (compressed ? FLAG_COMPRESSED : 0) |
             (header == LONG_HEADER ? FLAG_LONG_HEADER : 0);
    if (header == LONG_HEADER) {
        store32(out + 1, static_cast<uint32_t>(packetSize));
        store32(out + 5, static_cast<uint32_t>(size));
    } else {
        out[1] = static_cast<uint8_t>(packetSize);
        out[2] = static_cast<uint8_t>(size);
    }
}

// What an entry keeps of the bytes at its position: the XOR of them with the bytes here tells
// whether the first three agree, and whether the fourth (narrow) or the first eight (wide) do.
inline uint32_t keptDifference(const CompressEntry& entry, uint64_t here) {
    return entry.bytes ^ static_cast<uint32_t>(here);
}
inline uint64_t keptDifference(const WideCompressEntry& entry, uint64_t here) { return entry.cache ^ here; }
inline void keep(CompressEntry& entry, uint64_t here) { entry.bytes = static_cast<uint32_t>(here); }
inline void keep(WideCompressEntry& entry, uint64_t here) { entry.cache = here; }

// A mask of the bytes among the sixteen at a and at b that differ, bit i for byte i.
inline uint64_t differingBytes16(const uint8_t* a, const uint8_t* b) {
#if defined(__SSE2__)
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
#else
    uint64_t mask = 0;
    for (unsigned i = 0; i < 16; ++i) mask |= uint64_t{a[i] != b[i]} << i;
    return mask;
#endif
}

// The length of a match whose first eight bytes agree, capped at min(255, n - p - 4) (the format's
// rule of 4 or 5 at the first difference, else growing from 6 below that cap, amounts to counting
// the agreeing bytes, capped). p <= n - 11, so the cap is at least 7.
inline size_t longMatchLength(const uint8_t* src, size_t n, size_t p, size_t o) {
    const size_t remaining = std::min(MAX_MATCH_LENGTH, n - p - 4);
    if (remaining < 24) return extendMatch(src, p, o, 8, remaining);
    // Most such matches end within the next sixteen bytes: one comparison finds where.
    const uint64_t differs = differingBytes16(src + p + 8, src + o + 8);
    if (differs != 0) return 8 + static_cast<size_t>(std::countr_zero(differs));
    return extendMatch(src, p, o, 24, remaining);
}

// Writes the code of a match of `len` bytes: up to 17 the length - 2 in the low four bits of two
// bytes, longer ones in a third byte.
inline uint8_t* writeMatch(uint8_t* dst, uint32_t code, size_t len) {
    if (len <= 17) {
        store16(dst, code | static_cast<uint32_t>(len - 2));
        return dst + 2;
    }
    store16(dst, code);
    dst[2] = static_cast<uint8_t>(len);
    return dst + 3;
}

// One test per length from LEN to LAST, in order, each for the byte that would end a match of
// that length: the first that differs ends it, and the match is written and passed over by a
// constant. In `differ`, byte i's test is its bits 8i to 8i + 7 for i below 8 (the XOR of eight
// bytes), and bit i - 8 from byte 8 on (a mask of the bytes 8 to 23 that differ).
template <size_t LEN, size_t LAST>
[[gnu::always_inline]] inline bool matchEndsWithin(uint64_t differ, uint32_t code, uint64_t here,
                                                   uint8_t*& dst, const uint8_t*& ip, uint32_t& fetch) {
    if constexpr (LEN > LAST) {
        return false;
    } else {
        constexpr uint64_t TEST = LEN < 8 ? uint64_t{0xFF} << (8 * LEN) : uint64_t{1} << (LEN - 8);
        if ((differ & TEST) != 0) {
            dst = writeMatch(dst, code, LEN);
            ip += LEN;
            // The three bytes that the next hash needs are still in `here` after up to five.
            if constexpr (LEN <= 5) {
                fetch = static_cast<uint32_t>(here >> (8 * LEN));
            } else {
                fetch = load32(ip);
            }
            return true;
        }
        return matchEndsWithin<LEN + 1, LAST>(differ, code, here, dst, ip, fetch);
    }
}

// Enters the positions from ip on in the table while the three bytes at each differ from those its
// entry keeps, up to `limit` positions (at most a group's), and returns how many it entered: those
// positions are literals, since a match needs those bytes to agree. The first position whose
// bytes agree is left to the main loop, entry untouched, to be tried there as a match. Without
// the writing of each literal and the test for the group's end at every position, input that
// does not shrink is read about twice as fast. Every position lies at or below n - 11, so the
// eight bytes at each lie inside the input.
template <typename Entry>
[[gnu::always_inline]] inline size_t scanLiterals(Entry* const entries, const decltype(Entry::stamp) toStamp,
                                                  const uint8_t* const ip, const size_t limit) {
    using Stamp = decltype(Entry::stamp);
    size_t i = 0;
    for (; i < limit; ++i) {
        const uint64_t here = load64(ip + i);
        Entry& entry = entries[hashOf(static_cast<uint32_t>(here))];
        if ((keptDifference(entry, here) & 0xFFFFFFu) == 0) break;
        entry.stamp = toStamp + static_cast<Stamp>(reinterpret_cast<uintptr_t>(ip + i));
        keep(entry, here);
    }
    return i;
}

// Copies `count` literals, at most a group's, to dst. When the scan could have taken a whole
// group, the 32 bytes from ip lie inside the input (ip + 31 <= n - 10) and are copied at once,
// those past `count` to be overwritten by what follows; the stream has room for them, since the
// compressor gives up long before it outgrows its margin.
inline void copyLiterals(uint8_t* dst, const uint8_t* ip, size_t count, bool wholeGroupReadable) {
    if (wholeGroupReadable) {
        std::memcpy(dst, ip, 32);
    } else {
        for (size_t i = 0; i < count; ++i) dst[i] = ip[i];
    }
}

// Where the stream being written stands between items: what each pass of the main loop takes
// over from the one before.
struct StreamState {
    // The control word being filled. Each item shifts it right by one and enters its bit at the
    // top; the marker bit that starts at the top reaches bit 0 when the group holds 31 items.
    uint32_t control;
    uint8_t* controlAt;
    uint8_t* dst;
    const uint8_t* ip;
    // The bytes at ip from which the hash is taken. After a literal or a short match they are
    // already in the word loaded at the previous position, so the next table lookup need not
    // wait for a load from the input.
    uint32_t fetch;
    const uint8_t* lastMatchEnd;
    // Matches written with predicted lengths, and those of them of 4 to 7 bytes.
    size_t predictedMatches;
    size_t midLengthMatches;
};

// Writes the items from state.ip on while ip < stop, and while ip <= n - 11 (the main loop; the
// tail is written by the caller). Returns false when the compressor gives up because the input
// does not shrink. `toStamp` added to a position's address gives its stamp.
//
// With the narrow table, matches of up to 23 bytes, nearly all of them, are measured by a chain of
// tests, one per length, that each move on by a constant: the processor predicts them (texts
// repeat their lengths) and starts on the next position before the bytes are compared. With the
// wide table the length is computed from the kept bytes, which makes every position wait for the
// table load and comparison of the one before; it is the better choice where mispredicted tests
// would cost more than that wait (see compressStream).
template <typename Entry>
CODEC_OUT_OF_LINE bool writeItems(StreamState& state, const uint8_t* const src, const size_t size,
                                  uint8_t* const stream, Entry* const entries,
                                  const decltype(Entry::stamp) toStamp, const uint8_t* const stop) {
    using Stamp = decltype(Entry::stamp);
    using SignedStamp = std::make_signed_t<Stamp>;
    uint32_t control = state.control;
    uint8_t* controlAt = state.controlAt;
    uint8_t* dst = state.dst;
    const uint8_t* ip = state.ip;
    uint32_t fetch = state.fetch;
    const uint8_t* lastMatchEnd = state.lastMatchEnd;
    size_t predictedMatches = state.predictedMatches;
    size_t midLengthMatches = state.midLengthMatches;
    const uint8_t* const lastMatchStart = src + size - LITERAL_TAIL;
    const uint8_t* const end = std::min(stop, lastMatchStart + 1);
    while (ip < end) {
        if ((control & 1) != 0) [[unlikely]] {
            const size_t p = static_cast<size_t>(ip - src);
            if (p > size / 2 && static_cast<size_t>(dst - stream) > p - (p >> 5)) return false;
            const uint32_t word = finishedControl(control);
            store32(controlAt, word);
            controlAt = dst;
            dst += CONTROL_WORD_SIZE;
            control = CONTROL_MARKER;
            // After a group of at most one match (bytes that hardly repeat), the next group is
            // likely all literals: see scanLiterals.
            const uint32_t matchBits = word & ~CONTROL_MARKER;
            if ((matchBits & (matchBits - 1)) == 0) {
                const size_t limit = static_cast<size_t>(std::min<ptrdiff_t>(GROUP_ITEMS, end - ip));
                const size_t count = scanLiterals(entries, toStamp, ip, limit);
                copyLiterals(dst, ip, count, limit == GROUP_ITEMS);
                dst += count;
                ip += count;
                control >>= count;
                fetch = load32(ip);
                continue;
            }
        }
        // p <= n - 11: the eight bytes at p lie inside the input.
        const uint64_t here = load64(ip);
        const uint32_t hash = hashOf(fetch);
        Entry& entry = entries[hash];
        const Stamp now = toStamp + static_cast<Stamp>(reinterpret_cast<uintptr_t>(ip));
        const Stamp then = entry.stamp;
        const auto kept = keptDifference(entry, here);
        entry.stamp = now;
        keep(entry, here);
        const auto beyondMinimum = static_cast<SignedStamp>(now - 3 - then);
        // The match paths are laid out as the fall-through: text over a small alphabet is nearly
        // all matches, which then run with one taken branch fewer each (a fifth faster at 100 KB),
        // and other text is not slower for it.
        if ((kept & 0xFFFFFFu) == 0) [[likely]] {
            // A source three or more bytes back, or the run case: the source one byte back in
            // a run of seven equal bytes, after at least three literals.
            if (beyondMinimum >= 0 || (beyondMinimum == -2 && ip - lastMatchEnd >= 3 &&
                                       ip - src > 3 && sevenEqualBytes(ip - 3))) [[likely]] {
                const uint8_t* const from = ip - (beyondMinimum + 3);
                const uint32_t code = hash << 4;
                control = (control >> 1) | CONTROL_MARKER;
                if constexpr (std::is_same_v<Entry, CompressEntry>) {
                    ++predictedMatches;
                    if ((kept & 0xFF000000u) != 0) {
                        store16(dst, code | 1);
                        dst += 2;
                        ip += 3;
                        fetch = static_cast<uint32_t>(here >> 24);
                    } else if (++midLengthMatches,
                               !matchEndsWithin<4, 7>(load64(from) ^ here, code, here, dst, ip, fetch)) {
                        --midLengthMatches;
                        // Eight bytes or more agree; p <= n - 11 leaves room for seven.
                        const size_t p = static_cast<size_t>(ip - src);
                        const size_t o = static_cast<size_t>(from - src);
                        const size_t remaining = std::min(MAX_MATCH_LENGTH, size - p - 4);
                        if (remaining < 24 || !matchEndsWithin<8, 23>(differingBytes16(ip + 8, from + 8),
                                                                      code, here, dst, ip, fetch)) {
                            const size_t len = extendMatch(src, p, o, remaining < 24 ? 8 : 24, remaining);
                            dst = writeMatch(dst, code, len);
                            ip += len;
                            // p + len + 3 <= n - 1: inside the input.
                            fetch = load32(ip);
                        }
                    }
                } else {
                    const size_t len = kept != 0 ? static_cast<size_t>(std::countr_zero(kept)) / 8
                                                 : longMatchLength(src, size, static_cast<size_t>(ip - src),
                                                                   static_cast<size_t>(from - src));
                    dst = writeMatch(dst, code, len);
                    ip += len;
                    fetch = len <= 5 ? static_cast<uint32_t>(here >> (8 * len)) : load32(ip);
                }
                lastMatchEnd = ip;
                continue;
            }
        }
        *dst++ = static_cast<uint8_t>(here);
        ++ip;
        fetch = static_cast<uint32_t>(here >> 8);
        control >>= 1;
    }
    state = {control, controlAt, dst, ip, fetch, lastMatchEnd, predictedMatches, midLengthMatches};
    return true;
}

// Moves the positions this call entered in the narrow table, all below `span` (where its pass
// ended), into the wide table, with the eight bytes at each, which lie inside the input: they are
// before ip <= n - 11. The wide table's other entries are older than this call, as the narrow
// table's are. An entry of this call is told by its position, counted from the call's first stamp:
// older stamps lie above the call's span, and ip itself may lie past it (a match ends there).
CODEC_OUT_OF_LINE void widenTable(const CompressEntry* const narrow, const uint32_t narrowFirst, const size_t span,
                                  WideCompressEntry* const wide, const uint64_t wideFirst,
                                  const uint8_t* const src) {
    for (unsigned i = 0; i < HASH_SIZE; ++i) {
        const uint32_t position = narrow[i].stamp - narrowFirst;
        if (position >= span) continue;
        wide[i].stamp = wideFirst + position;
        wide[i].cache = load64(src + position);
    }
}

// The compressed stream of `size` bytes, written from `stream` on; the end of the stream, or null
// when the compressor gives up because the input does not shrink.
//
// Every input starts with the narrow table and predicted lengths. The predicted tests win while
// the processor's branch history holds their outcomes, which it learns for a text compressed again
// and again up to some 64-128 KB of it, less for prose, whose lengths vary more (measured with the
// same input compressed repeatedly). Past NARROW_PASS_LIMIT, or past the sample for long prose-like
// input, the table is moved into the wide table, and the rest is compressed with lengths computed
// from the eight kept bytes, whose entries spare the loads from the source.
uint8_t* compressStream(const uint8_t* const src, const size_t size, uint8_t* const stream) {
    StreamState state{CONTROL_MARKER, stream, stream + CONTROL_WORD_SIZE, src, 0, src, 0, 0};
    if (size >= LITERAL_TAIL) {
        auto& narrow = tCompressTable;
        // The positions the narrow table may take get stamps: all of the input, up to the limit.
        const size_t narrowSpan = std::min(size, NARROW_STAMP_LIMIT);
        const uint32_t narrowToStamp =
            narrow.begin(narrowSpan) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(src));
        // Position 0 is a literal and is not entered (see CompressTable).
        *state.dst++ = *state.ip++;
        state.control >>= 1;
        state.fetch = load32(state.ip);
        // Text whose matches are mostly of 4 to 7 bytes, as in prose, goes on with computed lengths
        // after a sample when it is long enough to defeat the predicted tests.
        const bool sampled = size > LENGTH_SAMPLE_INPUT_MIN;
        if (sampled &&
            !writeItems<CompressEntry>(state, src, size, stream, narrow.entries, narrowToStamp, src + LENGTH_SAMPLE))
            return nullptr;
        const bool varied = sampled && state.midLengthMatches * 5 > state.predictedMatches * 2;
        if (!varied && !writeItems<CompressEntry>(state, src, size, stream, narrow.entries, narrowToStamp,
                                                  src + std::min(narrowSpan, NARROW_PASS_LIMIT)))
            return nullptr;
        // Input that has not shrunk so far (random bytes, data compressed already) has hardly any
        // lengths to test, and gains from the table that stays in the first-level cache: it goes
        // on with the narrow table.
        if (!varied && size > NARROW_PASS_LIMIT && state.dst - stream > state.ip - src &&
            !writeItems<CompressEntry>(state, src, size, stream, narrow.entries, narrowToStamp, src + narrowSpan))
            return nullptr;
        if (state.ip <= src + size - LITERAL_TAIL) {
            auto& wide = tWideCompressTable;
            const uint64_t wideToStamp = wide.begin(size) - reinterpret_cast<uintptr_t>(src);
            widenTable(narrow.entries, narrowToStamp + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(src)),
                       narrowSpan, wide.entries, wideToStamp + reinterpret_cast<uintptr_t>(src), src);
            if (!writeItems<WideCompressEntry>(state, src, size, stream, wide.entries, wideToStamp, src + size))
                return nullptr;
        }
    }

    uint32_t control = state.control;
    uint8_t* controlAt = state.controlAt;
    uint8_t* dst = state.dst;
    const uint8_t* ip = state.ip;
    const uint8_t* const end = src + size;
    while (ip < end) {
        if ((control & 1) != 0) {
            store32(controlAt, finishedControl(control));
            controlAt = dst;
            dst += CONTROL_WORD_SIZE;
            control = CONTROL_MARKER;
        }
        *dst++ = *ip++;
        control >>= 1;
    }
    store32(controlAt, finishedControl(control));
    while (static_cast<size_t>(dst - stream) < MIN_STREAM_SIZE) *dst++ = 0;
    return dst;
}

}  // namespace

CODEC_ALIGNED size_t QuickLzCodec::qlz_compress(const void* source, char* destination, size_t size) {
    if (source == nullptr || destination == nullptr || size == 0 || size > MAX_INPUT_SIZE) return 0;
    const auto* const src = static_cast<const uint8_t*>(source);
    auto* const out = reinterpret_cast<uint8_t*>(destination);
    const size_t header = size < LONG_HEADER_THRESHOLD ? SHORT_HEADER : LONG_HEADER;
    const uint8_t* const streamEnd = compressStream(src, size, out + header);
    if (streamEnd == nullptr) {
        // The input does not shrink: the packet holds it as it is.
        std::memcpy(out + header, src, size);
        writeHeader(out, false, header, header + size, size);
        return header + size;
    }
    const size_t packetSize = static_cast<size_t>(streamEnd - out);
    writeHeader(out, true, header, packetSize, size);
    return packetSize;
}

size_t QuickLzCodec::qlz_size_header(const char* source) {
    return (static_cast<uint8_t>(source[0]) & FLAG_LONG_HEADER) != 0 ? LONG_HEADER : SHORT_HEADER;
}

size_t QuickLzCodec::qlz_size_compressed(const char* source) {
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    return qlz_size_header(source) == LONG_HEADER ? load32(s + 1) : s[1];
}

size_t QuickLzCodec::qlz_size_decompressed(const char* source) {
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    return qlz_size_header(source) == LONG_HEADER ? load32(s + 5) : s[2];
}

size_t QuickLzCodec::checkedDecompressedSize(const char* source, size_t packetLength) {
    if (source == nullptr || packetLength == 0) return 0;
    const size_t header = qlz_size_header(source);
    if (packetLength < header) return 0;
    if (qlz_size_compressed(source) != packetLength) return 0;
    const size_t size = qlz_size_decompressed(source);
    if (static_cast<uint64_t>(size) > QuickLzCodec::MAX_EXPANSION * packetLength) return 0;
    const bool compressed = (static_cast<uint8_t>(source[0]) & FLAG_COMPRESSED) != 0;
    if (!compressed && packetLength != header + size) return 0;
    return size;
}

namespace {

// Decodes the compressed stream of a packet whose header checks passed: `size` bytes into out.
// Returns size, or 0 when the stream is damaged.
CODEC_OUT_OF_LINE size_t decompressStream(const uint8_t* const in, const size_t packetLength,
                                          size_t ip, uint8_t* const out, const size_t size,
                                          DecompressTable::Entry* const entries, const uint32_t base) {
    // Positions [0, next) are in the table. Literals enter every position whose three bytes are
    // known; a match first enters the (at most two) positions still waiting and its own start.
    // The bytes that entering needs come from registers, never from the output just written:
    // `recent` holds the two bytes before op, and the packet or the match source the rest.
    size_t op = 0;
    size_t next = 0;
    uint32_t recent = 0;
    // The output position from which every remaining byte is a literal (negative for short data).
    const ptrdiff_t literalTailStart =
        static_cast<ptrdiff_t>(size) - static_cast<ptrdiff_t>(LITERAL_TAIL);
    uint32_t control = 1;
    for (;;) {
        if (control == 1) {
            if (packetLength - ip < CONTROL_WORD_SIZE) return 0;
            control = load32(in + ip);
            ip += CONTROL_WORD_SIZE;
        }
        if (packetLength - ip < 4) return 0;
        const uint32_t fetch = load32(in + ip);
        if ((control & 1) != 0) {
            control >>= 1;
            const uint32_t stamp = entries[(fetch >> 4) & (HASH_SIZE - 1)].stamp;
            size_t len;
            if ((fetch & 0xF) != 0) {
                len = (fetch & 0xF) + 2;
                ip += 2;
            } else {
                len = (fetch >> 16) & 0xFF;
                ip += 3;
            }
            // A hash value that no position was entered for names no source.
            if (stamp < base) return 0;
            const size_t from = stamp - base;
            if (from + MIN_MATCH_DISTANCE > op || op + len + 4 > size) return 0;

            // Positions op - 2 .. op + 2; the match's first three bytes are its source's, all
            // written already (the byte after them may not be).
            const uint32_t head =
                uint32_t{out[from]} | uint32_t{out[from + 1]} << 8 | uint32_t{out[from + 2]} << 16;
            const uint64_t window = (recent & 0xFFFFu) | (uint64_t{head} << 16);
            for (; next <= op; ++next)
                entries[hashOf(static_cast<uint32_t>(window >> (8 * (next + 2 - op))))].stamp =
                    base + static_cast<uint32_t>(next);

            uint8_t* const d = out + op;
            const uint8_t* const s = out + from;
            const size_t distance = op - from;
            if (distance >= 8 && op + len + 8 <= size) {
                // Whole words, the last one reaching past the match into output still to come.
                for (size_t i = 0; i < len; i += 8) std::memcpy(d + i, s + i, 8);
            } else if (distance >= 4 && op + len + 4 <= size) {
                for (size_t i = 0; i < len; i += 4) std::memcpy(d + i, s + i, 4);
            } else {
                for (size_t i = 0; i < len; ++i) d[i] = s[i];
            }
            op += len;
            next = op;
        } else if (static_cast<ptrdiff_t>(op) < literalTailStart) {
            // Up to four literals, as many as the control word's low bits allow.
            const unsigned low = control & 0xF;
            const unsigned count = low == 0 ? 4u : static_cast<unsigned>(std::countr_zero(low));
            std::memcpy(out + op, in + ip, 4);
            // Positions op - 2 .. op + 3.
            const uint64_t window = (recent & 0xFFFFu) | (uint64_t{fetch} << 16);
            const size_t newOp = op + count;
            for (; next + 3 <= newOp; ++next)
                entries[hashOf(static_cast<uint32_t>(window >> (8 * (next + 2 - op))))].stamp =
                    base + static_cast<uint32_t>(next);
            recent = static_cast<uint32_t>(window >> (8 * count));
            op = newOp;
            ip += count;
            control >>= count;
        } else {
            while (op < size) {
                if (control == 1) {
                    // Control words carry nothing in the literal tail: step over them.
                    ip += CONTROL_WORD_SIZE;
                    control = CONTROL_MARKER;
                }
                if (ip >= packetLength) return 0;
                out[op++] = in[ip++];
                control >>= 1;
            }
            return size;
        }
    }
}

}  // namespace

namespace {

// Copies size bytes, from WIDTH to twice WIDTH of them: the first WIDTH and the last WIDTH, which
// overlap when fewer.
template <size_t WIDTH>
[[gnu::always_inline]] inline void copyBothEnds(uint8_t* out, const uint8_t* in, size_t size) {
    uint8_t head[WIDTH], tail[WIDTH];
    std::memcpy(head, in, WIDTH);
    std::memcpy(tail, in + size - WIDTH, WIDTH);
    std::memcpy(out, head, WIDTH);
    std::memcpy(out + size - WIDTH, tail, WIDTH);
}

// Copies size bytes. Up to INLINE_COPY_MAX bytes with word and block copies in place of a library
// call, whose cost is most of a short stored packet's; the shortest compressed ones are that short too.
// Always inlined: called from two places, the compiler would otherwise make it a call of its own,
// which costs a 100-byte stored packet a fifth of its time.
[[gnu::always_inline]] inline void copyBytes(uint8_t* out, const uint8_t* in, size_t size) {
    if (size > INLINE_COPY_MAX) {
        std::memcpy(out, in, size);
    } else if (size > 64) {
        // 64-byte blocks, the last one ending at the last byte (the buffers do not overlap).
        for (size_t i = 0; i + 64 < size; i += 64) std::memcpy(out + i, in + i, 64);
        std::memcpy(out + size - 64, in + size - 64, 64);
    } else if (size >= 32) {
        copyBothEnds<32>(out, in, size);
    } else if (size >= 16) {
        copyBothEnds<16>(out, in, size);
    } else if (size >= 8) {
        copyBothEnds<8>(out, in, size);
    } else if (size >= 4) {
        copyBothEnds<4>(out, in, size);
    } else {
        for (size_t i = 0; i < size; ++i) out[i] = in[i];
    }
}

// Decompresses a compressed packet whose header checks passed, of `size` bytes. Kept out of
// qlz_decompress so that the paths there for stored packets and the shortest inputs save no
// registers and set up no frame.
CODEC_OUT_OF_LINE size_t decompressPacket(const uint8_t* const in, const size_t packetLength, const size_t header,
                                          uint8_t* const out, const size_t size) {
    if (static_cast<uint64_t>(size) > QuickLzCodec::MAX_EXPANSION * packetLength) return 0;
    auto& table = tDecompressTable;
    const uint32_t base = table.begin(size);
    return decompressStream(in, packetLength, header, out, size, table.entries, base);
}

}  // namespace

CODEC_ALIGNED size_t QuickLzCodec::qlz_decompress(const char* source, size_t packetLength, void* destination,
                                                  size_t capacity) {
    // The header checks of checkedDecompressedSize, read once.
    if (source == nullptr || destination == nullptr || packetLength == 0) return 0;
    const auto* in = reinterpret_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    const uint8_t flags = in[0];
    size_t header, packetSize, size;
    if ((flags & FLAG_LONG_HEADER) != 0) {
        if (packetLength < LONG_HEADER) return 0;
        header = LONG_HEADER;
        packetSize = load32(in + 1);
        size = load32(in + 5);
    } else {
        if (packetLength < SHORT_HEADER) return 0;
        header = SHORT_HEADER;
        packetSize = in[1];
        size = in[2];
    }
    if (packetSize != packetLength || size == 0 || size > capacity) return 0;
    if ((flags & FLAG_COMPRESSED) == 0) {
        if (packetLength != header + size) return 0;
        copyBytes(out, in + header, size);
        return size;
    }
    if (size <= LITERAL_TAIL && packetLength - header >= CONTROL_WORD_SIZE + std::max<size_t>(4, size)) {
        // Every byte is a literal of the literal tail, which follows the one control word. The
        // stream decoder reads the same bytes when the word's first item is a literal and the
        // word does not run out (reach 1) before the last byte; any other word goes to it. Such a
        // packet is no more than 82 times its length either.
        const uint32_t control = load32(in + header);
        if ((control & 1) == 0 && (control == 0 || (control >> size) != 0)) {
            copyBytes(out, in + header + CONTROL_WORD_SIZE, size);
            return size;
        }
    }
    return decompressPacket(in, packetLength, header, out, size);
}

void QuickLzCodec::nearStampLimitForTesting(uint32_t headroom) {
    // The compression tables are put in the worst state they can reach: every entry as old as an
    // entry can be (made just after a wipe), and nearly all stamps since then used up. A call that
    // ran past the end of the stamps without wiping would then read old entries as near ones.
    tCompressTable.age(headroom);
    tWideCompressTable.age(headroom);
    tDecompressTable.base = std::max(tDecompressTable.base, 0xFFFFFFFFu - headroom);
}

int QuickLzCodec::qlz_get_setting(int setting) {
    switch (setting) {
        case 0: return 1;  // compression level
        case 1:  // both compression tables: the narrow one for short inputs, the wide one for long
            return static_cast<int>(sizeof(tCompressTable) + sizeof(tWideCompressTable));
        case 2: return static_cast<int>(sizeof(tDecompressTable));
        case 3: return 0;  // streaming buffer
        case 6: return 1;  // memory-safe reading
        case 7: return 1;  // version major
        case 8: return 5;  // version minor
        case 9: return 0;  // version revision
        default: return -1;
    }
}
