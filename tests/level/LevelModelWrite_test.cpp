/*
 * Drives the season file writer through its static calls and checks the bytes, counts and levels
 * that result. Most tests build a level with the helpers below, save it into a season under the
 * fixture's writable directory, then read the file back raw or through the loader. Each save
 * rewrites the whole season, so many tests look at the untouched levels as much as at the saved
 * one. The plain-or-enciphered choice and the injected write failure are global state, which is
 * why the fixture puts both back after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SeasonFiles.h"
#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/LevelModel.h"
#include "util/AtomicFile.h"

namespace {

const char* DECLARATION = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A level of three dots (given out of cell order), two lines and a solution.
LevelData sampleLevel(int shift = 0) {
    LevelData level;
    // Indexes come in the order 2, 0, 1, while the expected text lists cells 14, 16, 40, so exact
    // comparisons also check the sorting by cell. The shift moves all three dots alike, which
    // keeps the lowest cell at 14 + shift.
    for (const auto& [idx, type, pos] : {std::tuple{2, 1, 40 + shift}, {0, 0, 14 + shift}, {1, 3, 16 + shift}}) {
        auto* dot = new tDotData();
        dot->idx = idx;
        dot->type = type;
        dot->pos = pos;
        level.addDot(dot);
    }
    for (const auto& [type, dot1, dot2, status] : {std::tuple{1, 0, 1, 1}, {4, 1, 2, 0}}) {
        auto* line = new tLineData();
        line->type = type;
        line->dot1 = dot1;
        line->dot2 = dot2;
        line->status = status;
        level.addLine(line);
    }
    for (const int idx : {0, 1, 0, 1}) level.addSolution(idx);
    return level;
}

// The exact text of an unshifted sample as the plain form writes it, blank lines included.
// startTagExtra goes directly after the number, so it must bring its own leading space, as in "
// author=\"Lee\"".
std::string samplePlainText(int number, const std::string& startTagExtra = "") {
    const std::string n = std::to_string(number);
    return "  <level-" + n + startTagExtra + ">\n"
           "    <dots>\n"
           "      <dot idx=\"0\" type=\"0\" pos=\"14\"/>\n"
           "      <dot idx=\"1\" type=\"3\" pos=\"16\"/>\n"
           "      <dot idx=\"2\" type=\"1\" pos=\"40\"/>\n"
           "    </dots>\n"
           "\n"
           "    <lines>\n"
           "      <line type=\"1\" dot1=\"0\" dot2=\"1\" status=\"1\"/>\n"
           "      <line type=\"4\" dot1=\"1\" dot2=\"2\" status=\"0\"/>\n"
           "    </lines>\n"
           "\n"
           "    <solution idxlist=\"0,1,0,1\"/>\n"
           "  </level-" + n + ">\n"
           "\n";
}

// The same sample as one unindented run, the input to the compressor in the enciphered form. The
// two spaces at the end belong to it: dropping them changes the compressed bytes and so the cipher
// text.
const char* SAMPLE_BODY =
    "<dots><dot idx=\"0\" type=\"0\" pos=\"14\"/><dot idx=\"1\" type=\"3\" pos=\"16\"/>"
    "<dot idx=\"2\" type=\"1\" pos=\"40\"/></dots><lines><line type=\"1\" dot1=\"0\" dot2=\"1\" status=\"1\"/>"
    "<line type=\"4\" dot1=\"1\" dot2=\"2\" status=\"0\"/></lines><solution idxlist=\"0,1,0,1\"/>  ";

// The season tag is followed by an empty line, hence two line ends. Attributes are compared in the
// order given here.
std::string seasonLine(const std::string& attributes) { return "<season " + attributes + ">\n\n"; }

// Copies the values out, because the level holds pointers and two equal levels have different dot
// objects. Rows follow the map's cell order, not the dots' indexes.
std::vector<std::vector<int>> dotsOf(const LevelData& level) {
    std::vector<std::vector<int>> dots;
    for (const auto& [pos, dot] : level.getDots()) dots.push_back({dot->idx, dot->type, dot->pos});
    return dots;
}

}  // namespace

// Keeps the global switches of the writer from leaking between tests. A test may set the form or a
// failing step freely and need not undo it, even when an ASSERT ends it early.
class LevelModelWriteTest : public SeasonFilesTest {
protected:
    void SetUp() override {
        SeasonFilesTest::SetUp();
        // Read before the test body runs, so that TearDown can restore whatever form was in force.
        mEncipherBefore = LevelModel::isEncipherOnSave();
    }
    void TearDown() override {
        LevelModel::setEncipherOnSave(mEncipherBefore);
        // Cleared here as well as in the failure test, since an ASSERT that stops a test halfway
        // would otherwise leave later tests with failing writes.
        AtomicFile::failAtStepForTests(AtomicFile::Step::None);
        SeasonFilesTest::TearDown();
    }

    // A season of `count` plain levels whose dots are shifted by the level number, so that each
    // level can be told apart after a rewrite.
    void writeNumberedSeason(int season, int count, const std::string& header = "") {
        // Stays in the plain form after the helper returns; a test that wants the enciphered form
        // must switch it on afterwards.
        LevelModel::setEncipherOnSave(false);
        // Levels go in upwards from 1 because a save accepts at most one number past the current
        // end. Level 1 gets its first cell at 15, level 2 at 16, and so on.
        for (int i = 1; i <= count; ++i) {
            LevelData level = sampleLevel(i);
            // An ASSERT in a helper leaves only the helper, not the calling test, which then
            // carries on with a partly written season.
            ASSERT_TRUE(LevelModel::saveLevelData(season, i, true, level));
        }
        if (!header.empty()) {
            std::string text = readFile(customPath(season));
            const size_t start = text.find("<season");
            // The search for the closing bracket begins at the season tag, so the bracket that
            // ends the XML declaration is not taken. The length, end + 1 - start, covers the whole
            // tag, and the empty line after it stays.
            text.replace(start, text.find('>', start) + 1 - start, header);
            writeFile(customPath(season), text);
        }
    }

    // The first dot's cell of level `level`, which tells which sample it was (14 + shift).
    int firstCellOf(int season, int level) {
        LevelData data;
        // Returns -1 both when the level cannot be loaded and when it has no dots; a real sample
        // gives 14 or more, so the two cannot be confused.
        if (!LevelModel::loadLevelData(season, level, true, data) || data.getDots().empty()) return -1;
        return data.getDots().begin()->first;
    }

    bool mEncipherBefore = true;
};

TEST_F(LevelModelWriteTest, PlainSeasonBytes) {
    LevelModel::setEncipherOnSave(false);
    LevelData level = sampleLevel();
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(readFile(customPath(1)),
              std::string(DECLARATION) +
                  seasonLine("version=\"2\" level_cnt=\"1\" encription=\"false\" name=\"\" author=\"\" comments=\"\"") +
                  samplePlainText(1) + "\n</season>\n");

    // Covers the characters that need escaping in an attribute. Level 1 is rewritten by this save
    // too and must come out unchanged, without an author.
    level.setAuthor("A & \"B\" <c>");
    ASSERT_TRUE(LevelModel::saveLevelData(1, 2, true, level));
    EXPECT_EQ(readFile(customPath(1)),
              std::string(DECLARATION) +
                  seasonLine("version=\"2\" level_cnt=\"2\" encription=\"false\" name=\"\" author=\"\" comments=\"\"") +
                  samplePlainText(1) + samplePlainText(2, " author=\"A &amp; &quot;B&quot; &lt;c&gt;\"") +
                  "\n</season>\n");
}

TEST_F(LevelModelWriteTest, EncipheredSeasonBytes) {
    LevelModel::setEncipherOnSave(true);
    LevelData level = sampleLevel();
    level.setAuthor("Kim");
    // Builds the text of one level without touching a season file, so any number will do; here 3.
    const std::string text = LevelModel::getLevelDataString(3, level);
    const std::string body = SAMPLE_BODY;
    EXPECT_EQ(text, "  <level-3 author=\"Kim\">" + CryptoMan::getCipherString(CompMan::compress(body.data(), body.size())) +
                        "</level-3>\n");

    level.setAuthor("");
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    ASSERT_TRUE(LevelModel::saveLevelData(1, 2, true, level));
    // The level number stands only in the tags, outside the enciphered body, so both levels of the
    // season share the same cipher text.
    const std::string line = CryptoMan::getCipherString(CompMan::compress(body.data(), body.size()));
    EXPECT_EQ(readFile(customPath(1)),
              std::string(DECLARATION) +
                  seasonLine("version=\"2\" level_cnt=\"2\" encription=\"true\" name=\"\" author=\"\" comments=\"\"") +
                  "  <level-1>" + line + "</level-1>\n" + "  <level-2>" + line + "</level-2>\n" + "\n</season>\n");

    LevelData back;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 2, true, back));
    // The season stays enciphered on disk, so equal dots show that loading undoes both the cipher
    // and the compression.
    EXPECT_EQ(dotsOf(back), dotsOf(level));
    EXPECT_EQ(back.getSolution(), level.getSolution());
    ASSERT_EQ(back.getLines().size(), 2u);
    EXPECT_EQ(back.getLines()[1]->type, LINE_OX);
}

TEST_F(LevelModelWriteTest, ALevelWithoutSolutionRoundTrips) {
    for (const bool encipher : {false, true}) {
        LevelModel::setEncipherOnSave(encipher);
        LevelData level = sampleLevel();
        level.getSolution().clear();
        ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
        if (!encipher) {
            EXPECT_NE(readFile(customPath(1)).find("<solution idxlist=\"\"/>"), std::string::npos);
        }
        LevelData back;
        // A leftover step in the target level: the load has to clear it, or the solution would not
        // be empty below.
        back.addSolution(9);
        ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, back));
        EXPECT_TRUE(back.getSolution().empty());
        EXPECT_EQ(back.getDots().size(), 3u);
    }
}

TEST_F(LevelModelWriteTest, SavingIntoAMissingSeason) {
    LevelModel::setEncipherOnSave(false);
    LevelData level = sampleLevel();
    // A missing season counts as having no levels, so level 2 is already two past the end and is
    // refused without creating a file. Level 1 is the next free number and creates the season.
    EXPECT_FALSE(LevelModel::saveLevelData(1, 2, true, level));
    EXPECT_FALSE(std::filesystem::exists(customPath(1)));
    EXPECT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 1);

    // saveLevelDataAll on a missing season writes an empty one.
    ASSERT_TRUE(LevelModel::saveLevelDataAll(2, true));
    EXPECT_EQ(readFile(customPath(2)),
              std::string(DECLARATION) +
                  seasonLine("version=\"2\" level_cnt=\"0\" encription=\"false\" name=\"\" author=\"\" comments=\"\"") +
                  "\n</season>\n");
}

TEST_F(LevelModelWriteTest, ReplacingAppendingAndRefusingLevels) {
    writeNumberedSeason(1, 3);
    const std::string before = readFile(customPath(1));
    // Its first cell is 114, far from the 15 to 17 of the numbered levels, so a replaced level
    // cannot be mistaken for an old one.
    LevelData level = sampleLevel(100);

    EXPECT_FALSE(LevelModel::saveLevelData(1, 5, true, level)) << "two past the end";
    EXPECT_EQ(readFile(customPath(1)), before);

    // Number 2 of 3 replaces in place: the count stays 3 and the neighbours keep cells 15 and 17.
    // Number 4, one past the end, appends.
    ASSERT_TRUE(LevelModel::saveLevelData(1, 2, true, level));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3);
    EXPECT_EQ(firstCellOf(1, 1), 15);
    EXPECT_EQ(firstCellOf(1, 2), 114);
    EXPECT_EQ(firstCellOf(1, 3), 17);

    ASSERT_TRUE(LevelModel::saveLevelData(1, 4, true, level));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 4);
    EXPECT_EQ(firstCellOf(1, 4), 114);
    EXPECT_FALSE(LevelModel::saveLevelData(1, 6, true, level));

    // A level of 0 or less rewrites the season and changes no level.
    const std::string current = readFile(customPath(1));
    ASSERT_TRUE(LevelModel::saveLevelData(1, -3, true, level));
    EXPECT_EQ(readFile(customPath(1)), current);
}

TEST_F(LevelModelWriteTest, AMalformedSeasonIsReplacedByTheSavedLevelAlone) {
    LevelModel::setEncipherOnSave(false);
    writeFile(customPath(1), "<season version=\"2\" level_cnt=\"7\"><level-1>");
    LevelData level = sampleLevel();
    // Neither the requested number 5 nor the level_cnt of 7 survives: the unreadable season is
    // treated as empty and the level is stored as level 1. With a readable season the same kind of
    // gap is refused.
    ASSERT_TRUE(LevelModel::saveLevelData(1, 5, true, level));
    EXPECT_EQ(readFile(customPath(1)),
              std::string(DECLARATION) +
                  seasonLine("version=\"2\" level_cnt=\"1\" encription=\"false\" name=\"\" author=\"\" comments=\"\"") +
                  samplePlainText(1) + "\n</season>\n");

    writeFile(customPath(2), "garbage <");
    ASSERT_TRUE(LevelModel::saveLevelDataAll(2, true));
    EXPECT_EQ(LevelModel::getLevelCnt(2, true), 0);
    EXPECT_TRUE(std::filesystem::exists(customPath(2)));
}

TEST_F(LevelModelWriteTest, HeaderTextsAndVersionSurviveARewrite) {
    // The header is swapped in after the levels were saved, so neither level has an author of its
    // own on disk. The spaces around the name and the single-quoted comments test how the header
    // is normalised.
    writeNumberedSeason(1, 2,
                        "<season version=\"3\" level_cnt=\"2\" encription=\"false\" name=\" N &amp; &lt;1&gt; \" "
                        "author=\"Lee\" comments='say \"hi\"'>");
    LevelModel::setEncipherOnSave(false);
    LevelData level = sampleLevel();  // the editor's copy: no author
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    const std::string text = readFile(customPath(1));
    // The name loses its outer spaces, the quotes inside the comments become entities once the
    // attribute is double-quoted, and version 3 is kept instead of being set to 2.
    EXPECT_NE(text.find("<season version=\"3\" level_cnt=\"2\" encription=\"false\" name=\"N &amp; &lt;1&gt;\" "
                        "author=\"Lee\" comments=\"say &quot;hi&quot;\">\n"),
              std::string::npos)
        << text;
    // The rewritten old level carries the season's author; the saved one carries none.
    EXPECT_NE(text.find("  <level-1>\n"), std::string::npos);
    EXPECT_NE(text.find("  <level-2 author=\"Lee\">\n"), std::string::npos);
    LevelData loaded;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 1, true, loaded));
    // Level 1 has no author attribute in the file, so the loader falls back to the season's. The
    // same fallback is what put the author on level 2 during the rewrite.
    EXPECT_EQ(loaded.getAuthor(), "Lee");
}

TEST_F(LevelModelWriteTest, EveryRewriteUsesTheCurrentForm) {
    writeNumberedSeason(1, 3);
    // Starting from a plain season, this order covers plain to enciphered, back to plain, and
    // enciphered again.
    for (const bool encipher : {true, false, true}) {
        LevelModel::setEncipherOnSave(encipher);
        ASSERT_TRUE(LevelModel::saveLevelDataAll(1, true));
        const std::string text = readFile(customPath(1));
        EXPECT_NE(text.find(encipher ? "encription=\"true\"" : "encription=\"false\""), std::string::npos);
        EXPECT_EQ(text.find("<dots>") == std::string::npos, encipher) << "plain bodies only in the plain form";
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(firstCellOf(1, i), 14 + i) << "level " << i << (encipher ? " enciphered" : " plain");
    }
    // A delete rewrites in the current form too.
    LevelModel::setEncipherOnSave(false);
    ASSERT_TRUE(LevelModel::deleteLevelData(1, 1, true));
    EXPECT_NE(readFile(customPath(1)).find("encription=\"false\""), std::string::npos);
    EXPECT_NE(readFile(customPath(1)).find("<dots>"), std::string::npos);
}

TEST_F(LevelModelWriteTest, DeleteRenumbersTheLevelsAfterIt) {
    writeNumberedSeason(1, 4);
    // The first cells were 15, 16, 17, 18. Without level 2 they are 15, 17, 18, so the old levels
    // 3 and 4 now answer to 2 and 3.
    ASSERT_TRUE(LevelModel::deleteLevelData(1, 2, true));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 3);
    EXPECT_EQ(firstCellOf(1, 1), 15);
    EXPECT_EQ(firstCellOf(1, 2), 17);
    EXPECT_EQ(firstCellOf(1, 3), 18);
    EXPECT_EQ(readFile(customPath(1)).find("level-4"), std::string::npos);

    // Removes the last level, then the first one twice, since the survivor moves up to number 1
    // each time.
    ASSERT_TRUE(LevelModel::deleteLevelData(1, 3, true));
    ASSERT_TRUE(LevelModel::deleteLevelData(1, 1, true));
    ASSERT_TRUE(LevelModel::deleteLevelData(1, 1, true));
    EXPECT_EQ(LevelModel::getLevelCnt(1, true), 0);
    EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true)) << "an empty season has nothing to delete";
}

TEST_F(LevelModelWriteTest, DeleteRefusalsLeaveTheFileAlone) {
    writeNumberedSeason(1, 2);
    const std::string before = readFile(customPath(1));
    // With two levels, 3 is the first number past the end. A save would append there, but a delete
    // has nothing to remove.
    for (const int level : {0, -1, 3}) {
        EXPECT_FALSE(LevelModel::deleteLevelData(1, level, true)) << level;
        EXPECT_EQ(readFile(customPath(1)), before) << level;
    }
    EXPECT_FALSE(LevelModel::deleteLevelData(9, 1, true)) << "missing season";

    std::string versionOne = before;
    // The declaration says version="1.0", so this search can only hit the season tag; 11 is the
    // length of the replaced attribute.
    versionOne.replace(versionOne.find("version=\"2\""), 11, "version=\"1\"");
    writeFile(customPath(1), versionOne);
    EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true));
    EXPECT_EQ(readFile(customPath(1)), versionOne);

    // Cuts the last four characters, which breaks the closing season tag. A delete refuses such a
    // file and keeps it, whereas a save replaces it.
    const std::string malformed = before.substr(0, before.size() - 4);
    writeFile(customPath(1), malformed);
    EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true));
    EXPECT_EQ(readFile(customPath(1)), malformed);
}

TEST_F(LevelModelWriteTest, BuiltInSeasonsAreNeverWritten) {
    LevelModel::setEncipherOnSave(false);
    const std::string asset = assetDir() + "/[level]rseason_1.xml";
    writeFile(asset, std::string(DECLARATION) + "<season version=\"2\" level_cnt=\"1\" encription=\"false\">\n" +
                         samplePlainText(1) + "</season>\n");
    const std::string before = readFile(asset);
    LevelData level = sampleLevel();
    EXPECT_FALSE(LevelModel::saveLevelData(1, 1, false, level));
    EXPECT_FALSE(LevelModel::saveLevelDataAll(1, false));
    EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, false));
    EXPECT_EQ(readFile(asset), before);
    EXPECT_FALSE(std::filesystem::exists("[level]rseason_1.xml")) << "nothing lands in the working directory";
    EXPECT_EQ(LevelModel::getLevelCnt(1, false), 1);
}

TEST_F(LevelModelWriteTest, AFailedWriteLeavesThePreviousFileAndNoTemporaryFile) {
    writeNumberedSeason(1, 2);
    const std::string before = readFile(customPath(1));
    LevelData level = sampleLevel(50);
    for (const AtomicFile::Step step : {AtomicFile::Step::Create, AtomicFile::Step::Write, AtomicFile::Step::Sync,
                                        AtomicFile::Step::Close, AtomicFile::Step::Rename}) {
        // The step stays set for all three calls below, so each kind of rewrite meets the same
        // failure.
        AtomicFile::failAtStepForTests(step);
        EXPECT_FALSE(LevelModel::saveLevelData(1, 3, true, level)) << static_cast<int>(step);
        EXPECT_FALSE(LevelModel::deleteLevelData(1, 1, true)) << static_cast<int>(step);
        EXPECT_FALSE(LevelModel::saveLevelDataAll(1, true)) << static_cast<int>(step);
        EXPECT_EQ(readFile(customPath(1)), before) << static_cast<int>(step);
        // Calling front() in the message is fine although the list should be empty: the streamed
        // part is evaluated only when the expectation fails.
        EXPECT_TRUE(strayFiles().empty()) << static_cast<int>(step) << ": " << strayFiles().front();
    }
    AtomicFile::failAtStepForTests(AtomicFile::Step::None);
    // The same save that failed at every step now succeeds, which shows that the injected step,
    // not the arguments, caused the refusals.
    EXPECT_TRUE(LevelModel::saveLevelData(1, 3, true, level));
    EXPECT_TRUE(strayFiles().empty());
}

TEST_F(LevelModelWriteTest, AWritableDirectoryThatCannotExistFailsTheSave) {
    // The writable directory's parent is a regular file: no directory can be made there, even as root.
    writeFile(writableDir() + "/blocker", "x");
    mServices.setFiles(std::make_unique<engine::DiskFileSystem>(mRoot.string(), writableDir() + "/blocker/data"));
    LevelModel::setEncipherOnSave(false);
    LevelData level = sampleLevel();
    EXPECT_FALSE(LevelModel::saveLevelData(1, 1, true, level));
    EXPECT_FALSE(LevelModel::saveLevelDataAll(1, true));
    EXPECT_EQ(readFile(writableDir() + "/blocker"), "x");
}

TEST_F(LevelModelWriteTest, AReplacedFileKeepsItsPermissions) {
    writeNumberedSeason(1, 1);
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement that
    // did not carry the mode over would show.
    ASSERT_EQ(::chmod(customPath(1).c_str(), 0640), 0);
    LevelData level = sampleLevel();
    ASSERT_TRUE(LevelModel::saveLevelData(1, 1, true, level));
    struct stat info {};
    ASSERT_EQ(::stat(customPath(1).c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(LevelModelWriteTest, EncipheredBodiesCarryTheReferencePacket) {
    // A level whose body is exactly the body of the reference vector: the written cipher text
    // deciphers to the reference compressor's packet, byte for byte.
    std::ifstream in(std::string(VORDA_TEST_DATA_DIR) + "/quicklz-vectors/level_q1.qlz", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string packet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty, so the test stops here instead of comparing
    // with nothing.
    ASSERT_FALSE(packet.empty());
    LevelData level;
    // Dot types, and the lines' types and statuses below, are left at their struct defaults. They
    // are part of the reference body, so changing a default breaks the match.
    for (const auto& [idx, pos] : {std::pair{0, 58}, {1, 158}, {2, 166}}) {
        auto* dot = new tDotData();
        dot->idx = idx;
        dot->pos = pos;
        level.addDot(dot);
    }
    for (const auto& [a, b] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
        auto* line = new tLineData();
        line->dot1 = a;
        line->dot2 = b;
        level.addLine(line);
    }
    for (const int idx : {0, 1, 2, 0}) level.addSolution(idx);

    LevelModel::setEncipherOnSave(true);
    const std::string text = LevelModel::getLevelDataString(1, level);
    const std::string start = "  <level-1>";
    const std::string end = "</level-1>\n";
    ASSERT_EQ(text.substr(0, start.size()), start);
    ASSERT_EQ(text.substr(text.size() - end.size()), end);
    // What remains between the two tags checked above is the cipher text alone.
    const std::string cipher = text.substr(start.size(), text.size() - start.size() - end.size());
    EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // getPlainString undoes only the cipher, not the compression, so its result is compared with
    // the packed bytes and not with the XML.
    EXPECT_EQ(CryptoMan::getPlainString(cipher), packet);
}
