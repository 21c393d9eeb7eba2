// Throughput of the level text codec over the sizes and kinds of text it meets or might meet:
// level bodies (what the season writer enciphers), whole season files, text over a small
// alphabet, prose-like words, generic XML, and random bytes (which do not shrink and are stored
// as they are), from 1 byte to 1 MB. The codec's own calls are timed, into buffers made once and
// placed as malloc places them (see CallBuffers), so that the figures compare with any other
// implementation of the same calls timed that way; CompMan's strings
// are timed for a few sizes beside them. Names read Compress/KIND/SIZE; bytes_per_second is the
// input's size per call, timed by the wall clock as other programs usually time it. Each size
// has a floor, Floor/copy/SIZE: the input copied to another buffer, the least a call does. A few
// extra points name the texts the codec was measured on before (a 28-dot, 60-line level; 10 KB of
// low-alphabet text; 20 KB of words).
//
// `codec_bench --write-inputs=DIR` writes every input to DIR/KIND_SIZE.in and exits, so that
// another program can be timed on the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/CompMan.h"
#include "level/CryptoMan.h"
#include "level/QuickLzCodec.h"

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

// A level body of about `size` bytes: some number of dots with up to twice as many lines, found
// by bisection on each count (the body grows with both).
std::string levelText(size_t size, uint32_t seed) {
    auto body = [seed](int dots, int lines) {
        std::mt19937 rng(seed);
        return levelBody(rng, dots, lines);
    };
    int low = 2, high = 2;
    while (body(high, 2 * high).size() < size) high *= 2;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (body(mid, 2 * mid).size() < size) low = mid + 1; else high = mid;
    }
    const int dots = low;
    int fewest = dots - 1, most = 2 * dots;
    while (fewest < most) {
        const int mid = (fewest + most) / 2;
        if (body(dots, mid).size() < size) fewest = mid + 1; else most = mid;
    }
    std::string text = body(dots, fewest);
    text.resize(std::min(text.size(), size));
    return text;
}

