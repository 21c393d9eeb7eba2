// The fast compressor against a plain one written rule by rule, byte for byte, over inputs that
// reach the corners the tuned loop handles on its own paths: runs, short and long matches, the
// last eleven bytes, the give-up test, and table entries carried over from earlier calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "level/CompMan.h"

namespace {

// A level-1 packet made the slow way: a zeroed table of 4096 positions with the four bytes
// remembered per entry, one byte compared at a time.
std::string plainPacket(const std::string& text) {
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    const size_t header = n < 216 ? 3 : 9;
    std::vector<uint8_t> stream;
    std::vector<uint32_t> table(4096, 0);
    std::vector<uint32_t> remembered(4096, 0);
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && at + i < n; ++i) v |= uint32_t{in[at + i]} << (8 * i);
        return v;
    };
    auto hashAt = [&](size_t at) {
        const uint32_t v = word(at) & 0xFFFFFFu;
        return ((v >> 12) ^ v) & 0xFFFu;
    };
    size_t controlAt = 0;
    uint32_t bits = 0;
    int items = 0;
    stream.resize(4);
    auto finishGroup = [&] {
        uint32_t value = bits | 0x80000000u;
        for (int i = 0; i < 4; ++i) stream[controlAt + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    auto startItem = [&](size_t p, bool mayGiveUp, bool& gaveUp) {
        if (items == 31) {
            if (mayGiveUp && p > n / 2 && stream.size() > p - (p >> 5)) {
                gaveUp = true;
                return;
            }
            finishGroup();
            controlAt = stream.size();
            stream.resize(stream.size() + 4);
            bits = 0;
            items = 0;
        }
    };
    size_t p = 0;
    size_t literalsSinceMatch = 0;
    bool gaveUp = false;
    if (n >= 11) {
        const size_t lastMatchStart = n - 11;
        while (p <= lastMatchStart) {
            startItem(p, true, gaveUp);
            if (gaveUp) break;
            const uint32_t h = hashAt(p);
            const size_t o = table[h];
            const bool same = (remembered[h] & 0xFFFFFFu) == (word(p) & 0xFFFFFFu);
            table[h] = static_cast<uint32_t>(p);
            remembered[h] = word(p);
            bool run = p == o + 1 && literalsSinceMatch >= 3 && p > 3;
            for (size_t i = 0; run && i < 7; ++i) run = in[p - 3 + i] == in[p - 3];
            if (same && o != 0 && (p - o > 2 || run)) {
                size_t len = 3;
                if (in[p + 3] == in[o + 3]) {
                    len = 4;
                    if (in[p + 4] == in[o + 4]) {
                        len = 5;
                        if (in[p + 5] == in[o + 5]) {
                            const size_t remaining = std::min<size_t>(255, n - p - 4);
                            len = 6;
                            while (len < remaining && in[p + len] == in[o + len]) ++len;
                        }
                    }
                }
                if (len <= 17) {
                    const uint32_t token = (h << 4) | static_cast<uint32_t>(len - 2);
                    stream.push_back(static_cast<uint8_t>(token));
                    stream.push_back(static_cast<uint8_t>(token >> 8));
                } else {
                    const uint32_t token = h << 4;
                    stream.push_back(static_cast<uint8_t>(token));
                    stream.push_back(static_cast<uint8_t>(token >> 8));
                    stream.push_back(static_cast<uint8_t>(len));
                }
                bits |= 1u << items;
                ++items;
                p += len;
                literalsSinceMatch = 0;
            } else {
                stream.push_back(in[p]);
                ++items;
                ++p;
                ++literalsSinceMatch;
            }
        }
    }
    std::string packet(header, '\0');
    if (gaveUp) {
        packet[0] = static_cast<char>(header == 9 ? 0x46 : 0x44);
        packet += text;
    } else {
        bool never = false;
        for (; p < n; ++p) {
            startItem(p, false, never);
            stream.push_back(in[p]);
            ++items;
        }
        finishGroup();
        while (stream.size() < 9) stream.push_back(0);
        packet[0] = static_cast<char>(header == 9 ? 0x47 : 0x45);
        packet.append(stream.begin(), stream.end());
    }
    const size_t total = packet.size();
    if (header == 9) {
        for (int i = 0; i < 4; ++i) {
            packet[1 + i] = static_cast<char>(total >> (8 * i));
            packet[5 + i] = static_cast<char>(n >> (8 * i));
        }
    } else {
        packet[1] = static_cast<char>(total);
        packet[2] = static_cast<char>(n);
    }
    return packet;
}

std::string randomText(std::mt19937& rng, size_t size, int alphabet) {
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>('a' + rng() % alphabet);
    return s;
}

// Pieces of random text, runs of one byte and copies of earlier stretches, of lengths on both
// sides of every length the match rules treat differently.
std::string mixedText(std::mt19937& rng, size_t size) {
    std::string s;
    while (s.size() < size) {
        const size_t piece = 1 + rng() % 40;
        switch (rng() % 4) {
            case 0: s += randomText(rng, piece, 2 + static_cast<int>(rng() % 200)); break;
            case 1: s += std::string(piece * (1 + rng() % 8), static_cast<char>('a' + rng() % 3)); break;
            default:
                if (!s.empty()) {
                    const size_t from = rng() % s.size();
                    s += s.substr(from, piece * (1 + rng() % 10));
                }
        }
    }
    s.resize(size);
    return s;
}

// Words of two to eight letters from a small vocabulary between spaces: most matches are of 4 to
// 7 bytes, which long inputs compress with computed lengths after a sample.
std::string proseText(std::mt19937& rng, size_t size) {
    std::vector<std::string> words;
    for (int i = 0; i < 60; ++i) words.push_back(randomText(rng, 2 + rng() % 7, 26));
    std::string s;
    while (s.size() < size) s += words[rng() % words.size() % (1 + rng() % words.size())] + ' ';
    s.resize(size);
    return s;
}

TEST(QuickLzModel, PacketsAreThoseOfThePlainCompressor) {
    std::mt19937 rng(424242);
    std::vector<std::string> inputs;
    for (size_t size : {1, 2, 5, 10, 11, 12, 13, 14, 19, 40, 100, 215, 216, 300, 1000, 4000, 20000}) {
        for (int alphabet : {1, 2, 4, 26, 256}) inputs.push_back(randomText(rng, size, alphabet));
        for (int i = 0; i < 6; ++i) inputs.push_back(mixedText(rng, size));
    }
    for (int i = 0; i < 300; ++i) inputs.push_back(mixedText(rng, 1 + rng() % 3000));
    // Long inputs: past the narrow table's sizes, past the sample of lengths (prose then goes on
    // with the wide table), past the end of the predicted pass (every kind then does).
    for (size_t size : {40000, 100000, 300000}) {
        inputs.push_back(mixedText(rng, size));
        inputs.push_back(proseText(rng, size));
        inputs.push_back(randomText(rng, size, 4));
        inputs.push_back(randomText(rng, size, 256));
    }
    // Compressible, then not: the give-up test at a group boundary past the middle, in the
    // narrow table (also past 128 KB, where input that has not shrunk stays in it) and in the wide
    // one after either move.
    inputs.push_back(mixedText(rng, 3000) + randomText(rng, 9000, 256));
    inputs.push_back(proseText(rng, 20000) + randomText(rng, 130000, 256));
    inputs.push_back(mixedText(rng, 40000) + randomText(rng, 260000, 256));
    for (const std::string& input : inputs) {
        const std::string expected = plainPacket(input);
        const std::string packet = CompMan::compress(input.data(), input.size());
        ASSERT_TRUE(packet == expected) << "input of " << input.size() << " bytes: " << packet.size()
                                        << " bytes against " << expected.size();
        ASSERT_TRUE(CompMan::uncompress(packet.data(), packet.size()) == input) << input.size();
    }
}

// Bytes that do not repeat are entered in the table a group at a time, and the first position
// whose three bytes agree with its entry goes back to the item-by-item loop. Such a position is
// planted at every place of a group: a copy of 3, 4 or 9 earlier bytes, a run of eight equal
// bytes, and three bytes that only an entry of an earlier call holds (the previous input's). A
// run closes each input so that it shrinks and the matches are in the packet. Random inputs of
// 40 to 100 bytes end the main loop inside a group or at its end.
TEST(QuickLzModel, MatchesInBytesThatDoNotRepeatAreFoundAtEveryPlaceOfAGroup) {
    std::mt19937 rng(2718);
    const std::string closingRun(800, 'z');
    std::vector<std::string> inputs;
    for (size_t offset = 0; offset < 34; ++offset) {
        for (size_t length : {3, 4, 9}) {
            std::string s = randomText(rng, 400, 256);
            s.replace(200 + offset, length, s.substr(100 + offset, length));
            inputs.push_back(s + closingRun);
        }
        std::string run = randomText(rng, 400, 256);
        run.replace(300 + offset, 8, std::string(8, 'x'));
        inputs.push_back(run + closingRun);
        // The previous input's bytes at 150, which only its entry there holds.
        const std::string earlier = inputs.back().substr(150, 3);
        std::string late = randomText(rng, 400, 256);
        late.replace(250 + offset, 3, earlier);
        inputs.push_back(late + closingRun);
    }
    for (size_t size = 40; size <= 100; ++size) inputs.push_back(randomText(rng, size, 256));
    for (const std::string& input : inputs) {
        const std::string packet = CompMan::compress(input.data(), input.size());
        ASSERT_TRUE(packet == plainPacket(input)) << "input of " << input.size() << " bytes";
        ASSERT_TRUE(CompMan::uncompress(packet.data(), packet.size()) == input) << input.size();
    }
}

// A run of one byte compresses as matches of 255 bytes from position 4 on; one of them ends at
// 131,074, past the 128 KB that the narrow table takes, inside whose last two bytes and the next
// begins "aQR", a sequence no item starts with. When it appears again after literals, no entry
// can name it: the packet has it as literals. Compressed on a fresh thread, whose tables are new.
TEST(QuickLzModel, TheTablesMoveWithoutEntriesForUnusedHashValues) {
    std::string input(131074, 'a');
    input += "QR0123456789aQR";
    input += std::string(40, '.');
    std::string packet;
    std::thread([&] { packet = CompMan::compress(input.data(), input.size()); }).join();
    EXPECT_TRUE(packet == plainPacket(input));
}

}  // namespace
