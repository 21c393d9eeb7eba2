// The pictures and sounds under assets/res/: every name in the manifest and every name the game's
// code asks for has its files, with the button and language variants, at the right sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AssetManifest.h"

namespace fs = std::filesystem;
using asset_test::ManifestEntry;

namespace {

// A file that cannot be opened gives an empty string, not an error, so the callers below see a
// missing file as empty or as failing its header check. Binary mode keeps every byte as stored,
// since the header readers work with fixed offsets.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each entry brings its own line break and indent in front, so the list starts below the message
// it is appended to, and an empty list adds nothing.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// Reads bytes at to at+3, most significant first, so 00 00 01 2c gives 300. There is no length
// check here; pngSize makes sure of 24 bytes before it calls this.
uint32_t bigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise widen to a
    // negative number and set all the higher bits of the result.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint32_t littleEndian(const std::string& bytes, size_t at, size_t count) {
    uint32_t value = 0;
    // Goes from the last byte down to the first, so 44 ac gives 0xac44, which is 44100. The test
    // i-- > 0 compares before it decrements, so the body still runs for index 0 and the loop ends
    // there although size_t cannot go negative. A count above 4 would push bytes out of the 32-bit
    // result.
    for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Width and height from a PNG's header; false when the file is not a PNG.
bool pngSize(const fs::path& path, int& width, int& height) {
    const std::string bytes = readFile(path);
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    // The length test has to come first, as the size fields read below end at byte 24. A PNG
    // starts with 8 signature bytes, then the IHDR chunk: its length at 8, its type at 12, the
    // width at 16 and the height at 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    width = static_cast<int>(bigEndian32(bytes, 16));
    height = static_cast<int>(bigEndian32(bytes, 20));
    return true;
}

// The files a manifest picture entry stands for.
std::vector<std::string> filesOf(const ManifestEntry& entry) {
    std::vector<std::string> stems;
    // A "file" entry already carries its extension, while the other roles name a stem that gets
    // .png added.
    if (entry.role == "file") {
        stems = {entry.name};
    } else if (entry.role == "button") {
        stems = {entry.name + ".png", entry.name + "_clicked.png", entry.name + "_disabled.png"};
    } else {
        stems = {entry.name + ".png"};
    }
    // The plain names are copied first because the loops below append to files while they walk
    // stems; appending to the vector being walked would invalidate its iterators.
    std::vector<std::string> files = stems;
    // Pictures with words on them need a copy for each language beside the plain one. A button
    // "ok" with words stands for 3 + 2 * 3 = 9 files, from ok.png to [ja]ok_disabled.png.
    if (entry.words) {
        for (const char* lang : {"ko", "ja"})
            for (const auto& stem : stems) files.push_back("[" + std::string(lang) + "]" + stem);
    }
    return files;
}

// A manifest error fails the calling test but does not stop it, so whatever entries came back are
// still checked in the same run.
std::vector<ManifestEntry> manifest() {
    std::vector<std::string> errors;
    auto entries = asset_test::readManifest(asset_test::sourceDir() / "assets" / "manifest.txt", errors);
    EXPECT_TRUE(errors.empty()) << "assets/manifest.txt:" << joined(errors);
    return entries;
}

// Picture names the code passes as string literals, by how it uses them.
struct CodeNames {
    std::set<std::string> buttons;   // makeMenuItem(target, "name", ...)
    std::set<std::string> pictures;  // getSprFileName("name")
    std::set<std::string> files;     // "name.png", "name.wav", "name.mp3"
};

// Adds to names without clearing it, so calls for many source files build up one collection, and
// the sets drop repeats. It matches plain text, so calls inside comments count too, while a name
// passed through a variable is not seen. A call may spread over several lines, because the
// character classes and \s also match line breaks.
void scanSource(const std::string& code, CodeNames& names) {
    // The first argument of makeMenuItem is the target (this, a layer): no comma, no quote.
    static const std::regex button(R"re(makeMenuItem\s*\(\s*[^,"]*,\s*"([^"]*)")re");
    // The re delimiter is needed because the pattern itself contains a parenthesis followed by a
    // quote, which would end a plain raw string.
    static const std::regex picture(R"re(getSprFileName\s*\(\s*"([^"]*)")re");
    // The literal must be a bare file name from quote to quote. One with a slash or a percent
    // sign, such as "[%s]%s.png", does not match.
    static const std::regex file(R"re("([A-Za-z0-9_\-\[\]]+\.(png|wav|mp3))")re");
    auto collect = [&code](const std::regex& pattern, std::set<std::string>& into) {
        for (std::sregex_iterator it(code.begin(), code.end(), pattern), end; it != end; ++it) {
            const std::string name = (*it)[1];
            // Formats such as "%s_clicked" are built from other names at run time.
            if (!name.empty() && name.find('%') == std::string::npos) into.insert(name);
        }
    };
    collect(button, names.buttons);
    collect(picture, names.pictures);
    collect(file, names.files);
}

// A directory with the wanted name also counts as missing, since only regular files pass.
std::vector<std::string> missingFiles(const std::vector<std::string>& files) {
    std::vector<std::string> missing;
    for (const auto& file : files)
        if (!fs::is_regular_file(asset_test::resDir() / file)) missing.push_back(file);
    return missing;
}

}  // namespace

