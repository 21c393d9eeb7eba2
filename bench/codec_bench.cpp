// Throughput of the level text codec on level-sized and season-sized texts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "level/CompMan.h"
#include "level/CryptoMan.h"

namespace {

// The compact body of one level, as the season writer enciphers it: dots in ascending position,
// lines between them, and a solution.
std::string levelBody(std::mt19937& rng, int dotCount, int lineCount) {
    std::string body = "<dots>";
    int pos = static_cast<int>(rng() % 8);
    for (int i = 0; i < dotCount; ++i) {
        const int type = rng() % 5 == 0 ? static_cast<int>(1 + rng() % 3) : 0;
        body += "<dot idx=\"" + std::to_string(i) + "\" type=\"" + std::to_string(type) + "\" pos=\"" +
                std::to_string(pos) + "\"/>";
        pos += 1 + static_cast<int>(rng() % 9);
    }
    body += "</dots><lines>";
    for (int i = 0; i < lineCount; ++i) {
        const int a = static_cast<int>(rng() % dotCount);
        const int b = (a + 1 + static_cast<int>(rng() % (dotCount - 1))) % dotCount;
        const int type = rng() % 3 == 0 ? static_cast<int>(rng() % 5) : 0;
        const int status = type == 3 ? static_cast<int>(1 + rng() % 2) : static_cast<int>(rng() % 2);
        body += "<line type=\"" + std::to_string(type) + "\" dot1=\"" + std::to_string(a) +
                "\" dot2=\"" + std::to_string(b) + "\" status=\"" + std::to_string(status) + "\"/>";
    }
    body += "</lines><solution idxlist=\"";
    for (int i = 0; i <= lineCount; ++i) {
        if (i > 0) body += ',';
        body += std::to_string(rng() % dotCount);
    }
    body += "\"/>  ";
    return body;
}

// A level body of about `size` bytes: the closest that some number of dots and seed gives.
std::string levelText(size_t size, uint32_t seed) {
    std::string best;
    auto distance = [size](const std::string& s) {
        return s.size() > size ? s.size() - size : size - s.size();
    };
    for (int dots = 2; best.size() < size; ++dots) {
        for (int lines = dots - 1; lines <= 2 * dots; ++lines) {
            std::mt19937 rng(seed);
            std::string body = levelBody(rng, dots, lines);
            if (best.empty() || distance(body) < distance(best)) best = body;
        }
    }
    return best;
}

// A season file of `size` bytes mixing plain levels, indented as the season writer writes them,
// with enciphered ones.
std::string mixedSeasonText(size_t size) {
    std::mt19937 rng(7);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<season version=\"2\" level_cnt=\"999\" "
        "encription=\"false\" name=\"Mixed\" author=\"bench\" comments=\"\">\n\n";
    for (int level = 1; text.size() < size; ++level) {
        const std::string tag = "level-" + std::to_string(level);
        const int dots = static_cast<int>(3 + rng() % 40);
        std::string body = levelBody(rng, dots, dots + dots / 3);
        if (level % 3 == 0) {
            const std::string packet = CompMan::compress(body.data(), body.size());
            text += "  <" + tag + ">" + CryptoMan::getCipherString(packet) + "</" + tag + ">\n";
        } else {
            std::string indented;
            for (char c : body) {
                indented += c;
                if (c == '>') indented += "\n      ";
            }
            text += "  <" + tag + ">\n    " + indented + "\n  </" + tag + ">\n\n";
        }
    }
    text.resize(size);
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string& input(int which) {
    static const std::string texts[] = {
        levelText(300, 1),
        levelText(4096, 2),
        mixedSeasonText(300 * 1000),
        readFile(std::string(VORDA_TEST_DATA_DIR) + "/quicklz-vectors/mixed_300k.in"),
    };
    return texts[which];
}

const char* const kNames[] = {"level_300B", "level_4KB", "mixed_300KB", "vector_mixed_300k"};

void BM_Compress(benchmark::State& state) {
    const std::string& text = input(static_cast<int>(state.range(0)));
    state.SetLabel(std::string(kNames[state.range(0)]) + " " + std::to_string(text.size()) + " B");
    if (text.empty()) {
        state.SkipWithError("input missing");
        return;
    }
    size_t packetSize = 0;
    for (auto _ : state) {
        std::string packet = CompMan::compress(text.data(), text.size());
        packetSize = packet.size();
        benchmark::DoNotOptimize(packet.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["ratio"] = static_cast<double>(text.size()) / static_cast<double>(packetSize);
}

void BM_Uncompress(benchmark::State& state) {
    const std::string& text = input(static_cast<int>(state.range(0)));
    state.SetLabel(std::string(kNames[state.range(0)]) + " " + std::to_string(text.size()) + " B");
    const std::string packet = CompMan::compress(text.data(), text.size());
    if (text.empty() || CompMan::uncompress(packet.data(), packet.size()) != text) {
        state.SkipWithError("round trip failed");
        return;
    }
    for (auto _ : state) {
        std::string bytes = CompMan::uncompress(packet.data(), packet.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Compress)->DenseRange(0, 3);
BENCHMARK(BM_Uncompress)->DenseRange(0, 3);

}  // namespace
