// The installed fonts draw every text of the three string tables: each line of each text is laid
// out with the fonts the game resolves in that language, and no character may lack a glyph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MyGame.h"
#include "app/StringTable.h"
#include "engine/Locale.h"
#include "engine/Utf8.h"
#include "engine/sdl/TtfTextRenderer.h"
#include "host/desktop/DesktopFontCheck.h"

namespace {

const std::string RES = std::string(VORDA_SOURCE_DIR) + "/assets/res";

// Splits at each '\n' and keeps empty pieces: "a\n\nb" gives "a", "" and "b", and a text without a
// newline gives itself.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

}  // namespace

TEST(FontCoverage, EveryTextOfEveryStringTableHasAllItsGlyphs) {
    for (const std::string language : {"en", "ko", "ja"}) {
        SCOPED_TRACE(language);
        // Set before any font lookup, because the language is process-wide state and the fonts are
        // checked per language.
        engine::Locale::setLanguageCode(language);
        std::vector<StringTable::Entry> entries;
        ASSERT_TRUE(StringTable::read(RES + "/" + StringTable::fileNameFor(language), entries));
        // Guards against a nearly empty table, with which the loops below would pass while
        // checking next to nothing.
        ASSERT_GT(entries.size(), 10u);
        engine::TtfTextRenderer text;
        for (const auto& [name, value] : entries) {
            for (const std::string& line : lines(value)) {
                // A blank line between paragraphs has nothing to draw, so the check for a
                // non-empty rendering must not see it.
                if (line.empty()) continue;
                // Encoding the missing characters as UTF-8 makes a failure print the characters
                // themselves.
                EXPECT_EQ(engine::Utf8::encode(text.missingGlyphs(MyGame::getFontName(), 17, line)), "")
                    << name << ": " << line;
                EXPECT_FALSE(text.renderLine(MyGame::getFontName(), 17, line).empty()) << name << ": " << line;
            }
        }
        EXPECT_EQ(DesktopFontCheck::problem(RES, language), "");
    }
    // The setting outlives this test, so the last language of the loop must not leak into later
    // ones.
    engine::Locale::setLanguageCode("");
}

TEST(StringTable, ReadsEveryEntryAsTheGameShowsItAndRefusesWhatItCannotRead) {
    std::vector<StringTable::Entry> entries;
    ASSERT_TRUE(StringTable::read(RES + "/[ko]strings.xml", entries));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), (StringTable::Entry{"season", "시즌 선택"}));
    // Starts false, so the test also fails if the entry is absent from the table.
    bool unquoted = false;
    for (const auto& [name, value] : entries) {
        if (name == "msg_level_solution_updated") unquoted = value == "정답을 새 경로로 바꿨습니다. ";
    }
    EXPECT_TRUE(unquoted) << "quotes trimmed, the trailing space kept";
    // The vector still holds the Korean entries here, so finding it empty afterwards shows that a
    // failed read clears it.
    EXPECT_FALSE(StringTable::read(RES + "/no-such-table.xml", entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(StringTable::fileNameFor("ja"), "[ja]strings.xml");
    // A language without a table of its own falls back to the unprefixed file.
    EXPECT_EQ(StringTable::fileNameFor("de"), "strings.xml");
}