// Problems are collected and reported together at the end, so one run lists every wrong file
// instead of stopping at the first.
TEST(AssetFiles, EveryManifestPictureExistsWithItsVariantsAtItsSize) {
    std::vector<std::string> problems;
    int pictures = 0;
    for (const auto& entry : manifest()) {
        if (entry.role != "picture" && entry.role != "button" && entry.role != "file") continue;
        ++pictures;
        for (const auto& file : filesOf(entry)) {
            const fs::path path = asset_test::resDir() / file;
            int width = 0, height = 0;
            if (!fs::is_regular_file(path)) {
                problems.push_back(file + ": missing");
            } else if (!pngSize(path, width, height)) {
                problems.push_back(file + ": not a PNG");
            } else if (width != entry.width || height != entry.height) {
                problems.push_back(file + ": " + std::to_string(width) + "x" + std::to_string(height) +
                                   ", the layout needs " + std::to_string(entry.width) + "x" +
                                   std::to_string(entry.height));
            }
        }
    }
    // Without this check an empty manifest would pass, because the loop would find no problems in
    // nothing.
    EXPECT_GT(pictures, 0) << "the manifest lists no pictures";
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(AssetFiles, SoundsAreShortPcmWavesAndMpegAudio) {
    std::vector<std::string> problems;
    int sounds = 0;
    for (const auto& entry : manifest()) {
        if (entry.role != "sound") continue;
        ++sounds;
        const std::string bytes = readFile(asset_test::resDir() / entry.name);
        if (bytes.empty()) {
            problems.push_back(entry.name + ": missing or empty");
        } else if (entry.name.ends_with(".wav")) {
            // RIFF header, a PCM "fmt " chunk right after it, then the samples.
            if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
                bytes.compare(12, 4, "fmt ") != 0 || littleEndian(bytes, 20, 2) != 1) {
                problems.push_back(entry.name + ": not a PCM WAV file");
                continue;
            }
            // The format chunk's contents start at byte 20, after the 12-byte RIFF header and the
            // 8-byte chunk header; the format tag comes first, where 1 means PCM, and the byte
            // rate follows 8 bytes later.
            const uint32_t byteRate = littleEndian(bytes, 28, 4);
            // A 16-byte PCM format chunk ends at byte 36. Searching from there, rather than
            // expecting the samples at once, lets other chunks stand in between.
            const auto dataAt = bytes.find("data", 36);
            if (byteRate == 0 || dataAt == std::string::npos) {
                problems.push_back(entry.name + ": no sample data");
                continue;
            }
            // The chunk's length follows its four-letter name. For example, 4410 bytes at 88200
            // bytes a second last 0.05 s, within the limits below. The zero test above keeps this
            // division defined.
            const double seconds = double(littleEndian(bytes, dataAt + 4, 4)) / byteRate;
            if (seconds < 0.005 || seconds > 1.0)
                problems.push_back(entry.name + ": " + std::to_string(seconds) + " s is no button tick");
        } else if (entry.name.ends_with(".mp3")) {
            size_t at = 0;
            // The tag is a 10-byte header plus a length kept in four bytes of seven bits each.
            // Length bytes 00 00 02 01 mean 2 * 128 + 1 = 257, so the audio is looked for at byte
            // 267.
            if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() > 10)  // skip an ID3v2 tag
                at = 10 + (size_t(bytes[6] & 0x7f) << 21 | size_t(bytes[7] & 0x7f) << 14 |
                           size_t(bytes[8] & 0x7f) << 7 | size_t(bytes[9] & 0x7f));
            // An MPEG frame begins with eleven set bits: a full 0xff and the top three bits of the
            // next byte. The bound is tested first because a tag length can point past the end of
            // the file.
            const bool frameSync = at + 1 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xff &&
                                   (static_cast<unsigned char>(bytes[at + 1]) & 0xe0) == 0xe0;
            if (!frameSync) problems.push_back(entry.name + ": no MPEG audio frame at the start");
            else if (bytes.size() < 4096) problems.push_back(entry.name + ": too short to be a jingle");
        } else {
            problems.push_back(entry.name + ": the game plays .wav and .mp3 only");
        }
    }
    // The count is exact, so adding a sound to the manifest or removing one means changing this
    // number too.
    EXPECT_EQ(sounds, 5) << "click, menu selection, clear, clear-all and game-over sounds";
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Tries the patterns on a known text. If one stopped matching, the scan of src/ below would merely
// look for fewer files and could still pass.
TEST(SourceScan, FindsTheNamesThatCallsPassAsLiterals) {
    CodeNames names;
    scanSource(R"cpp(
        auto* back = MyGame::makeMenuItem(this, "back_btn", menu_selector(onMenu_back_btn), 0);
        auto* save = MyGame::makeMenuItem(
            layer,
            "level_save",
            handler, 0);
        auto bg = Sprite::create(MyGame::getSprFileName( "game_bg01" ));
        auto pressed = MyGame::getSprFileName(Utils::string_format("%s_clicked", name.c_str()));
        auto ok = MenuItemImage::create("ok.png", "ok_clicked.png");
        playEffect("click.wav"); std::string lang = "[%s]%s.png";
    )cpp",
               names);
    EXPECT_EQ(names.buttons, (std::set<std::string>{"back_btn", "level_save"}));
    EXPECT_EQ(names.pictures, (std::set<std::string>{"game_bg01"}));
    EXPECT_EQ(names.files, (std::set<std::string>{"ok.png", "ok_clicked.png", "click.wav"}));
}

TEST(AssetFiles, EveryNameTheCodeAsksForExists) {
    CodeNames names;
    const fs::path src = asset_test::sourceDir() / "src";
    for (const auto& item : fs::recursive_directory_iterator(src)) {
        const auto extension = item.path().extension();
        if (item.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            scanSource(readFile(item.path()), names);
    }
    std::vector<std::string> wanted;
    // A button needs all three of its state pictures, even if the code names only the first:
    // "back_btn" asks for back_btn.png, back_btn_clicked.png and back_btn_disabled.png.
    for (const auto& name : names.buttons)
        for (const char* suffix : {"", "_clicked", "_disabled"}) wanted.push_back(name + suffix + ".png");
    for (const auto& name : names.pictures) wanted.push_back(name + ".png");
    wanted.insert(wanted.end(), names.files.begin(), names.files.end());
    // The streamed message is evaluated only when the expectation fails, so the second search
    // costs nothing in a passing run.
    EXPECT_TRUE(missingFiles(wanted).empty()) << "named in src/ but missing from assets/res/:"
                                              << joined(missingFiles(wanted));
}
