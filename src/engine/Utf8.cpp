/*
 * Converts between UTF-8 bytes and 32-bit code points, keeping no state. Decoding takes the
 * sequence length from the lead byte and six bits from each continuation byte; after a broken
 * sequence it resumes one byte further on. Encoding picks the length from the size of the code
 * point, and the string form joins the results for its single code points.
 */
#include "engine/Utf8.h"

namespace engine {

std::u32string Utf8::decode(const std::string& text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // Reached by a continuation byte without a lead, and by bytes from 0xF8 up.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text reads
            // nothing past it.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
            } else {
                // E2 82 AC builds up 0x2, 0x82, then 0x20AC.
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips the lead byte alone, so the bytes after it are decoded afresh: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string Utf8::encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Utf8::encode(const std::u32string& codepoints) {
    std::string out;
    for (char32_t cp : codepoints) out += encode(cp);
    return out;
}

}  // namespace engine
