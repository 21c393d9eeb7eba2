/*
 * Checks the text, time, locale and file helpers, mostly with tables of inputs and expected
 * results. Several helpers change the string they are given, so the tests pass copies of the table
 * entries. The clock and file tests put their own services in place through ScopedEngineServices.
 * The locale tests change state shared by the whole process, the language code and environment
 * variables, so the environment is saved first and put back at the end.
 */
#include "support/ScopedEngineServices.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DiskFileSystem.h"
#include "engine/FileSystem.h"
#include "engine/Locale.h"
#include "engine/Utils.h"

using namespace std::string_literals;

// 99, 100 and 101 lie side by side to catch a slip of one in the room for the closing NUL, and
// 5000 needs far more room than the others.
TEST(UtilsTextTest, StringFormatFitsResultsOfAnyLength) {
    for (const size_t length : {0u, 1u, 99u, 100u, 101u, 250u, 5000u}) {
        const std::string expected(length, 'x');
        EXPECT_EQ(Utils::string_format("%s", expected.c_str()), expected) << length;
    }
    // %05.1f rounds to 3.1 and fills it up with zeros to five characters, giving 003.1.
    EXPECT_EQ(Utils::string_format("%d-%s-%05.1f", -42, "ab", 3.14159), "-42-ab-003.1");
    // Every attempt starts again from the first argument.
    const std::string padded = Utils::string_format("%150d|%s", 7, "tail");
    // 150 columns for the number, the bar and four letters make 155. The 7 stands at index 149, so
    // the text from 144 starts with five blanks.
    EXPECT_EQ(padded.size(), 155u);
    EXPECT_EQ(padded.substr(144), "     7|tail");
}

TEST(UtilsTextTest, StringFormatGivesUpOnAnErrorThatPersists) {
    // In the C locale a wide character outside ASCII cannot be converted: vsnprintf fails at every
    // capacity, and the formatter returns an empty text instead of growing without end.
    const wchar_t unencodable[] = {static_cast<wchar_t>(0x20AC), 0};
    EXPECT_EQ(Utils::string_format("%ls", unencodable), "");
}

TEST(UtilsTextTest, TrimQuote) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"\"\"", "\"\"\""},          // quotes only stay
        {"", ""},
        {"\"\"word\"\"", "word"},      // two on each side all go
        {"wo\"rd", "wo\"rd"},          // inner quotes stay
        {"\"a \"b\" c\"", "a \"b\" c"},
        {"\"left", "left"},
    };
    for (const auto& [input, expected] : cases) {
        // trimQuote both changes its argument and returns the result, so it gets a copy and both
        // are checked.
        std::string s = input;
        EXPECT_EQ(Utils::trimQuote(s), expected) << input;
        EXPECT_EQ(s, expected) << "in place";
    }
}

TEST(UtilsTextTest, UnescapeTurnsControlEscapesBackAndDropsOtherPairs) {
    // The s suffix on the second expected text is needed: it begins with a NUL, and a plain
    // literal would end there and become an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\\nb", "a\nb"},
        {"\\0\\a\\b\\f\\n\\r\\t\\v", "\0\a\b\f\n\r\t\v"s},
        {"x\\qy", "xy"},          // unknown pair: both dropped
        {"end\\", "end\\"},       // a final backslash stays
        {"a\\\\b", "ab"},         // two backslashes in a row: both dropped
        {"\\\"\\'\\?", ""},       // the escapes of escape() that do not come back
        {"plain", "plain"},
    };
    for (const auto& [input, expected] : cases) {
        std::string s = input;
        EXPECT_EQ(Utils::unescape(s), expected) << input;
    }
}

TEST(UtilsTextTest, EscapeWritesEveryListedCharacterAsAPair) {
    // The s suffix keeps the characters after the leading NUL. The z at the end shows that an
    // ordinary character passes unchanged.
    std::string s = "\0\a\b\t\n\v\f\r\"'?\\z"s;
    EXPECT_EQ(Utils::escape(s), "\\0\\a\\b\\t\\n\\v\\f\\r\\\"\\'\\?\\\\z");
    // The control escapes round-trip through unescape.
    std::string control = "tab\there\nnew\0nul"s;
    // The copy leaves control untouched for the comparison. It holds no quotes or backslashes,
    // since unescape drops those pairs and the text would not come back.
    std::string copy = control;
    EXPECT_EQ(Utils::unescape(Utils::escape(copy)), control);
}

