// Conversions between the game's UTF-8 and Java's UTF-16 on malformed input; well-formed texts
// (Korean, Japanese, beyond the basic plane, NUL) are checked through a real VM in tests/jvm.
#include <gtest/gtest.h>

#include <string>

#include "host/phone/JavaText.h"

namespace {

// Serves both directions: a test converts one of the two texts and expects the other, so which
// field is the input depends on the test.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(JavaText, Utf8ToUtf16ReplacesWhatUtf16CannotCarry) {
    // The number of replacement characters is part of the expectation: the cut-off E2 82 gives one
    // per byte, the three bytes of the surrogate half only one. The NUL row passes lengths because
    // a string built from a bare literal ends at the first NUL.
    const Utf8Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence at the end", "ok\xE2\x82", u"ok\uFFFD\uFFFD"},
        {"surrogate half written as UTF-8", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"NUL kept inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(JavaText::toUtf16(c.utf8), c.utf16) << c.name;
}

TEST(JavaText, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    // In the last row the first D83D is followed by another high half and is replaced, while the
    // second pairs with DE00: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    const Utf8Case cases[] = {
        {"pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"high half at the end", "x\xEF\xBF\xBD", u"x\xD83D"},
        {"low half alone", "\xEF\xBF\xBDy", u"\xDE00y"},
        {"high half before a letter", "\xEF\xBF\xBDq", u"\xD83Dq"},
        {"two high halves, then a low one", "\xEF\xBF\xBD\xF0\x9F\x98\x80", u"\xD83D\xD83D\xDE00"},
    };
    for (const auto& c : cases) EXPECT_EQ(JavaText::toUtf8(c.utf16), c.utf8) << c.name;
}

TEST(JavaText, MixedTextSurvivesTheRoundTrip) {
    const std::string text = "\xEA\xB2\x8C\xEC\x9E\x84 \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xF0\xA0\xAE\xB7!";
    EXPECT_EQ(JavaText::toUtf8(JavaText::toUtf16(text)), text);
}

}  // namespace
