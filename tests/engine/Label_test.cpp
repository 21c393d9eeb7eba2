#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TextLayout.h"

using namespace engine;

// The fixed-width text renderer makes every character half the font size wide and a line 1.25
// font sizes high, so a size of 20 gives 10 units a character and 25 a line.
using LabelTest = EngineFixture;

TEST_F(LabelTest, WrapsAtWordsBreaksLongWordsAndKeepsLineBreaks) {
    FixedWidthTextRenderer text;
    struct Case {
        const char* input;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 75, {"one two", "three"}},
        {"one two three", 30, {"one", "two", "thr", "ee"}},
        {"first\nsecond line", 80, {"first", "second", "line"}},
        // A word that fits on a line of its own moves there whole, even when it would fit in part.
        {"open the ranking page", 110, {"open the", "ranking", "page"}},
        // A link longer than the line breaks after a slash, not inside a word.
        {"No program to open https://pelmora.com/vorda/ranking", 200,
         {"No program to open", "https://pelmora.com/", "vorda/ranking"}},
        {"see https://pelmora.com/vorda/ranking", 270, {"see", "https://pelmora.com/vorda/", "ranking"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"", 50, {""}},
        {"레벨을 저장했습니다", 40, {"레벨을", "저장했습", "니다"}},
        // Korean breaks at its spaces, not inside a word that would fit on the next line.
        {"모든 선을 한 붓으로", 100, {"모든 선을 한", "붓으로"}},
        // Japanese has no spaces and may break between any two characters.
        {"一筆で描きましょう", 60, {"一筆で描きま", "しょう"}},
        // ... but a small kana or a closing mark stays with the character before it, and an
        // opening bracket with the character after it.
        {"ここで使って", 40, {"ここで", "使って"}},
        {"表示しますか？", 60, {"表示します", "か？"}},
        {"「はい」と言う", 30, {"「は", "い」と", "言う"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextLayout::wrapLines(text, "DroidSans", 20, c.input, c.width), c.lines) << c.input;
    }
}

TEST_F(LabelTest, AreaSetsTheSizeAndAlignmentPlacesTheLines) {
    // A dialog text: 294.4 x 147.5, centred both ways.
    auto label = Label::create("Delete this level now?", "DroidSans", 20, {294.4f, 147.5f},
                               TextHAlign::Center, TextVAlign::Center);
    EXPECT_EQ(label->getContentSize(), Size(294.4f, 147.5f));
    ASSERT_EQ(label->getLines(), (std::vector<std::string>{"Delete this level now?"}));
    Vec2 offset = label->getLineOffset(0);
    EXPECT_NEAR(offset.x, (294.4f - 220.0f) / 2, 1e-3);
    EXPECT_NEAR(offset.y, (147.5f - 25.0f) / 2, 1e-3);

    label->setHorizontalAlignment(TextHAlign::Left);
    label->setVerticalAlignment(TextVAlign::Top);
    label->setString("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo");
    EXPECT_EQ(label->getLines().size(), 3u);
    EXPECT_EQ(label->getLineOffset(1), Vec2(0, 25));

    label->setHorizontalAlignment(TextHAlign::Right);
    label->setVerticalAlignment(TextVAlign::Bottom);
    EXPECT_NEAR(label->getLineOffset(2).y, 147.5f - 25.0f, 1e-3);
    EXPECT_NEAR(label->getLineOffset(2).x, 294.4f - 140.0f, 1e-3);
}

TEST_F(LabelTest, WithoutAnAreaTheLabelIsAsLargeAsItsText) {
    auto label = Label::create("S2-15", "DroidSans", 24);
    EXPECT_EQ(label->getContentSize(), Size(60, 30));
    label->setString("Score: 1,200");
    EXPECT_EQ(label->getContentSize(), Size(144, 30));
    label->setArea({100, 0});  // a width only: as many lines as it takes
    EXPECT_EQ(label->getContentSize(), Size(100, 60));
}

TEST_F(LabelTest, DrawsItsTextInItsColour) {
    auto scene = Scene::create();
    auto label = Label::create("H", "DroidSans", 28);
    label->setColor({0, 0, 255});
    label->setPosition(65, 650);
    scene->addChild(label);
    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();
    ASSERT_EQ(mRenderer->quads().size(), 1u);
    const auto& q = mRenderer->quads()[0];
    EXPECT_EQ(q.texture, "H");
    EXPECT_EQ(q.color, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(q.corners[0], Vec2(58, 632.5f));

    label->setString("");
    mRenderer->clear();
    SceneRunner::current().drawFrame();
    EXPECT_TRUE(mRenderer->quads().empty());
}

namespace {

const char* const SAVE_REPORT = "Level saved.\n\nThe yellow dot shoud have one or more yellow line";
const Size DIALOG_AREA{294.4f, 147.5f};

// Whether every laid-out line lies inside the label's content (its area).
::testing::AssertionResult linesInsideArea(const Label& label) {
    FixedWidthTextRenderer text;
    const Size& size = label.getContentSize();
    const float lineHeight = text.lineHeight(label.getFontName(), label.getFontSize());
    for (size_t i = 0; i < label.getLines().size(); ++i) {
        const Vec2 offset = label.getLineOffset(i);
        const float width = text.measureWidth(label.getFontName(), label.getFontSize(), label.getLines()[i]);
        if (offset.x < -1e-3f || offset.x + width > size.width + 1e-3f || offset.y < -1e-3f ||
            offset.y + lineHeight > size.height + 1e-3f)
            return ::testing::AssertionFailure() << "line " << i << " \"" << label.getLines()[i] << "\" at ("
                                                 << offset.x << ", " << offset.y << ") leaves " << size.width
                                                 << " x " << size.height;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(LabelTest, ShrinkToFitLowersTheSizeOnlyUntilTheTextFits) {
    struct Case {
        const char* input;
        float size;
        Size area;
        float expectedSize;
        bool fits;
        const char* why;
    };
    const Case cases[] = {
        {"Saved", 27, DIALOG_AREA, 27, true, "a text that fits keeps its size"},
        // At 24 it wraps to five lines of 30 (150 > 147.5); at 23 to four of 28.75.
        {SAVE_REPORT, 27, DIALOG_AREA, 23, true, "the save report"},
        // Two lines of 25 at 20 and of 23.75 at 19; at 18 the five characters fit one line.
        {"ab cd", 20, {46, 30}, 18, true, "each size is wrapped afresh"},
        {"a\nb\nc\nd\ne\nf", 10, {50, 40}, 10, false, "a size below the minimum is kept"},
        {"a\nb\nc\nd\ne\nf", 12.5f, {50, 40}, 12, false, "the last step lands on the minimum"},
        {SAVE_REPORT, 27, {294.4f, 0}, 27, true, "without a height there is nothing to fit"},
    };
    for (const auto& c : cases) {
        auto label = Label::create(c.input, "DroidSans", c.size, c.area, TextHAlign::Center, TextVAlign::Center);
        label->setShrinkToFit(true);
        EXPECT_FLOAT_EQ(label->getFontSize(), c.expectedSize) << c.why;
        EXPECT_FLOAT_EQ(label->getRequestedFontSize(), c.size) << c.why;
        if (c.area.height > 0) {
            EXPECT_EQ(label->getContentSize(), c.area) << c.why;
        }
        if (c.fits) {
            EXPECT_TRUE(linesInsideArea(*label)) << c.why;
        }
    }
}

TEST_F(LabelTest, ShrinkingFollowsTheTextAndDrawsAtTheShownSize) {
    // Fixed-width text that remembers the sizes it drew lines at.
    struct SizeRecorder : FixedWidthTextRenderer {
        Image renderLine(const std::string& font, float size, const std::string& text) override {
            drawnSizes.push_back(size);
            return FixedWidthTextRenderer::renderLine(font, size, text);
        }
        std::vector<float> drawnSizes;
    };
    auto recorder = std::make_unique<SizeRecorder>();
    SizeRecorder* drawn = recorder.get();
    mServices.setTextRenderer(std::move(recorder));

    auto scene = Scene::create();
    auto label = Label::create(SAVE_REPORT, "DroidSans", 27, DIALOG_AREA, TextHAlign::Center, TextVAlign::Center);
    label->setShrinkToFit(true);
    scene->addChild(label);
    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"Level saved.", "", "The yellow dot shoud have",
                                                           "one or more yellow line"}));
    EXPECT_EQ(drawn->drawnSizes, (std::vector<float>{23, 23, 23}));  // the empty line is not drawn

    label->setString("Saved");  // a shorter text gets the given size back
    EXPECT_FLOAT_EQ(label->getFontSize(), 27);
    label->setString(SAVE_REPORT);
    label->setFontSize(20);  // fits already
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    label->setFontSize(27);
    label->setShrinkToFit(false);
    EXPECT_FLOAT_EQ(label->getFontSize(), 27);
}

TEST_F(LabelTest, TooTallTextIsCutAtTheEndWhenShrinkingAndAtBothEndsOtherwise) {
    const std::string tall = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";  // 12 lines of 15 at the minimum
    auto plain = Label::create(tall, "DroidSans", 27, DIALOG_AREA, TextHAlign::Center, TextVAlign::Center);
    EXPECT_FALSE(plain->isShrinkToFit());
    EXPECT_FLOAT_EQ(plain->getFontSize(), 27);  // the default: the size stays and the text is centred
    EXPECT_LT(plain->getLineOffset(0).y, 0);

    auto shrinking = Label::create(tall, "DroidSans", 27, DIALOG_AREA, TextHAlign::Center, TextVAlign::Center);
    shrinking->setShrinkToFit(true);
    EXPECT_FLOAT_EQ(shrinking->getFontSize(), 12);
    EXPECT_EQ(shrinking->getContentSize(), DIALOG_AREA);
    EXPECT_EQ(shrinking->getLineOffset(0).y, 0);   // the first line stays readable
    EXPECT_EQ(shrinking->getLineOffset(9).y, 135);  // the tenth ends at 150, just past the area
}