TEST(UtilsTextTest, ReplaceString) {
    struct Case {
        std::string text;
        const char* from;
        const char* to;
        std::string expected;
    };
    // Two rows guard against a loop without end: searching the inserted "aa" again would keep
    // finding an "a", and an empty search text matches at every position.
    const Case cases[] = {
        {"a\nb\n\nc\n", "\n", "", "abc"},
        {"no breaks", "\n", "", "no breaks"},
        {"aaa", "a", "aa", "aaaaaa"},  // the search goes on after the inserted text
        {"abcabc", "", "x", "abcabc"},  // an empty search text changes nothing
        {"xyz", "xyz", "", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        Utils::ReplaceString(s, c.from, c.to);
        EXPECT_EQ(s, c.expected) << c.text;
    }
}

TEST(UtilsTextTest, GetCommaStr) {
    // A comma stands before each full group of three digits, so 999 has none and 1000 has one.
    // Negative numbers come out as plain 0.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},         {-5, "0"},        {7, "7"},           {999, "999"},
        {1000, "1,000"},  {1000001, "1,000,001"}, {123456, "123,456"}, {2147483647, "2,147,483,647"},
    };
    for (const auto& [n, expected] : cases) EXPECT_EQ(Utils::getCommaStr(n), expected) << n;
}

TEST(UtilsTextTest, GetVecFromDelimStrKeepsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        std::string delim;
        Pieces pieces;
    };
    // Each separator found adds a piece, so n of them give n + 1: a trailing comma leaves an empty
    // last piece and an empty text gives one empty piece. In a::b:::c the first two of the three
    // colons are used up, leaving ":c". An empty separator splits nothing.
    const Case cases[] = {
        {"1,2,,3", ",", {"1", "2", "", "3"}},
        {"1,2,", ",", {"1", "2", ""}},
        {",1", ",", {"", "1"}},
        {"", ",", {""}},
        {"whole", ",", {"whole"}},
        {"a::b:::c", "::", {"a", "b", ":c"}},  // left to right, no overlap
        {"a,b", "", {"a,b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::getVecFromDelimStr(c.text, c.delim), c.pieces) << c.text;
}

TEST(UtilsTextTest, Trims) {
    std::string blanks = " \t \t";
    EXPECT_EQ(Utils::trim(blanks), "");
    // Covers all six blank characters of the C locale over the two ends, while the blank between a
    // and b must stay.
    std::string both = "\n\v\f\r a b \t";
    EXPECT_EQ(Utils::trim(both), "a b");
    std::string left = "  x  ";
    EXPECT_EQ(Utils::ltrim(left), "x  ");
    std::string right = "  x  ";
    EXPECT_EQ(Utils::rtrim(right), "  x");
    std::string empty;
    EXPECT_EQ(Utils::trim(empty), "");
}

TEST(UtilsTextTest, CurrentTimeMillisDifferencesSurviveTheWrap) {
    ScopedEngineServices services;
    // The services take ownership of the clock; the returned plain pointer is used to move its
    // time while services is alive.
    engine::VirtualClock* virtualClock = services.setClock(std::make_unique<engine::VirtualClock>());

    // Start 100 ms before the 32-bit value wraps, then before it turns negative.
    const int64_t wrapAt = int64_t{1} << 32;
    // At a multiple of 2^32 the low 32 bits start again from 0; 2^31 further on the signed value
    // jumps from 2147483647 to -2147483648.
    for (const int64_t boundaryMillis : {wrapAt * 400, wrapAt * 400 + (int64_t{1} << 31)}) {
        // Milliseconds are turned into microseconds; the extra 999 must be cut off, not rounded
        // up.
        virtualClock->setMicros((boundaryMillis - 100) * 1000 + 999);
        const int32_t before = Utils::getCurrentTimeMillis();
        virtualClock->advanceMicros(300'000);
        const int32_t after = Utils::getCurrentTimeMillis();
        // Unsigned subtraction wraps by definition, where signed subtraction could overflow. At
        // the first boundary before is -100 and after is 200, which gives 300.
        EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before)), 300);
    }
    // s * 1000 + u / 1000, low 32 bits.
    virtualClock->setMicros(1'700'000'123'456'789);
    EXPECT_EQ(Utils::getCurrentTimeMillis(), static_cast<int32_t>(static_cast<uint32_t>(1'700'000'123'456ULL)));
}

TEST(UtilsTextTest, LocaleStringKnowsKoreanAndJapaneseOnly) {
    // Codes other than ko and ja come out as en, and KO shows that upper case is accepted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ko", "ko"}, {"ja", "ja"}, {"en", "en"}, {"de", "en"}, {"KO", "ko"}, {"zh", "en"},
    };
    for (const auto& [code, expected] : cases) {
        engine::Locale::setLanguageCode(code);
        EXPECT_EQ(Utils::getLocaleString("ja"), expected) << code << ": the argument is not consulted";
    }
    engine::Locale::setLanguageCode("");
}

