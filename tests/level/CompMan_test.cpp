// CompMan over the level-1 packet codec: header forms, inconsistent headers, round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "level/CompMan.h"
#include "level/QuickLzCodec.h"

namespace {

std::string compress(const std::string& s) { return CompMan::compress(s.data(), s.size()); }
std::string uncompress(const std::string& p) { return CompMan::uncompress(p.data(), p.size()); }

// Text that compresses, and bytes that do not (stored in the packet as they are).
std::string levelLikeText(size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "<dot idx=\"" + std::to_string(i) + "\" type=\"" + std::to_string(i % 4) + "\" pos=\"" +
                std::to_string(i * 7 % 221) + "\"/>";
    text.resize(size);
    return text;
}

std::string randomBytes(size_t size, uint32_t seed, int alphabet = 256) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() % alphabet);
    return bytes;
}

void putLe32(std::string& p, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(CompMan, EmptyOrNullInputGivesEmptyResult) {
    EXPECT_EQ(CompMan::compress(nullptr, 10), "");
    EXPECT_EQ(CompMan::compress("abc", 0), "");
    EXPECT_EQ(CompMan::uncompress(nullptr, 12), "");
    EXPECT_EQ(CompMan::uncompress("\x45\x0c\x01", 0), "");
}

TEST(CompMan, HeaderIsShortBelow216BytesAndLongFrom216) {
    struct Case {
        std::string input;
        bool compressed;
    };
    const std::vector<Case> cases = {
        {levelLikeText(215), true}, {levelLikeText(216), true},
        {randomBytes(215, 1), false}, {randomBytes(216, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.input.size()) + (c.compressed ? " compressible" : " random"));
        const std::string packet = compress(c.input);
        ASSERT_GE(packet.size(), 3u);
        const auto flags = static_cast<uint8_t>(packet[0]);
        const bool longHeader = c.input.size() >= 216;
        EXPECT_EQ(flags, 0x44 | (c.compressed ? 1 : 0) | (longHeader ? 2 : 0));
        EXPECT_EQ(QuickLzCodec::qlz_size_header(packet.data()), longHeader ? 9u : 3u);
        EXPECT_EQ(QuickLzCodec::qlz_size_compressed(packet.data()), packet.size());
        EXPECT_EQ(QuickLzCodec::qlz_size_decompressed(packet.data()), c.input.size());
        if (!c.compressed) {
            EXPECT_EQ(packet.size(), c.input.size() + (longHeader ? 9 : 3));
        }
        EXPECT_EQ(uncompress(packet), c.input);
    }
}

TEST(CompMan, PacketWhoseHeaderDisagreesWithItsLengthIsRejected) {
    const std::vector<std::string> inputs = {levelLikeText(100), levelLikeText(3000),
                                             randomBytes(100, 3), randomBytes(3000, 4)};
    for (const auto& input : inputs) {
        const std::string packet = compress(input);
        SCOPED_TRACE(std::to_string(input.size()) + " bytes, packet flags " +
                     std::to_string(static_cast<uint8_t>(packet[0])));
        ASSERT_EQ(uncompress(packet), input);
        EXPECT_EQ(CompMan::uncompress(packet.data(), packet.size() - 1), "");
        EXPECT_EQ(uncompress(packet + '\0'), "");
        EXPECT_EQ(CompMan::uncompress(packet.data(), 2), "") << "shorter than any header";
        std::string bigger = packet;
        if (QuickLzCodec::qlz_size_header(packet.data()) == 9)
            putLe32(bigger, 1, static_cast<uint32_t>(packet.size() + 1));
        else
            bigger[1] = static_cast<char>(packet.size() + 1);
        EXPECT_EQ(uncompress(bigger), "");
    }
}

// A stored packet must be exactly header plus input long: a larger input size would make a reader
// copy from beyond the packet, a smaller one would drop bytes silently.
TEST(CompMan, StoredPacketWhoseInputSizeDisagreesIsRejected) {
    const std::string shortStored = compress(randomBytes(150, 5));
    const std::string longStored = compress(randomBytes(2000, 6));
    ASSERT_EQ(static_cast<uint8_t>(shortStored[0]), 0x44);
    ASSERT_EQ(static_cast<uint8_t>(longStored[0]), 0x46);
    for (int delta : {-1, 1, 60}) {
        SCOPED_TRACE(delta);
        std::string s = shortStored;
        s[2] = static_cast<char>(150 + delta);
        EXPECT_EQ(uncompress(s), "");
        std::string l = longStored;
        putLe32(l, 5, static_cast<uint32_t>(2000 + delta));
        EXPECT_EQ(uncompress(l), "");
    }
}

TEST(CompMan, ClaimedExpansionAboveTheFormatsLimitIsRejectedButTheLimitItselfIsReachable) {
    // Long runs come closest to the limit: 31 matches of 255 bytes per 97-byte group.
    const std::string zeros(1 << 20, '\0');
    const std::string packet = compress(zeros);
    EXPECT_GT(zeros.size(), 81 * packet.size());
    EXPECT_EQ(uncompress(packet), zeros);

    std::string inflated = packet;
    putLe32(inflated, 5, static_cast<uint32_t>(82 * packet.size() + 1));
    EXPECT_EQ(QuickLzCodec::checkedDecompressedSize(inflated.data(), inflated.size()), 0u);
    EXPECT_EQ(uncompress(inflated), "");
}

TEST(CompMan, RoundTripsVariedInputs) {
    std::mt19937 rng(20240601);
    std::vector<std::string> inputs;
    // Random bytes of 80 bytes and more are stored: 80-257 reach each of the short copies' sizes.
    for (size_t size : {1, 2, 3, 10, 11, 12, 13, 31, 32, 80, 97, 128, 129, 192, 215, 216, 217, 256, 257, 1000,
                        4096, 70000}) {
        inputs.push_back(randomBytes(size, static_cast<uint32_t>(size)));
        inputs.push_back(randomBytes(size, static_cast<uint32_t>(size) + 1, 2));
        inputs.push_back(randomBytes(size, static_cast<uint32_t>(size) + 2, 5));
        inputs.push_back(levelLikeText(size));
    }
    // Compressible, then incompressible: the writer must give up in time to stay inside its margin.
    inputs.push_back(levelLikeText(20000) + randomBytes(20000, 7));
    inputs.push_back(std::string(5000, 'a') + randomBytes(5000, 8) + std::string(3000, 'b'));
    // Runs and repeats of every length near the match limits, between random bytes.
    for (int i = 0; i < 300; ++i) {
        std::string s;
        while (s.size() < 600) {
            const size_t piece = rng() % 300;
            switch (rng() % 3) {
                case 0: s += randomBytes(piece % 20, rng()); break;
                case 1: s += std::string(piece, static_cast<char>(rng() % 3)); break;
                default:
                    if (!s.empty()) {
                        const size_t from = rng() % s.size();
                        s += s.substr(from, piece);
                    }
            }
        }
        inputs.push_back(s);
    }
    for (const auto& input : inputs) {
        const std::string packet = compress(input);
        ASSERT_EQ(QuickLzCodec::qlz_size_compressed(packet.data()), packet.size());
        ASSERT_LE(packet.size(), input.size() + QuickLzCodec::COMPRESS_MARGIN);
        ASSERT_TRUE(uncompress(packet) == input) << "input of " << input.size() << " bytes";
    }
}

TEST(QuickLzCodec, ReportsTheSettingsOfLevelOneWithoutStreamingBuffer) {
    const std::vector<std::pair<int, int>> settings = {
        {0, 1}, {3, 0}, {6, 1}, {7, 1}, {8, 5}, {9, 0}, {4, -1}, {5, -1}, {10, -1}, {-1, -1}};
    for (const auto& [query, answer] : settings)
        EXPECT_EQ(QuickLzCodec::qlz_get_setting(query), answer) << query;
    EXPECT_GT(QuickLzCodec::qlz_get_setting(1), 0);
    EXPECT_GT(QuickLzCodec::qlz_get_setting(2), 0);
}

TEST(QuickLzCodec, DecompressRefusesAnOutputBufferSmallerThanThePacketsSize) {
    const std::string input = levelLikeText(500);
    const std::string packet = compress(input);
    std::string out(499, '\0');
    EXPECT_EQ(QuickLzCodec::qlz_decompress(packet.data(), packet.size(), out.data(), out.size()), 0u);
    out.resize(500);
    EXPECT_EQ(QuickLzCodec::qlz_decompress(packet.data(), packet.size(), out.data(), out.size()), 500u);
    EXPECT_EQ(out, input);
}

}  // namespace

// The tables are not wiped per call but invalidated by stamps that move on with every call, and
// wiped only when the stamps run out: packets must stay the same on both sides of that wipe, for
// the narrow table of short inputs and for the wide one of inputs above 32 KB.
TEST(QuickLzCodec, PacketsStayTheSameWhenTheTableStampsRunOut) {
    const std::vector<std::string> texts = {
        levelLikeText(3000), levelLikeText(700) + randomBytes(300, 9, 4) + levelLikeText(2000),
        levelLikeText(40000), levelLikeText(200000)};
    std::vector<std::string> packets;
    for (const std::string& text : texts) packets.push_back(compress(text));
    for (uint32_t headroom : {1000u, 3500u, 5000u, 50000u, 90000u}) {
        SCOPED_TRACE(headroom);
        QuickLzCodec::nearStampLimitForTesting(headroom);
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(compress(texts[i]), packets[i]);
                EXPECT_EQ(uncompress(packets[i]), texts[i]);
            }
        }
    }
}
