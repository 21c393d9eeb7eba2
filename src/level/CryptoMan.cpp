/*
 * Turns level bytes into printable text and back, with hex parsing beside it. Encoding runs
 * Base64, a repeating-key XOR and Base64 again; decoding undoes the same steps from the outside
 * in. The second Base64 is needed because the XOR can produce bytes that are not printable.
 */
#include "level/CryptoMan.h"

#include <array>

#include "level/LevelKey.h"

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of each Base64 character, -1 for every other byte.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& value : table) value = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> DECODE_TABLE = makeDecodeTable();

// A hex digit's value by its character bits; other characters give whatever the bits say.
int nibble(unsigned char c) {
    // Bit 0x40 marks a letter and bit 0x20 a lower-case one: 'a' is 97 - 87 = 10, 'A' is 65 - 55 =
    // 10, and '7' is 55 - 48 = 7.
    if ((c & 0x40) != 0) return (c & 0x20) != 0 ? c - 87 : c - 55;
    return c - 48;
}

// XOR with the same key undoes itself, so both directions share this function. The key restarts
// after LevelKey::SIZE bytes.
void xorWithKey(std::string& text) {
    const unsigned char* key = LevelKey::bytes();
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) ^ key[i % LevelKey::SIZE]);
}

}  // namespace

// The caller provides room for (len + 1) / 2 bytes in out. "4a" gives 4 * 16 + 10 = 74.
void CryptoMan::hex2byte(const char* hex, int len, unsigned char* out) {
    if (hex == nullptr || out == nullptr) return;
    // An odd length reads one character past it, the text's terminator for a C string.
    for (int i = 0; i < len; i += 2) {
        const int high = nibble(static_cast<unsigned char>(hex[i]));
        const int low = nibble(static_cast<unsigned char>(hex[i + 1]));
        out[i / 2] = static_cast<unsigned char>(high * 16 + low);
    }
}

std::string CryptoMan::base64Encode(const std::string& bytes) {
    // Written into a buffer of the final size: level texts are encoded on every save of a season.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    char* out = text.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        *out++ = ALPHABET[group >> 18];
        *out++ = ALPHABET[(group >> 12) & 63];
        *out++ = ALPHABET[(group >> 6) & 63];
        *out++ = ALPHABET[group & 63];
    }
    const size_t rest = bytes.size() - i;
    // The final group's missing characters are already "=" from the prefilled buffer. A single
    // byte 77 gives indices 19 and 16, so the text is "TQ==".
    if (rest == 1) {
        const uint32_t group = uint32_t(data[i]) << 16;
        *out++ = ALPHABET[group >> 18];
        *out++ = ALPHABET[(group >> 12) & 63];
    } else if (rest == 2) {
        const uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        *out++ = ALPHABET[group >> 18];
        *out++ = ALPHABET[(group >> 12) & 63];
        *out++ = ALPHABET[(group >> 6) & 63];
    }
    return text;
}

std::string CryptoMan::base64Decode(const std::string& text) {
    // Stops at the end, at the first "=" or at the first character outside the alphabet.
    size_t usable = 0;
    while (usable < text.size() && DECODE_TABLE[static_cast<unsigned char>(text[usable])] >= 0) ++usable;
    // Two leftover characters carry 12 bits, enough for one byte, and three carry 18 bits, enough
    // for two. A single one holds only 6 bits and is dropped.
    const size_t tail = usable % 4;
    std::string bytes(usable / 4 * 3 + (tail == 2 ? 1 : tail == 3 ? 2 : 0), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    char* out = bytes.data();
    size_t i = 0;
    for (; i + 4 <= usable; i += 4) {
        const uint32_t group = uint32_t(DECODE_TABLE[in[i]]) << 18 | uint32_t(DECODE_TABLE[in[i + 1]]) << 12 |
                               uint32_t(DECODE_TABLE[in[i + 2]]) << 6 | uint32_t(DECODE_TABLE[in[i + 3]]);
        *out++ = static_cast<char>(group >> 16);
        *out++ = static_cast<char>(group >> 8);
        *out++ = static_cast<char>(group);
    }
    // The low 4 of the 12 bits are padding: "TQ" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77
    // again.
    if (tail == 2) {
        const uint32_t group = uint32_t(DECODE_TABLE[in[i]]) << 6 | uint32_t(DECODE_TABLE[in[i + 1]]);
        *out++ = static_cast<char>(group >> 4);
    } else if (tail == 3) {
        const uint32_t group = uint32_t(DECODE_TABLE[in[i]]) << 12 | uint32_t(DECODE_TABLE[in[i + 1]]) << 6 |
                               uint32_t(DECODE_TABLE[in[i + 2]]);
        *out++ = static_cast<char>(group >> 10);
        *out++ = static_cast<char>(group >> 2);
    }
    return bytes;
}

std::string CryptoMan::getCipherString(const std::string& bytes) {
    if (bytes.empty()) return {};
    std::string text = base64Encode(bytes);
    xorWithKey(text);
    return base64Encode(text);
}

// There is no error signal: each decode keeps what comes before the first character outside the
// alphabet, so foreign text may give a short or empty result.
std::string CryptoMan::getPlainString(const std::string& text) {
    if (text.empty()) return {};
    std::string bytes = base64Decode(text);
    xorWithKey(bytes);
    return base64Decode(bytes);
}
