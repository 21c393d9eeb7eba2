// The pictures and sounds under assets/res/: every name in the manifest and every name the game's
// code asks for has its files, with the button and language variants, at the right sizes.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// Width and height of a picture as the game's image loader decodes it; false when it cannot.
bool decodedSize(const fs::path& path, int& width, int& height) {
    SDL_Surface* surface = IMG_Load(path.string().c_str());
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return true;
}

// Opens the audio engine's mixer on SDL's silent driver for the length of a test.
class SilentMixer {
public:
    SilentMixer() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(RATE, AUDIO_S16SYS, CHANNELS, 1024) == 0;
        if (open_) Mix_Init(MIX_INIT_MP3);
    }
    ~SilentMixer() {
        if (open_) {
            Mix_CloseAudio();
            Mix_Quit();
        }
        SDL_Quit();
    }
    bool open() const { return open_; }
    // Seconds of sound in a file, or a negative number when the mixer cannot decode it.
    double seconds(const fs::path& path) const {
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) return -1.0;
        const double length = double(chunk->alen) / (RATE * CHANNELS * 2);
        Mix_FreeChunk(chunk);
        return length;
    }

private:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    bool open_ = false;
};

// The files a manifest picture entry stands for.
std::vector<std::string> filesOf(const ManifestEntry& entry) {
    std::vector<std::string> stems;
    if (entry.role == "file") {
        stems = {entry.name};
    } else if (entry.role == "button") {
        stems = {entry.name + ".png", entry.name + "_clicked.png", entry.name + "_disabled.png"};
    } else {
        stems = {entry.name + ".png"};
    }
    std::vector<std::string> files = stems;
    if (entry.words) {
        for (const char* lang : {"ko", "ja"})
            for (const auto& stem : stems) files.push_back("[" + std::string(lang) + "]" + stem);
    }
    return files;
}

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

// Literal file names count only in the game's own code: the engine layer and the entry points
// may name pictures of their own that they write at run time (demos, screenshots).
bool namesGameFiles(const fs::path& relative) {
    const std::string top = relative.begin()->string();
    return top != "engine" && top != "main";
}

void scanSource(const std::string& code, CodeNames& names, bool withFiles = true) {
    // The first argument of makeMenuItem is the target (this, a layer): no comma, no quote.
    static const std::regex button(R"re(makeMenuItem\s*\(\s*[^,"]*,\s*"([^"]*)")re");
    static const std::regex picture(R"re(getSprFileName\s*\(\s*"([^"]*)")re");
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
    if (withFiles) collect(file, names.files);
}

std::vector<std::string> missingFiles(const std::vector<std::string>& files) {
    std::vector<std::string> missing;
    for (const auto& file : files)
        if (!fs::is_regular_file(asset_test::resDir() / file)) missing.push_back(file);
    return missing;
}

}  // namespace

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
            } else if (!decodedSize(path, width, height)) {
                problems.push_back(file + ": cannot be decoded: " + IMG_GetError());
            } else if (width != entry.width || height != entry.height) {
                problems.push_back(file + ": " + std::to_string(width) + "x" + std::to_string(height) +
                                   ", the layout needs " + std::to_string(entry.width) + "x" +
                                   std::to_string(entry.height));
            }
        }
    }
    EXPECT_GT(pictures, 0) << "the manifest lists no pictures";
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(AssetFiles, SoundsDecodeAndLastAsLongAsTheirRoles) {
    SilentMixer mixer;
    ASSERT_TRUE(mixer.open()) << Mix_GetError();
    std::vector<std::string> problems;
    int sounds = 0;
    for (const auto& entry : manifest()) {
        if (entry.role != "sound") continue;
        ++sounds;
        const double seconds = mixer.seconds(asset_test::resDir() / entry.name);
        // The button tick plays on every press and on every dot reached, so it must be brief;
        // the jingles stay short enough not to hold up the next level.
        const double longest = entry.name == "click.wav" ? 0.25 : 6.0;
        const double shortest = entry.name == "click.wav" ? 0.005 : 0.3;
        if (seconds < 0) problems.push_back(entry.name + ": cannot be decoded: " + Mix_GetError());
        else if (seconds < shortest || seconds > longest)
            problems.push_back(entry.name + ": lasts " + std::to_string(seconds) + " s");
    }
    EXPECT_EQ(sounds, 5) << "click, menu selection, clear, clear-all and game-over sounds";
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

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
            scanSource(readFile(item.path()), names, namesGameFiles(fs::relative(item.path(), src)));
    }
    std::vector<std::string> wanted;
    for (const auto& name : names.buttons)
        for (const char* suffix : {"", "_clicked", "_disabled"}) wanted.push_back(name + suffix + ".png");
    for (const auto& name : names.pictures) wanted.push_back(name + ".png");
    wanted.insert(wanted.end(), names.files.begin(), names.files.end());
    EXPECT_TRUE(missingFiles(wanted).empty()) << "named in src/ but missing from assets/res/:"
                                              << joined(missingFiles(wanted));
}
