// Where the level key comes from: the build default, or a well-formed environment override.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "level/CryptoMan.h"
#include "level/LevelKey.h"
#include "support/LevelKeyFixture.h"

namespace {

// Checks which key LevelKey::bytes() hands out by comparing it with bytes decoded from hex text,
// and checks that the ciphers of CryptoMan follow that key. Captured stderr shows whether an
// override was refused. Order matters, because the key is settled at first use: an override has to
// be in place before the key is next asked for.
std::vector<unsigned char> keyOf(const char* hex) {
    std::vector<unsigned char> key(LevelKey::SIZE);
    CryptoMan::hex2byte(hex, 32, key.data());
    return key;
}

// Copies the bytes, so a result can be compared by value.
std::vector<unsigned char> currentKey() {
    const unsigned char* key = LevelKey::bytes();
    return {key, key + LevelKey::SIZE};
}

class LevelKeyTest : public LevelKeyFixture {};

TEST_F(LevelKeyTest, WithoutOverrideTheBuildDefaultIsUsed) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(currentKey(), keyOf(VORDA_DEFAULT_LEVEL_KEY));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LevelKeyTest, WellFormedOverrideReplacesTheKeyAndIsReadOnlyOnce) {
    const std::string plain = "<solution idxlist=\"0,1,2\"/>";
    // Has to be made before the override is set, while the default key still applies.
    const std::string defaultCipher = CryptoMan::getCipherString(plain);

    // The mixed-case digits must give the same bytes as the lower-case text below.
    useOverride("00112233445566778899AABBCCDDeeff");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(currentKey(), keyOf("00112233445566778899aabbccddeeff"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string overrideCipher = CryptoMan::getCipherString(plain);
    EXPECT_NE(overrideCipher, defaultCipher);
    EXPECT_EQ(CryptoMan::getPlainString(overrideCipher), plain);
    EXPECT_NE(CryptoMan::getPlainString(defaultCipher), plain);

    // The key is fixed at first use: a later change of the environment does not reach it.
    setenv(LevelKey::ENVIRONMENT_VARIABLE, "ffffffffffffffffffffffffffffffff", 1);
    EXPECT_EQ(currentKey(), keyOf("00112233445566778899aabbccddeeff"));
}

TEST_F(LevelKeyTest, MalformedOverrideIsRefusedWithOneLineThatDoesNotShowIt) {
    // The last two values are 32 characters long, so only the space and the x can get them
    // refused.
    const std::vector<std::string> malformed = {
        "",
        "96b6aac62ebc0c30428c81b94b34347",    // 31 digits
        "96b6aac62ebc0c30428c81b94b34347e0",  // 33 digits
        "96b6aac62ebc0c30428c81b94b34347g",   // not a hex digit
        " 6b6aac62ebc0c30428c81b94b34347e",
        "0x6b6aac62ebc0c30428c81b94b34347",
    };
    for (const auto& value : malformed) {
        SCOPED_TRACE("'" + value + "'");
        useOverride(value.c_str());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(currentKey(), keyOf(VORDA_DEFAULT_LEVEL_KEY));
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(LevelKey::ENVIRONMENT_VARIABLE), std::string::npos) << message;
        // The first newline must be the last character, which means exactly one line. The check
        // before it already rules out an empty message.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        // Skips the empty value, for which substr(2, 20) would throw.
        if (value.size() > 4) {
            EXPECT_EQ(message.find(value.substr(2, 20)), std::string::npos) << message;
        }
        // Refused once; the next uses say nothing more.
        ::testing::internal::CaptureStderr();
        CryptoMan::getCipherString("x");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

}  // namespace
