// The guide's line breaks: each paragraph keeps its number of lines but is wrapped as narrow as
// that allows, so no word is left alone on its last line when a better break exists.

#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"
#include "play/HelpManager.h"
#include "engine/Utils.h"

namespace {

constexpr float GUIDE_WIDTH = 480.0f * 0.92f;
constexpr float GUIDE_FONT_SIZE = 17.0f;

std::vector<std::string> wrap(const std::string& text, float width = GUIDE_WIDTH) {
    return engine::TextLayout::wrapLines(engine::TextRenderer::current(), MyGame::getFontName(), GUIDE_FONT_SIZE, text,
                                         width);
}

class HelpManagerTest : public SceneFixture {};

TEST_F(HelpManagerTest, ALastLineOfOneWordGetsCompanyWithoutMoreLines) {
    // Words until the paragraph just spills onto a second line: one word alone there.
    std::string spilling = "word";
    while (wrap(spilling).size() < 2) spilling += " word";
    const std::vector<std::string> plain = wrap(spilling);
    ASSERT_EQ(plain.back(), "word");

    for (const std::string& text : {spilling, spilling + "\n" + spilling, std::string("short\n") + spilling}) {
        SCOPED_TRACE(text);
        const std::string balanced = HelpManager::balancedText(text);
        const auto paragraphs = Utils::getVecFromDelimStr(text, "\n");
        // The placed breaks hold at the guide's width: the label shows exactly these lines.
        const std::vector<std::string> shown = wrap(balanced);
        EXPECT_EQ(shown, Utils::getVecFromDelimStr(balanced, "\n"));
        size_t expectedLines = 0;
        for (const std::string& paragraph : paragraphs) expectedLines += wrap(paragraph).size();
        EXPECT_EQ(shown.size(), expectedLines) << "no line more than the text needs";
        for (const std::string& line : shown) {
            if (line != "short") {
                EXPECT_NE(line.find(' '), std::string::npos) << "a word alone: " << line;
            }
        }
    }
    // A paragraph of one line, or one word, stays as it is.
    EXPECT_EQ(HelpManager::balancedText("One line.\nword"), "One line.\nword");
}

}  // namespace