// A season file of `size` bytes mixing plain levels, indented as the season writer writes them,
// with enciphered ones.
std::string seasonText(size_t size) {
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

// Letters drawn at random from four, so that three-byte sequences repeat often but matches
// stay short.
std::string lowAlphabetText(size_t size) {
    std::mt19937 rng(11);
    std::string text(size, ' ');
    for (char& c : text) c = static_cast<char>('a' + rng() % 4);
    return text;
}

// Words of a small vocabulary, the common ones far more often, with spaces, commas and full stops.
std::string wordsText(size_t size) {
    static const char* const WORDS[] = {
        "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be",
        "by", "on", "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have",
        "an", "had", "they", "you", "were", "their", "one", "all", "we", "can", "her", "has",
        "there", "been", "if", "more", "when", "will", "would", "who", "so", "no", "line", "dot",
        "stroke", "figure", "season", "level", "puzzle", "draw", "every", "once", "twice", "yellow",
        "green", "red", "arrow", "direction", "warp", "passes", "through", "without", "lifting",
        "finger", "screen", "grid", "corner", "player", "editor", "custom", "solution", "hint",
        "star", "points", "score", "time", "second", "first", "last", "because", "between",
        "another", "around", "before", "after", "always", "never", "something", "nothing"};
    constexpr int COUNT = sizeof(WORDS) / sizeof(WORDS[0]);
    std::mt19937 rng(13);
    std::string text;
    int sentence = 0;
    while (text.size() < size) {
        // Squaring a uniform draw favours the front of the list.
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        text += WORDS[static_cast<int>(u * u * COUNT) % COUNT];
        ++sentence;
        if (sentence > 8 && rng() % 6 == 0) {
            text += ". ";
            sentence = 0;
        } else {
            text += rng() % 12 == 0 ? ", " : " ";
        }
    }
    text.resize(size);
    return text;
}

// A catalogue of records with nested elements and varied attribute values.
std::string xmlText(size_t size) {
    static const char* const GENRES[] = {"Puzzle", "Fantasy", "Romance", "Horror", "Science Fiction", "Computer"};
    static const char* const NAMES[] = {"Ralls, Kim", "Corets, Eva", "Randall, Cynthia", "Thurman, Paula",
                                         "Knorr, Stefan", "Kress, Peter", "O'Brien, Tim", "Galos, Mike"};
    std::mt19937 rng(17);
    std::string text = "<?xml version=\"1.0\"?>\n<catalog>\n";
    for (int id = 101; text.size() < size; ++id) {
        text += "   <book id=\"bk" + std::to_string(id) + "\">\n";
        text += "      <author>" + std::string(NAMES[rng() % 8]) + "</author>\n";
        text += "      <title>Volume " + std::to_string(rng() % 1000) + " of the Series</title>\n";
        text += "      <genre>" + std::string(GENRES[rng() % 6]) + "</genre>\n";
        text += "      <price>" + std::to_string(rng() % 50) + "." + std::to_string(10 + rng() % 90) + "</price>\n";
        text += "      <publish_date>20" + std::to_string(10 + rng() % 15) + "-" + std::to_string(10 + rng() % 3) +
                "-" + std::to_string(10 + rng() % 18) + "</publish_date>\n";
        text += "      <description>Entry " + std::to_string(rng()) + " tells of a figure drawn in one stroke.</description>\n";
        text += "   </book>\n";
    }
    text.resize(size);
    return text;
}

// Bytes drawn uniformly: no three-byte sequence repeats often enough, so every packet is stored.
std::string randomBytes(size_t size) {
    std::mt19937 rng(19);
    std::string text(size, ' ');
    for (char& c : text) c = static_cast<char>(rng());
    return text;
}

struct Input {
    std::string name;
    std::function<std::string()> make;
};

const std::pair<const char*, size_t> SIZES[] = {
    {"1B", 1},          {"16B", 16},        {"100B", 100},      {"292B", 292},     {"1KB", 1024},
    {"4KB", 4096},      {"14KB", 14336},    {"33KB", 33792},    {"40KB", 40960},   {"64KB", 65536},
    {"100KB", 102400},  {"128KB", 131072},  {"300KB", 307200},  {"1MB", 1 << 20}};

std::vector<Input> inputs() {
    std::vector<Input> list;
    for (const auto& [label, size] : SIZES) {
        const std::string suffix = std::string("/") + label;
        list.push_back({"level" + suffix, [size = size] { return levelText(size, 1); }});
        list.push_back({"season" + suffix, [size = size] { return seasonText(size); }});
        list.push_back({"lowalpha" + suffix, [size = size] { return lowAlphabetText(size); }});
        list.push_back({"words" + suffix, [size = size] { return wordsText(size); }});
        list.push_back({"xml" + suffix, [size = size] { return xmlText(size); }});
        list.push_back({"random" + suffix, [size = size] { return randomBytes(size); }});
    }
    list.push_back({"level/28dots_60lines", [] {
                        std::mt19937 rng(3);
                        return levelBody(rng, 28, 60);
                    }});
    list.push_back({"lowalpha/10KB", [] { return lowAlphabetText(10240); }});
    list.push_back({"words/20KB", [] { return wordsText(20480); }});
    return list;
}

// Texts are made once, on first use.
const std::string& text(const Input& input) {
    static std::map<std::string, std::string> made;
    auto found = made.find(input.name);
    if (found == made.end()) found = made.emplace(input.name, input.make()).first;
    return found->second;
}

// The input, the packet and the output of one benchmark, placed as a program gets them from three
// malloc calls in a row (glibc's: 16-byte chunk headers, sizes rounded to 16 bytes, and a mapping
// of its own at 16 bytes into a page for a chunk of 128 KiB or more): the input, then a packet
// buffer of n + n/8 + COMPRESS_MARGIN bytes, then the output, the first at 0x8f0 into its page.
// That is how the reference program that the figures are compared with holds them (read from its
// calls with a debugger). A stored packet is one copy, whose speed depends on how far apart
// the two buffers lie within a page (a store followed by a load 4 KiB apart stalls), so both
// programs are measured with the same distances.
struct CallBuffers {
    explicit CallBuffers(const std::string& data) : size(data.size()) {
        const size_t requests[] = {size, size + size / 8 + QuickLzCodec::COMPRESS_MARGIN, size};
        char* place[3];
        constexpr size_t PAGE = 4096, MMAP_THRESHOLD = 128 * 1024, FIRST_OFFSET = 0x8f0;
        auto chunk = [](size_t request) { return std::max<size_t>(32, (request + 8 + 15) & ~size_t{15}); };
        if (chunk(requests[1]) < MMAP_THRESHOLD) {
            // One block holds the three chunks one after the other.
            heap_.assign(FIRST_OFFSET + chunk(requests[0]) + chunk(requests[1]) + chunk(requests[2]) + PAGE, 0);
            char* at = heap_.data() + (PAGE - reinterpret_cast<uintptr_t>(heap_.data()) % PAGE) + FIRST_OFFSET;
            for (int i = 0; i < 3; ++i) {
                place[i] = at;
                at += chunk(requests[i]);
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                mapped_[i].assign(requests[i] + 16 + PAGE, 0);
                place[i] = mapped_[i].data() + (PAGE - reinterpret_cast<uintptr_t>(mapped_[i].data()) % PAGE) + 16;
            }
        }
        input = place[0];
        packet = place[1];
        output = place[2];
        std::memcpy(input, data.data(), size);
    }
    const size_t size;
    char* input;
    char* packet;
    char* output;

private:
    std::vector<char> heap_;
    std::vector<char> mapped_[3];
};

void compressBench(benchmark::State& state, const Input& input) {
    CallBuffers buffers(text(input));
    size_t packetSize = 0;
    for (auto _ : state) {
        packetSize = QuickLzCodec::qlz_compress(buffers.input, buffers.packet, buffers.size);
        benchmark::DoNotOptimize(packetSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffers.size));
    state.counters["bytes"] = static_cast<double>(buffers.size);
    state.counters["ratio"] = static_cast<double>(buffers.size) / static_cast<double>(packetSize);
}

void uncompressBench(benchmark::State& state, const Input& input) {
    CallBuffers buffers(text(input));
    const size_t n = buffers.size;
    const size_t packetSize = QuickLzCodec::qlz_compress(buffers.input, buffers.packet, n);
    if (QuickLzCodec::qlz_decompress(buffers.packet, packetSize, buffers.output, n) != n ||
        std::memcmp(buffers.output, buffers.input, n) != 0) {
        state.SkipWithError("round trip failed");
        return;
    }
    for (auto _ : state) {
        const size_t size = QuickLzCodec::qlz_decompress(buffers.packet, packetSize, buffers.output, n);
        benchmark::DoNotOptimize(size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
    state.counters["bytes"] = static_cast<double>(n);
}

// The floor of a call on `size` bytes: the bytes copied from one buffer to another.
void copyFloor(benchmark::State& state, size_t size) {
    const std::vector<char> from(size, 'x');
    std::vector<char> to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The same calls through CompMan, which returns the packet and the bytes as fresh strings.
void compManBench(benchmark::State& state, const Input& input, bool compress) {
    const std::string& data = text(input);
    if (data.empty()) {
        state.SkipWithError("input missing");
        return;
    }
    const std::string packet = CompMan::compress(data.data(), data.size());
    for (auto _ : state) {
        std::string out = compress ? CompMan::compress(data.data(), data.size())
                                   : CompMan::uncompress(packet.data(), packet.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

const std::vector<Input>& inputList() {
    static const std::vector<Input> list = inputs();
    return list;
}

const bool REGISTERED = [] {
    // The library copies the name it is given.
    for (const Input& input : inputList()) {
        const std::string name = "Compress/" + input.name;
        benchmark::RegisterBenchmark(name.c_str(), compressBench, input)->UseRealTime();
    }
    for (const Input& input : inputList()) {
        const std::string name = "Uncompress/" + input.name;
        benchmark::RegisterBenchmark(name.c_str(), uncompressBench, input)->UseRealTime();
    }
    for (const auto& [label, size] : SIZES)
        benchmark::RegisterBenchmark((std::string("Floor/copy/") + label).c_str(), copyFloor, size)->UseRealTime();
    // CompMan's strings, for a few texts and the reference vector of 300 KB stored beside the tests.
    static std::vector<Input> throughStrings;
    for (const Input& input : inputList()) {
        if (input.name == "level/292B" || input.name == "level/4KB" || input.name == "random/292B")
            throughStrings.push_back(input);
    }
    throughStrings.push_back({"vector_mixed_300k", [] {
                                  std::ifstream in(std::string(VORDA_TEST_DATA_DIR) + "/quicklz-vectors/mixed_300k.in",
                                                   std::ios::binary);
                                  std::ostringstream bytes;
                                  bytes << in.rdbuf();
                                  return bytes.str();
                              }});
    for (const Input& input : throughStrings) {
        benchmark::RegisterBenchmark(("CompMan/compress/" + input.name).c_str(), compManBench, input, true)->UseRealTime();
        benchmark::RegisterBenchmark(("CompMan/uncompress/" + input.name).c_str(), compManBench, input, false)->UseRealTime();
    }
    return true;
}();

// Writes every input to dir/KIND_SIZE.in; false when a file cannot be written.
bool writeInputs(const std::string& dir) {
    for (const Input& input : inputList()) {
        std::string file = input.name;
        std::replace(file.begin(), file.end(), '/', '_');
        const std::string path = dir + "/" + file + ".in";
        std::ofstream out(path, std::ios::binary);
        const std::string& bytes = text(input);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "codec_bench: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* WRITE_INPUTS = "--write-inputs=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], WRITE_INPUTS, std::strlen(WRITE_INPUTS)) == 0)
            return writeInputs(argv[i] + std::strlen(WRITE_INPUTS)) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
