/*
 * Writes small season files into the test directories and checks what the static readers of
 * LevelModel make of them, from plain XML levels to enciphered ones. A test builds the document
 * text with season() or plainSeason(), stores it with writeFile(), asks LevelModel for a count or
 * a level, and flattens the resulting LevelData with dotsOf() and linesOf() so that whole lists
 * can be compared at once. The header test parses its text in memory instead, and the renumbering
 * test builds its level by hand. Enciphered bodies are compressed first and enciphered second, so
 * reading has to undo the two in the opposite order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SeasonFiles.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelModel.h"
#include "level/SeasonDocument.h"

namespace {

const char* DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Pastes both arguments into the document as they are, without escaping. Callers write entities
// themselves, and can also pass repeated attributes or other odd input straight to the parser.
std::string season(const std::string& attributes, const std::string& levels) {
    return std::string(DECLARATION) + "<season " + attributes + ">\n" + levels + "</season>\n";
}

// The level elements are read as plain XML because encription is "false"; leaving the attribute
// out would mean enciphered. The extra text is joined straight onto the closing quote of that
// attribute, so it has to begin with a space. levelCnt goes into the header as given and need not
// match the elements in levels, which some tests rely on.
std::string plainSeason(int levelCnt, const std::string& levels, const std::string& extra = "") {
    return season("version=\"2\" level_cnt=\"" + std::to_string(levelCnt) + "\" encription=\"false\"" + extra, levels);
}

// Dots as (idx, type, pos) and lines as (type, dot1, dot2, status), for comparisons.
std::vector<std::vector<int>> dotsOf(const LevelData& level) {
    // The container is keyed by cell and iterated in ascending order, so the rows come out sorted
    // by pos whatever the file order or the index: dots added at cells 40, 12 and 7 are listed as
    // 7, 12, 40.
    std::vector<std::vector<int>> dots;
    for (const auto& [pos, dot] : level.getDots()) dots.push_back({dot->idx, dot->type, dot->pos});
    return dots;
}

// Rows keep the order in which the level took the lines, so an expected list also checks that
// order and which of two duplicates survived.
std::vector<std::vector<int>> linesOf(const LevelData& level) {
    std::vector<std::vector<int>> lines;
    for (const tLineData* line : level.getLines()) lines.push_back({line->type, line->dot1, line->dot2, line->status});
    return lines;
}

using Rows = std::vector<std::vector<int>>;

// The two levels differ in all three sizes: two dots, one line and two solution entries against
// one dot, no line and no entry. A size alone therefore tells which level was read.
const char* TWO_LEVELS =
    "  <level-1>\n"
    "    <dots>\n"
    "      <dot idx=\"0\" type=\"0\" pos=\"14\"/>\n"
    "      <dot idx=\"1\" type=\"1\" pos=\"16\"/>\n"
    "    </dots>\n"
    "    <lines>\n"
    "      <line type=\"0\" dot1=\"0\" dot2=\"1\" status=\"0\"/>\n"
    "    </lines>\n"
    "    <solution idxlist=\"0,1\"/>\n"
    "  </level-1>\n"
    "  <level-2>\n"
    "    <dots>\n"
    "      <dot idx=\"4\" type=\"2\" pos=\"100\"/>\n"
    "    </dots>\n"
    "    <lines>\n"
    "    </lines>\n"
    "    <solution idxlist=\"\"/>\n"
    "  </level-2>\n";

}  // namespace

// Adds nothing to the base fixture. TEST_F takes the suite name from the class, so a type of its
// own gives these tests their own suite.
class LevelModelReadTest : public SeasonFilesTest {};

// The custom file is season 1 and the built-in one season 3, so custom season 3 must report 0
// levels: the custom flag picks the place, and there is no falling back to the other one.
TEST_F(LevelModelReadTest, LoadsLevelsOfACustomAndOfABuiltInSeason) {
    writeFile(customPath(1), plainSeason(2, TWO_LEVELS));
    writeFile(assetDir() + "/[level]rseason_3.xml", plainSeason(2, TWO_LEVELS));

    for (const bool custom : {true, false}) {
        const int season = custom ? 1 : 3;
        EXPECT_EQ(LevelModel::getLevelCnt(season, custom), 2);
        // One LevelData takes both loads, so the second load meets a filled level. If it were not
        // emptied, the dots at cells 14 and 16 would show up beside the one at cell 100.
        LevelData level;
        ASSERT_TRUE(LevelModel::loadLevelData(season, 1, custom, level));
        EXPECT_EQ(dotsOf(level), (Rows{{0, 0, 14}, {1, 1, 16}}));
        EXPECT_EQ(linesOf(level), (Rows{{0, 0, 1, 0}}));
        EXPECT_EQ(level.getSolution(), (std::vector<int>{0, 1}));
        // No attribute feeds drawCnt or sprite; a freshly read level has them at 0 and null.
        EXPECT_EQ(level.getLines()[0]->drawCnt, 0);
        EXPECT_EQ(level.getDots().begin()->second->sprite, nullptr);

        ASSERT_TRUE(LevelModel::loadLevelData(season, 2, custom, level));
        EXPECT_EQ(dotsOf(level), (Rows{{4, 2, 100}})) << "the previous level is emptied first";
        EXPECT_TRUE(level.getLines().empty());
        EXPECT_TRUE(level.getSolution().empty());
    }
    EXPECT_EQ(LevelModel::getLevelCnt(3, true), 0) << "custom and built-in seasons live apart";
    EXPECT_EQ(LevelModel::getSeasonFileName(3, false), "[level]rseason_3.xml");
    EXPECT_EQ(LevelModel::getSeasonFileName(7, true), writableDir() + "/cseason_7.xml");
}

// Leading blanks are skipped, a sign is accepted, and reading stops at the first character that is
// not a digit, with 0 if no digit came before it. So " 7x" gives 7, "+2" gives 2, a tab before "12
// 13" gives 12 and "abc" gives 0. The negative cell -3 is kept and sorts before 12.
TEST_F(LevelModelReadTest, NumbersFollowTheAtoiRules) {
    writeFile(customPath(1), plainSeason(1,
                                         "<level-1><dots>"
                                         "<dot idx=\" 7x\" type=\"+2\" pos=\"-3\"/>"
                                         "<dot idx=\"abc\" type=\"\" pos=\"\t12 13\"/>"
                                         "<dot idx=\"99999999999\" pos=\"40\"/>"
                                         "</dots><lines>"
                                         "<line type=\"4 \" dot1=\"7.9\" dot2=\"0x1\" status=\"1e3\"/>"
                                         "</lines><solution idxlist=\" 7, 0\"/></level-1>\n"));
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, level));
    // A missing attribute reads like an empty one (0); a value beyond the int range is clamped.
    EXPECT_EQ(dotsOf(level), (Rows{{7, 2, -3}, {0, 0, 12}, {2147483647, 0, 40}}));
    // "4 " gives 4, "7.9" stops at the point and gives 7, "0x1" stops at the x and gives 0, and
    // "1e3" stops at the e and gives 1.
    EXPECT_EQ(linesOf(level), (Rows{{4, 7, 0, 1}}));
    EXPECT_EQ(level.getSolution(), (std::vector<int>{7, 0}));
}

// The list is cut at its commas and an empty piece counts as 0, so "," has two pieces and gives 0,
// 0, while "1,,2," gives 1, 0, 2, 0. The empty list is the exception: it gives no entry at all
// rather than a single 0.
TEST_F(LevelModelReadTest, SolutionPiecesAreConvertedOneByOne) {
    struct Case {
        const char* idxlist;
        std::vector<int> solution;
    };
    const Case cases[] = {
        {"3,-1,x,4", {3, 0, 4}},  // -1 is dropped, x reads as 0
        {"", {}},
        {",", {0, 0}},
        {"5", {5}},
        {"1,,2,", {1, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        // The solution stands before the lines here and is still read, so the order of the two
        // does not matter. The empty lines element is needed all the same: without one the
        // solution is skipped, as MissingElementsOfALevel shows.
        writeFile(customPath(1), plainSeason(1, std::string("<level-1><dots/><solution idxlist=\"") + c.idxlist +
                                                    "\"/><lines/></level-1>\n"));
        LevelData level;
        ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, level)) << c.idxlist;
        EXPECT_EQ(level.getSolution(), c.solution) << c.idxlist;
    }
}

// Of the three parts, the dots alone decide whether loading succeeds. Missing lines end the
// reading early but with success, so the solution is lost with them, while a missing solution or
// idxlist just leaves that list empty.
TEST_F(LevelModelReadTest, MissingElementsOfALevel) {
    struct Case {
        const char* name;
        std::string level;  // the content of <level-1>
        bool loaded;
        // Expected sizes of the three lists after the call, checked for failed loads too: those
        // leave a fresh level empty.
        size_t dots;
        size_t lines;
        size_t solution;
    };
    const std::string dots = "<dots><dot idx=\"0\" type=\"0\" pos=\"1\"/><dot idx=\"1\" type=\"0\" pos=\"2\"/></dots>";
    const std::string lines = "<lines><line type=\"0\" dot1=\"0\" dot2=\"1\" status=\"0\"/></lines>";
    const std::string solution = "<solution idxlist=\"0,1\"/>";
    const Case cases[] = {
        {"complete", dots + lines + solution, true, 2, 1, 2},
        {"no dots", lines + solution, false, 0, 0, 0},
        {"no lines: the solution is not read", dots + solution, true, 2, 0, 0},
        {"no solution", dots + lines, true, 2, 1, 0},
        {"solution without idxlist", dots + lines + "<solution/>", true, 2, 1, 0},
        {"empty level element", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The level element itself is present in each case, even the empty one. That matters
        // because a wholly absent element loads as an empty level, while one that is present
        // without dots fails.
        writeFile(customPath(1), plainSeason(1, "<level-1>" + c.level + "</level-1>\n"));
        LevelData level;
        EXPECT_EQ(LevelModel::loadLevelData(1, 1, true, level), c.loaded) << c.name;
        EXPECT_EQ(level.getDots().size(), c.dots) << c.name;
        EXPECT_EQ(level.getLines().size(), c.lines) << c.name;
        EXPECT_EQ(level.getSolution().size(), c.solution) << c.name;
    }
}

// A level number above the count fails, and one whose element is present loads it. A number not
// above the count but without an element, 0 and -1 included, succeeds with an empty level. The
// count follows the highest element present in these files: level_cnt 3 with elements 1 and 2
// gives 2.
TEST_F(LevelModelReadTest, LevelNumbersAgainstTheCount) {
    // level_cnt says 3 but only two level elements are there: the season holds two.
    writeFile(customPath(1), plainSeason(3, TWO_LEVELS));
    LevelData level;
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 2);
    ASSERT_TRUE(LevelModel::loadLevelData(1, 2, true, level));
    EXPECT_FALSE(LevelModel::loadLevelData(1, 3, true, level));
    EXPECT_TRUE(LevelModel::loadLevelData(1, 0, true, level)) << "level 0 finds no element";
    EXPECT_TRUE(level.getDots().empty());
    EXPECT_TRUE(LevelModel::loadLevelData(1, -1, true, level));

    // A missing element below the highest one present is an empty level.
    std::string gap = TWO_LEVELS;
    // Seven characters are replaced, which leaves the closing bracket in place. The first call
    // renames the opening tag, so the same search then finds the closing tag and the second call
    // completes the pair. One call alone would leave mismatched tags and a document that does not
    // parse.
    gap.replace(gap.find("level-2>"), 7, "level-3");
    gap.replace(gap.find("level-2>"), 7, "level-3");
    writeFile(customPath(1), plainSeason(3, gap));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3);
    EXPECT_TRUE(LevelModel::loadLevelData(1, 2, true, level)) << "a missing level element is an empty level";
    EXPECT_TRUE(level.getDots().empty());
    // This is the second level under its new number, hence the single dot.
    ASSERT_TRUE(LevelModel::loadLevelData(1, 3, true, level));
    EXPECT_EQ(level.getDots().size(), 1u);
    EXPECT_FALSE(LevelModel::loadLevelData(1, 4, true, level));
}

// Version 1 is refused and reported as having no levels, while 3 is accepted. A negative or
// missing level_cnt gives 0 although both elements are there, so elements cannot raise the count
// above the header. Header numbers follow the atoi rules: " 2abc" and "2 levels" both read as 2.
TEST_F(LevelModelReadTest, VersionsAndCounts) {
    struct Case {
        const char* attributes;
        int count;
        bool loads;
    };
    const Case cases[] = {
        {"version=\"1\" level_cnt=\"2\" encription=\"false\"", 0, false},
        {"version=\"3\" level_cnt=\"2\" encription=\"false\"", 2, true},
        {"level_cnt=\"2\" encription=\"false\"", 2, true},  // version defaults to 2
        {"version=\"2\" level_cnt=\"-4\" encription=\"false\"", 0, false},
        {"version=\"2\" encription=\"false\"", 0, false},
        {"version=\"2\" level_cnt=\"1\" level_cnt=\"2\" encription=\"false\"", 2, true},  // the last one wins
        {"version=\" 2abc\" level_cnt=\"2 levels\" encription=\"false\"", 2, true},
    };
    for (const Case& c : cases) {
        writeFile(customPath(1), season(c.attributes, TWO_LEVELS));
        LevelData level;
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), c.count) << c.attributes;
        // Level 2 is asked for because it has one dot where level 1 has two, so a size of 1 below
        // confirms that the right element was read.
        EXPECT_EQ(LevelModel::loadLevelData(1, 2, true, level), c.loads) << c.attributes;
        EXPECT_EQ(level.getDots().size(), c.loads ? 1u : 0u) << c.attributes;
    }
}

// With no file, or one that does not parse, the count is 0 and loading fails. Even level 0 fails
// here, though it succeeds in LevelNumbersAgainstTheCount: that success needs a season element in
// which the level can be missing.
TEST_F(LevelModelReadTest, MissingAndMalformedFiles) {
    LevelData level;
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 0);
    EXPECT_FALSE(LevelModel::loadLevelData(1, 1, true, level));
    EXPECT_FALSE(LevelModel::loadLevelData(1, 0, true, level)) << "no season element to read";

    // In turn: a text cut off inside its first level, a level element that is never closed,
    // attribute values without quotes, and a text without an element.
    const std::string malformed[] = {
        plainSeason(2, TWO_LEVELS).substr(0, 200),
        "<season version=\"2\" level_cnt=\"1\"><level-1><dots/></season>",
        "<season version=2 level_cnt=1></season>",
        "not xml at all <",
    };
    for (const std::string& text : malformed) {
        writeFile(customPath(1), text);
        EXPECT_EQ(LevelModel::getLevelCnt(1, true), 0) << text;
        EXPECT_FALSE(LevelModel::loadLevelData(1, 1, true, level)) << text;
    }

    // A document without a season element parses; its header takes the defaults.
    writeFile(customPath(1), std::string(DECLARATION) + "<other level_cnt=\"3\"/>\n");
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 0);
    EXPECT_FALSE(LevelModel::loadLevelData(1, 0, true, level));
}

// Level 2 is complete well before the end of the text, yet each cut must fail, because the
// document has to parse as a whole before a level is taken from it. The entity in the name makes
// some cuts fall inside an entity.
TEST_F(LevelModelReadTest, EveryTruncationOfASeasonFailsCleanly) {
    const std::string text = plainSeason(2, TWO_LEVELS, " name=\"n &amp; m\" author=\"x\"");
    // The offset just past the last tag. The newline after it is not needed, so a prefix of
    // exactly this length loads, and the loop runs from the empty file up to one character less.
    const size_t closing = text.find("</season>") + std::string("</season>").size();
    for (size_t length = 0; length < closing; ++length) {
        writeFile(customPath(1), text.substr(0, length));
        LevelData level;
        EXPECT_FALSE(LevelModel::loadLevelData(1, 2, true, level)) << "cut at " << length;
    }
    writeFile(customPath(1), text.substr(0, closing));
    LevelData level;
    EXPECT_TRUE(LevelModel::loadLevelData(1, 2, true, level));
}

// The season counts as enciphered when the attribute is missing or its trimmed value is exactly
// "true"; "TRUE", "True" and "1" all mean plain. In name and author the entities are decoded and
// the blanks at both ends are removed.
TEST_F(LevelModelReadTest, SeasonHeaderAttributes) {
    struct Case {
        const char* attributes;
        bool encription;
        const char* name;
        const char* author;
    };
    const Case cases[] = {
        {"version=\"2\"", true, "", ""},  // no encription attribute: enciphered
        {"encription=\" true\t\"", true, "", ""},
        {"encription=\"TRUE\"", false, "", ""},
        {"encription=\"True\"", false, "", ""},
        {"encription=\"1\"", false, "", ""},
        {"encription=\"false\" name=\"  My &amp; &lt;Season&gt; \" author=\" &quot;Kim&quot; \"", false,
         "My & <Season>", "\"Kim\""},
        {"Name=\"ignored\" NAME=\"too\" colour=\"x\"", true, "", ""},  // names match case included
    };
    for (const Case& c : cases) {
        SeasonDocument document;
        ASSERT_EQ(document.parse(season(c.attributes, "")), SeasonDocument::State::Parsed) << c.attributes;
        const tSeason header = readSeasonHeader(document.doc());
        EXPECT_EQ(header.encription, c.encription) << c.attributes;
        EXPECT_EQ(header.name, c.name) << c.attributes;
        EXPECT_EQ(header.author, c.author) << c.attributes;
        // The first case alone gives a version; the others show that a missing one reads as 2.
        EXPECT_EQ(header.version, 2);
        EXPECT_EQ(header.comments, "");
    }
}

// Unlike readSeasonHeader, which trims, loading a level hands over the author with its outer
// blanks, though with entities decoded. An author on the level element itself has no effect.
TEST_F(LevelModelReadTest, LevelsTakeTheSeasonsAuthorUntrimmed) {
    writeFile(customPath(1), plainSeason(3,
                                         "<level-1 author=\"not read\"><dots/></level-1>\n"
                                         "<level-2><dots/></level-2>\n",
                                         " author=\" Lee &amp; Park \""));
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, level));
    EXPECT_EQ(level.getAuthor(), " Lee & Park ");

    // Without a season author, a level keeps whatever author the caller's level had.
    writeFile(customPath(2), plainSeason(1, "<level-1><dots/></level-1>\n"));
    // Emptying a level before a load removes dots, lines and solution but not the author. A caller
    // that reuses a LevelData therefore carries the old author over when the new season names
    // none.
    level.setAuthor("before");
    ASSERT_TRUE(LevelModel::loadLevelData(2, 1, true, level));
    EXPECT_EQ(level.getAuthor(), "before");
    // A missing level element stops before the author is taken.
    ASSERT_TRUE(LevelModel::loadLevelData(1, 0, true, level));
    EXPECT_EQ(level.getAuthor(), "before");
}

// Reading begins at the first element with the expected name and then takes the siblings after it
// whatever they are called. The pair of a line has no direction when duplicates are looked for: 1,
// 0 meets the existing 0, 1 and is dropped, so the first one stays.
TEST_F(LevelModelReadTest, DuplicatePairsAndStraySiblings) {
    writeFile(customPath(1), plainSeason(1,
                                         "<level-1><dots>"
                                         "<note idx=\"9\" type=\"1\" pos=\"9\"/>"  // before the first dot: skipped
                                         "<dot idx=\"0\" type=\"0\" pos=\"3\"/>"
                                         "<spot idx=\"5\" type=\"3\" pos=\"60\"/>"  // after it: read as a dot
                                         "<dot idx=\"1\" type=\"0\" pos=\"4\"/>"
                                         "</dots><lines>"
                                         "<line type=\"0\" dot1=\"0\" dot2=\"1\" status=\"0\"/>"
                                         "<line type=\"1\" dot1=\"1\" dot2=\"0\" status=\"1\"/>"  // same pair: dropped
                                         "<wire type=\"3\" dot1=\"5\" dot2=\"1\" status=\"2\"/>"
                                         "</lines><solution idxlist=\"0,1\"/></level-1>\n"));
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, level));
    EXPECT_EQ(dotsOf(level), (Rows{{0, 0, 3}, {1, 0, 4}, {5, 3, 60}}));
    EXPECT_EQ(linesOf(level), (Rows{{0, 0, 1, 0}, {3, 5, 1, 2}}));
}

// Here the fresh index is 4, following 3. The level has neither lines nor solution and still
// loads, since dots are enough.
TEST_F(LevelModelReadTest, ADotWithoutIndexInAFileReadsAsIndexZero) {
    // idx="-1" asks addDot for a fresh index; a missing idx reads as 0.
    writeFile(customPath(1), plainSeason(1,
                                         "<level-1><dots>"
                                         "<dot idx=\"3\" type=\"0\" pos=\"1\"/>"
                                         "<dot idx=\"-1\" type=\"0\" pos=\"2\"/>"
                                         "<dot type=\"0\" pos=\"5\"/>"
                                         "</dots></level-1>\n"));
    LevelData level;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, level));
    EXPECT_EQ(dotsOf(level), (Rows{{3, 0, 1}, {4, 0, 2}, {0, 0, 5}}));
}

TEST_F(LevelModelReadTest, GetAlignLevelDataRenumbersInCellOrder) {
    LevelData level;
    level.setAuthor("someone");
    for (const auto& [idx, pos] : {std::pair{5, 40}, {2, 12}, {10001, 7}}) {
        auto* dot = new tDotData();
        dot->idx = idx;
        dot->pos = pos;
        level.addDot(dot);
    }
    // Type and status keep their initial values, which the expected rows show to be 0.
    auto* line = new tLineData();
    line->dot1 = 5;
    line->dot2 = 2;
    level.addLine(line);
    auto* other = new tLineData();
    other->dot1 = 10001;
    other->dot2 = 5;
    level.addLine(other);
    for (const int idx : {2, 5, 10001}) level.addSolution(idx);

    const LevelData aligned = LevelModel::getAlignLevelData(level);
    // Cell 7 (index 10001) becomes 0, cell 12 (index 2) 1, cell 40 (index 5) 2.
    EXPECT_EQ(dotsOf(aligned), (Rows{{0, 0, 7}, {1, 0, 12}, {2, 0, 40}}));
    EXPECT_EQ(linesOf(aligned), (Rows{{0, 2, 1, 0}, {0, 0, 2, 0}}));
    EXPECT_EQ(aligned.getSolution(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(aligned.getAuthor(), "");
    EXPECT_EQ(dotsOf(level), (Rows{{10001, 0, 7}, {2, 0, 12}, {5, 0, 40}})) << "the level itself is unchanged";
}

namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives an empty string and no error, so the caller has to check for that.
std::string referenceVector(const std::string& name) {
    std::ifstream in(std::string(VORDA_TEST_DATA_DIR) + "/quicklz-vectors/" + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Turns the inner XML of a level into text that can stand as the content of its element. The body
// is passed without the surrounding level tags.
std::string encipheredBody(const std::string& body) {
    return CryptoMan::getCipherString(CompMan::compress(body.data(), body.size()));
}

}  // namespace

TEST_F(LevelModelReadTest, EncipheredBodiesFromAReferencePacket) {
    // The packet of a real level body made by the reference compressor, enciphered with the key.
    const std::string packet = referenceVector("level_q1.qlz");
    ASSERT_FALSE(packet.empty());
    const std::string level = "  <level-1>" + CryptoMan::getCipherString(packet) + "</level-1>\n";
    // The missing attribute and both spellings of "true" must take the same path. The non-empty
    // pieces begin with a space because they are joined onto the quote that closes level_cnt.
    for (const char* encription : {"", " encription=\"true\"", " encription=\" true \""}) {
        writeFile(customPath(1), season(std::string("version=\"2\" level_cnt=\"1\"") + encription, level));
        LevelData loaded;
        ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, loaded)) << encription;
        EXPECT_EQ(dotsOf(loaded), (Rows{{0, 0, 58}, {1, 0, 158}, {2, 0, 166}})) << encription;
        // The same figure as row 1 in the LevelModelTables tests: three dots, a line between each
        // two of them, and a closed path over the three lines.
        EXPECT_EQ(linesOf(loaded), (Rows{{0, 0, 1, 0}, {0, 0, 2, 0}, {0, 1, 2, 0}}));
        EXPECT_EQ(loaded.getSolution(), (std::vector<int>{0, 1, 2, 0}));
    }
    // TRUE in capitals means plain: the level element itself then has no dots.
    writeFile(customPath(1), season("version=\"2\" level_cnt=\"1\" encription=\"TRUE\"", level));
    LevelData loaded;
    EXPECT_FALSE(LevelModel::loadLevelData(1, 1, true, loaded));
}

// Text that yields no body, because it is empty, damaged or not Base64, counts as an empty level
// and loads. A body that was recovered but is not XML, or has no dots, fails. So an empty level
// element loads here, while in a plain season it fails.
TEST_F(LevelModelReadTest, EncipheredBodiesFollowTheSameRules) {
    struct Case {
        const char* name;
        std::string text;  // the text content of <level-1>
        bool loaded;
        Rows dots;
        size_t lines;
    };
    const Case cases[] = {
        {"stray sibling and duplicate pair",
         encipheredBody("<dots><dot idx=\"0\" type=\"0\" pos=\"3\"/><odd idx=\"1\" type=\"2\" pos=\"9\"/></dots>"
                        "<lines><line type=\"0\" dot1=\"0\" dot2=\"1\" status=\"0\"/>"
                        "<line type=\"3\" dot1=\"1\" dot2=\"0\" status=\"1\"/></lines><solution idxlist=\"0,1\"/>  "),
         true, {{0, 0, 3}, {1, 2, 9}}, 1},
        {"no lines", encipheredBody("<dots><dot idx=\"0\" type=\"0\" pos=\"3\"/></dots>"), true, {{0, 0, 3}}, 0},
        {"no dots", encipheredBody("<lines/><solution idxlist=\"\"/>"), false, {}, 0},
        {"not XML", encipheredBody("<dots><dot idx=\"0\""), false, {}, 0},
        {"nothing at all", "", true, {}, 0},
        {"deciphers to a damaged packet", "AAAAAAAAAAAA", true, {}, 0},
        {"not Base64", "*** not base64 ***", true, {}, 0},
    };
    for (const Case& c : cases) {
        writeFile(customPath(1), season("version=\"2\" level_cnt=\"1\" encription=\"true\"",
                                        "  <level-1>" + c.text + "</level-1>\n"));
        LevelData level;
        EXPECT_EQ(LevelModel::loadLevelData(1, 1, true, level), c.loaded) << c.name;
        EXPECT_EQ(dotsOf(level), c.dots) << c.name;
        EXPECT_EQ(level.getLines().size(), c.lines) << c.name;
    }
}
