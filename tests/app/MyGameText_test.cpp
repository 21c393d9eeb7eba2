/*
 * Checks how the platform language picks picture names and string tables in MyGame. The language
 * code is a global setting, so the tests set it before asking, and the asset fixture supplies the
 * files whose presence or content decides the answer. Korean and Japanese keep their code, while
 * the other codes tried fall back to English. Pictures and strings differ on English: a picture
 * gets no [en] variant, whereas a string table does.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/AssetFixture.h"
#include "app/MyGame.h"

namespace {

TEST(Language, OnlyKoreanAndJapaneseHaveTheirOwnCode) {
    AssetFixture assets;
    for (auto [platform, game] : {std::pair{"ko", "ko"}, {"ja", "ja"}, {"en", "en"}, {"de", "en"}, {"zh", "en"}}) {
        engine::Locale::setLanguageCode(platform);
        EXPECT_EQ(MyGame::getCurrLangString(), game) << platform;
    }
}

TEST(PictureNames, LanguageVariantOnlyWhenItExistsAndNeverForEnglish) {
    AssetFixture assets;
    // The contents are dummies, as only the presence of a file counts here. The plain pictures are
    // not written at all, so their names come back without a check that they exist.
    assets.write("[ko]main_title.png", "x");
    assets.write("[en]main_bg.png", "x");
    assets.write("[de]main_bg.png", "x");
    struct Case {
        const char* language;
        const char* name;
        const char* file;
    };
    // German counts as English, so even an existing [de]main_bg.png is passed over.
    for (const Case& c : {Case{"ko", "main_title", "[ko]main_title.png"}, Case{"ko", "main_bg", "main_bg.png"},
                          Case{"ja", "main_title", "main_title.png"}, Case{"de", "main_bg", "main_bg.png"},
                          Case{"en", "main_bg", "main_bg.png"}}) {
        engine::Locale::setLanguageCode(c.language);
        EXPECT_EQ(MyGame::getSprFileName(c.name), c.file) << c.language << " " << c.name;
    }
}

class StringTableTest : public ::testing::Test {
protected:
    AssetFixture assets;
};

TEST_F(StringTableTest, EntriesAreFoundByTheirFirstAttributeOnly) {
    engine::Locale::setLanguageCode("ja");  // no [ja]strings.xml: the plain table serves
    assets.write("strings.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="greeting">"Hello\nworld"</string>
  <string id="7" name="shadowed">never found</string>
  <string>no attribute at all</string>
  <string name="twice">first</string>
  <string name="twice">second</string>
  <string name="entities">Tom &amp; Jerry &#x263A;</string>
  <other name="not_a_string">x</other>
  <string name="inner">say "hi" now</string>
</resources>)");
    struct Case {
        const char* key;
        const char* value;
    };
    // The raw string puts the line break of the greeting into the table as an escape of two
    // characters, which the lookup has to convert. Quotes around the whole value are dropped,
    // while those inside a value stay. The character reference comes out as UTF-8, and for a
    // repeated name the first entry wins.
    for (const Case& c : {Case{"greeting", "Hello\nworld"}, Case{"shadowed", "DEFAULT"}, Case{"twice", "first"},
                          Case{"entities", "Tom & Jerry \xE2\x98\xBA"}, Case{"not_a_string", "DEFAULT"},
                          Case{"inner", "say \"hi\" now"}, Case{"missing", "DEFAULT"}}) {
        EXPECT_EQ(MyGame::getResString(c.key, "DEFAULT"), c.value) << c.key;
    }
}

TEST_F(StringTableTest, TheLanguageTableIsTriedFirstEvenForEnglish) {
    assets.write("strings.xml", R"(<resources><string name="k">plain</string></resources>)");
    assets.write("[en]strings.xml", R"(<resources><string name="k">english</string></resources>)");
    assets.write("[ko]strings.xml", R"(<resources><string name="k">korean</string></resources>)");
    // German reads the [en] table as well, and the plain table is not used in these cases.
    for (auto [language, value] : {std::pair{"de", "english"}, {"en", "english"}, {"ko", "korean"}}) {
        engine::Locale::setLanguageCode(language);
        EXPECT_EQ(MyGame::getResString("k", ""), value) << language;
    }
}

TEST_F(StringTableTest, AMissingOrUnusableTableGivesTheDefault) {
    engine::Locale::setLanguageCode("en");
    EXPECT_EQ(MyGame::getResString("k", "Not found!"), "Not found!");
    // A wrong root element, a missing end tag, an empty file and text that is not XML. The first
    // two do contain the entry, yet nothing is taken from them.
    for (const char* table : {R"(<strings><string name="k">v</string></strings>)",
                              R"(<resources><string name="k">v</string>)", "", "not xml at all <<<"}) {
        assets.write("strings.xml", table);
        EXPECT_EQ(MyGame::getResString("k", "Not found!"), "Not found!") << table;
    }
}

TEST_F(StringTableTest, ATableNestedTooDeeplyGivesTheDefaultWithoutRecursing) {
    engine::Locale::setLanguageCode("en");
    std::string deep = R"(<resources><string name="k">v</string>)";
    // The entry stands before the nest and the tags are balanced, so only the depth, far beyond
    // the 32 of XmlNesting, can make this table unusable.
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    assets.write("strings.xml", deep + "</resources>");
    EXPECT_EQ(MyGame::getResString("k", "Not found!"), "Not found!");
}

}  // namespace
