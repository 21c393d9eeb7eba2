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
