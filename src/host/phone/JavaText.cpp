/*
 * Converts between the game's UTF-8 and Java's UTF-16 by way of code points, replacing what cannot
 * be represented instead of failing. newString and read wrap the two conversions for the native
 * interface, passing explicit lengths so that a NUL inside a text survives.
 */
#include "host/phone/JavaText.h"

#include <climits>
#include <vector>

#include "engine/Utf8.h"

namespace {
constexpr char16_t REPLACEMENT = u'\uFFFD';

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace

std::u16string JavaText::toUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (const char32_t cp : engine::Utf8::decode(utf8)) {
        if (cp < 0x10000) {
            out.push_back(isHighSurrogate(cp) || isLowSurrogate(cp) ? REPLACEMENT : static_cast<char16_t>(cp));
        } else if (cp <= 0x10FFFF) {
            // U+1F600 leaves the offset 0xF600: its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            const char32_t offset = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            out.push_back(REPLACEMENT);
        }
    }
    return out;
}

std::string JavaText::toUtf8(std::u16string_view utf16) {
    std::u32string codepoints;
    codepoints.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        // The length test comes before the look at the next unit, so a high half at the very end
        // counts as unpaired. D83D DE00 joins to U+1F600 again.
        if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            codepoints.push_back(0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // Only this unit is consumed: a high half followed by "a" gives U+FFFD and then "a".
            codepoints.push_back(REPLACEMENT);
        } else {
            codepoints.push_back(unit);
        }
    }
    return engine::Utf8::encode(codepoints);
}

jstring JavaText::newString(JNIEnv* env, const std::string& utf8) {
    const std::u16string text = toUtf16(utf8);
    // jsize is a signed 32-bit count, so a longer text could not state its length. No exception is
    // pending on this path, which is why callers test for null as well.
    if (text.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    // jchar and char16_t are distinct types of the same width: copy rather than alias.
    const std::vector<jchar> units(text.begin(), text.end());
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

bool JavaText::read(JNIEnv* env, jstring text, std::string& utf8) {
    utf8.clear();
    if (text == nullptr) return false;
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    // A region copy needs no release, so no path can leak a pinned buffer.
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    utf8 = toUtf8(std::u16string(units.begin(), units.end()));
    return true;
}
