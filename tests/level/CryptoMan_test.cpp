// Base64 both ways with its stop rules, the hex key conversion, and the level cipher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "level/CryptoMan.h"
#include "level/LevelKey.h"
#include "support/LevelKeyFixture.h"

namespace {

using namespace std::string_literals;

// Both directions are checked against one table. Bytes 00 ff fe regroup into the six bit values 0,
// 15, 63 and 62, which is "AP/+". The s suffix keeps the leading NUL, since a plain literal would
// convert to an empty string.
TEST(CryptoManBase64, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\0\xff\xfe"s, "AP/+"}, {"\xfb\xef\xbe"s, "++++"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(CryptoMan::base64Encode(bytes), text);
        EXPECT_EQ(CryptoMan::base64Decode(text), bytes) << text;
    }
}

TEST(CryptoManBase64, DecodeStopsAtPaddingOrAForeignCharacterAndDropsASingleLeftover) {
    // The first case is "YWI=" followed by "YWJj": decoding ends at the padding, so the second
    // text is ignored. In "Zm9vYg" the last two characters hold twelve bits, enough for one more
    // byte, while the lone "Z" holds six and yields nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {CryptoMan::base64Encode("ab") + CryptoMan::base64Encode("abc"), "ab"},
        {"Zm9v\nYmFy", "foo"},
        {"Zm9vYmFy\r\n", "foobar"},
        {"Zm9v YmFy", "foo"},
        {"Zm9v-YmFy", "foo"},
        {"Zm9v\0YmFy"s, "foo"},
        {"=Zm9v", ""},
        {"Zm9vYmFyZ", "foobar"},
        {"Zm9vYg", "foob"},
        {"Zm9vYmE", "fooba"},
        {"Z", ""},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(CryptoMan::base64Decode(text), bytes) << text;
}

TEST(CryptoManHex, ConvertsPairsOfDigitsInEitherCase) {
    unsigned char lower[4] = {};
    unsigned char upper[4] = {};
    // The length counts hex digits, not bytes: 8 digits fill the 4 bytes of the target.
    CryptoMan::hex2byte("96b6aa0f", 8, lower);
    CryptoMan::hex2byte("96B6AA0F", 8, upper);
    const std::vector<unsigned char> expected = {0x96, 0xb6, 0xaa, 0x0f};
    EXPECT_EQ(std::vector<unsigned char>(lower, lower + 4), expected);
    EXPECT_EQ(std::vector<unsigned char>(upper, upper + 4), expected);

    // The sevens show that a null source writes nothing. A null target must simply return.
    unsigned char untouched[2] = {7, 7};
    CryptoMan::hex2byte(nullptr, 2, untouched);
    CryptoMan::hex2byte("ff", 2, nullptr);
    EXPECT_EQ(untouched[0], 7);
}

class CryptoManCipher : public LevelKeyFixture {};

TEST_F(CryptoManCipher, EmptyInEmptyOut) {
    EXPECT_EQ(CryptoMan::getCipherString(""), "");
    EXPECT_EQ(CryptoMan::getPlainString(""), "");
}

TEST_F(CryptoManCipher, RoundTripsArbitraryBytesThroughBase64OnlyText) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    std::vector<std::string> inputs = {"\0"s, "\0\0\0\0"s, allBytes, std::string(1000, '\0')};
    // Lengths 1 to 70 cover every remainder of the block and padding sizes. The start stays inside
    // the string: n = 70 begins at 256 - 210 = 46.
    for (size_t n = 1; n <= 70; ++n) inputs.push_back(allBytes.substr(256 - n * 3, n));
    for (const auto& input : inputs) {
        const std::string cipher = CryptoMan::getCipherString(input);
        // Season files store this text directly between level tags, so a character such as "<"
        // would break their XML.
        EXPECT_EQ(cipher.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        // Inputs made of NULs must come back at full length, so trailing zero bytes cannot be
        // treated as padding.
        EXPECT_EQ(CryptoMan::getPlainString(cipher), input) << input.size() << " bytes";
    }
}

// Cipher texts of the default key, computed apart from this code: season files written by any
// build with the default key must stay readable.
TEST_F(CryptoManCipher, DefaultKeyGivesTheKnownCipherTexts) {
    // The texts below hold for this one key. The std::string makes the comparison look at
    // characters instead of pointers.
    if (std::string(VORDA_DEFAULT_LEVEL_KEY) != "96b6aac62ebc0c30428c81b94b34347e")
        GTEST_SKIP() << "built with another default level key";
    const std::vector<std::pair<std::string, std::string>> known = {
        {"<dots><dot idx=\"0\" type=\"0\" pos=\"14\"/></dots>",
         "xvH4sEr0QRsSy9PPL3d2Dsz+zf9n1k1ZC8TTjChzYUff3OuvZ/RORiH2sdAGYGUX2sye/mKOXkYmxMyS"},
        {"\0\x01\xfe\xff"s, "1/fi7QHLMQ0="},
    };
    for (const auto& [plain, cipher] : known) {
        EXPECT_EQ(CryptoMan::getCipherString(plain), cipher);
        EXPECT_EQ(CryptoMan::getPlainString(cipher), plain);
    }
}

}  // namespace
