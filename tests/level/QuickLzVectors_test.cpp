// The packets of the reference vectors, both ways, and the damaged packets as their manifest says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Sha256.h"
#include "level/CompMan.h"

namespace {

// Both tests are driven by a manifest: readManifest splits it into rows, the first cell of a row
// names the files next to it, and readFile loads their bytes. Those files are checked against the
// row before CompMan runs, so a damaged vector is not taken for a codec fault. A failed ASSERT
// ends the whole test, leaving later rows unchecked, while a failed EXPECT lets the loop go on.
const std::string VECTOR_DIR = std::string(VORDA_TEST_DATA_DIR) + "/quicklz-vectors";

// A file that cannot be opened marks the test failed and yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The rows of a tab-separated manifest, without its header line.
std::vector<std::vector<std::string>> readManifest(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(readFile(path));
    std::string line;
    std::getline(text, line);
    while (std::getline(text, line)) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        // Empty cells between tabs are kept, but one after a final tab is not: "a\tb\t" gives two
        // fields, so such a row can miss the five-cell check.
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

TEST(QuickLzVectors, EveryPacketIsReproducedAndReadBack) {
    const auto rows = readManifest(VECTOR_DIR + "/MANIFEST.tsv");
    // Without a minimum, an empty manifest would pass with nothing compared.
    ASSERT_GE(rows.size(), 50u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        SCOPED_TRACE(row[0]);
        const std::string input = readFile(VECTOR_DIR + "/" + row[0] + ".in");
        const std::string packet = readFile(VECTOR_DIR + "/" + row[0] + ".qlz");
        ASSERT_EQ(input.size(), std::stoul(row[1]));
        ASSERT_EQ(sha256Hex(input), row[3]);
        ASSERT_EQ(sha256Hex(packet), row[4]);

        const std::string compressed = CompMan::compress(input.data(), input.size());
        EXPECT_EQ(compressed.size(), packet.size());
        EXPECT_TRUE(compressed == packet) << "packet bytes differ";
        // Decoding starts from the stored packet, so it is tested even when compress produced
        // other bytes.
        EXPECT_TRUE(CompMan::uncompress(packet.data(), packet.size()) == input)
            << "decoded bytes differ";
    }
}

TEST(QuickLzVectors, DamagedPacketsGiveWhatTheManifestSays) {
    const auto rows = readManifest(VECTOR_DIR + "/bad/MANIFEST.tsv");
    ASSERT_GE(rows.size(), 30u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        SCOPED_TRACE(row[0]);
        const std::string packet = readFile(VECTOR_DIR + "/bad/" + row[0] + ".qlz");
        ASSERT_EQ(packet.size(), std::stoul(row[1]));
        const std::string output = CompMan::uncompress(packet.data(), packet.size());
        // Rejection shows only as empty output; the size and digest cells are then not read.
        if (row[2] == "reject") {
            EXPECT_TRUE(output.empty()) << "accepted, " << output.size() << " bytes";
        } else {
            // A misspelled verdict fails here instead of passing as a decode.
            ASSERT_EQ(row[2], "decode");
            EXPECT_EQ(output.size(), std::stoul(row[3]));
            EXPECT_EQ(sha256Hex(output), row[4]);
        }
    }
}

}  // namespace