TEST(UtilsTextTest, LocaleFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // A null leaves the variable unset. LC_ALL goes before LC_MESSAGES and that before LANG. The
    // first with a value decides, even if it is C, which gives en without looking on to the ko_KR
    // in LANG. The language part is put in lower case, so JA_JP gives ja.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "ko_KR.UTF-8", "ko"},
        {nullptr, "JA_JP", "ko_KR.UTF-8", "ja"},
        {"de_DE.UTF-8", "ja_JP", "ko_KR", "de"},
        {"", "", "fr_FR", "fr"},  // empty values are skipped
        {"C", nullptr, "ko_KR", "en"},
        {"POSIX", nullptr, nullptr, "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "x", "en"},
    };
    // Must keep the same order as the values array below, because the two are paired by index.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds copies, since the pointer from getenv may no longer be valid after setenv. Variables
    // that were unset are not recorded.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    }
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr) {
                ::unsetenv(names[i]);
            } else {
                ::setenv(names[i], values[i], 1);
            }
        }
        EXPECT_EQ(engine::Locale::fromEnvironment(), c.code) << (c.lang ? c.lang : "(unset)");
    }
    // Without a chosen code, the environment's is the platform language.
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    engine::Locale::setLanguageCode("");
    EXPECT_EQ(engine::Locale::languageCode(), "ja");
    engine::Locale::setLanguageCode("de");
    EXPECT_EQ(engine::Locale::languageCode(), "de");

    // All three are cleared first, because a variable that was unset before the test has no saved
    // entry and would otherwise keep its last test value.
    for (const char* name : names) ::unsetenv(name);
    for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    engine::Locale::setLanguageCode("");
}

class UtilsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X in place, so the string must be writable and
        // is the folder's path only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorda-utils-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        std::filesystem::create_directories(mRoot / "assets" / "res");
        auto files = std::make_unique<engine::DiskFileSystem>((mRoot / "assets").string(), (mRoot / "data").string());
        // Lets a bare file name be found in assets/res. It has to come before the move below,
        // which leaves files empty.
        files->addSearchPath("res");
        mServices.setFiles(std::move(files));
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        std::filesystem::remove_all(mRoot, ec);
    }
    void writeFile(const std::filesystem::path& path, const std::string& content) {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before it is read.
        std::ofstream(path, std::ios::binary) << content;
    }
    ScopedEngineServices mServices;
    std::filesystem::path mRoot;
};

TEST_F(UtilsFileTest, GetFileTextReadsAssetsAndAbsolutePathsWithATrailingNul) {
    const std::string content = "ab\0cd"s;
    writeFile(mRoot / "assets" / "res" / "[level]rseason_1.xml", content);
    writeFile(mRoot / "absolute.txt", "xyz");

    // The caller owns the returned array and frees it with delete[], hence unique_ptr<char[]>.
    std::unique_ptr<char[]> asset(Utils::getFileText("[level]rseason_1.xml"));
    ASSERT_NE(asset, nullptr);
    // The length is given explicitly because content has a NUL in its middle: five bytes and the
    // added one make six.
    EXPECT_EQ(std::string(asset.get(), content.size() + 1), content + '\0') << "n bytes, then a NUL";

    std::unique_ptr<char[]> absolute(Utils::getFileText((mRoot / "absolute.txt").string()));
    ASSERT_NE(absolute, nullptr);
    EXPECT_STREQ(absolute.get(), "xyz");

    // An empty file gives a buffer holding just the NUL, which tells it apart from a missing file,
    // for which the result is null.
    writeFile(mRoot / "empty.txt", "");
    std::unique_ptr<char[]> empty(Utils::getFileText((mRoot / "empty.txt").string()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');

    EXPECT_EQ(Utils::getFileText("missing.xml"), nullptr);
    EXPECT_EQ(Utils::getFileText((mRoot / "missing.xml").string()), nullptr);
}

TEST_F(UtilsFileTest, IsFileExistCountsDirectories) {
    writeFile(mRoot / "file", "x");
    EXPECT_TRUE(Utils::isFileExist((mRoot / "file").c_str()));
    EXPECT_TRUE(Utils::isFileExist(mRoot.c_str()));
    EXPECT_FALSE(Utils::isFileExist((mRoot / "nothing").c_str()));
    EXPECT_FALSE(Utils::isFileExist(nullptr));
}
