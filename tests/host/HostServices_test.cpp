// The phone's platform services over the host: packaged assets, the writable directory, text and
// sounds.
#include <gtest/gtest.h>

#include <fstream>

#include "PhoneFixture.h"
#include "engine/FileSystem.h"
#include "engine/Label.h"
#include "engine/RecordingRenderer.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "host/phone/HostAudioEngine.h"
#include "host/phone/HostFileSystem.h"
#include "host/phone/HostTextRenderer.h"
#include "level/LevelModel.h"
#include "level/SeasonCache.h"

using HostServices = PhoneFixture;

TEST_F(HostServices, AssetsAreFoundThroughTheSearchPathsAndReadOnce) {
    HostFileSystem files(mPlatform, mFilesDir + "/");
    files.addSearchPath("res");
    EXPECT_EQ(files.getWritablePath(), mFilesDir);

    struct Case {
        std::string name;
        std::string path;  // what fullPathForFilename gives; empty when missing
    };
    const Case cases[] = {
        {"strings.xml", "res/strings.xml"},
        {"[level]rseason_1.xml", "res/[level]rseason_1.xml"},
        {"./res/click.wav", "res/click.wav"},
        {"res//click.wav", "res/click.wav"},
        {"no_such.png", ""},
        {"../assets/res/strings.xml", ""},
        {"res/../res/strings.xml", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.fullPathForFilename(c.name), c.path) << c.name;
        EXPECT_EQ(files.isFileExist(c.name), !c.path.empty()) << c.name;
        EXPECT_EQ(files.readWholeFile(c.name).has_value(), !c.path.empty()) << c.name;
    }
    const size_t reads = mPlatform.assetReads.size();
    files.readWholeFile("strings.xml");
    files.isFileExist("no_such.png");
    EXPECT_EQ(mPlatform.assetReads.size(), reads) << "packaged files are read once, misses too";
}

// On a phone every read of a missing asset is an exception inside the host's asset manager. The
// only misses allowed are the language variants "res/[xx]NAME" probed before "res/NAME".
TEST_F(HostServices, TheGameAsksTheHostOnlyForAssetsThatCanExist) {
    for (const std::string language : {"en", "ko", "ja"}) {
        SCOPED_TRACE(language);
        TearDown();
        SetUp();
        mSurface.reset();
        mPlatform.assetReads.clear();
        mPlatform.assetMisses.clear();
        launch(language);
        drawFor(0.5);
        tapAt(240, 399);  // normal mode
        tapAt(84, 550);   // season 1
        tapAt(50, 660);   // level 1
        surface().backKey();
        drawFor(0.5);
        surface().backKey();
        drawFor(0.5);
        surface().backKey();
        drawFor(0.5);
        tapAt(240, 267);  // custom mode
        tapAt(50, 660);   // the "+" cell: the editor
        EXPECT_EQ(runningClass(), "LevelEditorLayer");
        ASSERT_GT(mPlatform.assetReads.size(), 50u);
        for (const std::string& miss : mPlatform.assetMisses) {
            const size_t close = miss.find(']');
            const bool probe = miss.rfind("res/[", 0) == 0 && close == 7 &&
                               std::filesystem::exists(std::string(VORDA_SOURCE_DIR) + "/assets/res/" + miss.substr(8));
            EXPECT_TRUE(probe) << "a read of an asset that cannot exist: " << miss;
        }
        std::vector<std::string> reads = mPlatform.assetReads;
        std::sort(reads.begin(), reads.end());
        EXPECT_EQ(std::adjacent_find(reads.begin(), reads.end()), reads.end()) << "an asset read twice";
    }
}

TEST_F(HostServices, AbsoluteNamesAreFilesOfTheWritableDirectory) {
    HostFileSystem files(mPlatform, mFilesDir);
    files.addSearchPath("res");
    const std::string season = mFilesDir + "/cseason_1.xml";
    EXPECT_FALSE(files.isFileExist(season));
    std::ofstream(season) << "<season/>";
    EXPECT_EQ(files.fullPathForFilename(season), season);
    EXPECT_EQ(files.readWholeFile(season).value_or(""), "<season/>");
    std::ofstream(season) << "<season version=\"2\"/>";
    EXPECT_EQ(files.readWholeFile(season).value_or(""), "<season version=\"2\"/>") << "never cached";
    for (const std::string& read : mPlatform.assetReads) EXPECT_NE(read.front(), '/') << read;
}

// A built-in season on the phone is an asset, no file on disk: it is parsed once, and its counts and
// levels are those of the same file read from disk.
TEST_F(HostServices, PackagedSeasonsAreParsedOnce) {
    SeasonCache::clear();
    const std::string name = "[level]rseason_1.xml";
    const std::string onDisk = std::string(VORDA_SOURCE_DIR) + "/assets/res/" + name;
    auto files = std::make_unique<HostFileSystem>(mPlatform, mFilesDir);
    files->addSearchPath("res");
    engine::FileSystem::install(std::move(files));

    const std::shared_ptr<SeasonSnapshot> first = SeasonCache::read(name);
    ASSERT_EQ(first->state, SeasonDocument::State::Parsed);
    EXPECT_EQ(SeasonCache::read(name), first) << "parsed again";
    EXPECT_EQ(LevelModel::getLevelCnt(1, false), LevelModel::getLevelCntOfFile(onDisk));
    LevelData packaged;
    LevelData fromDisk;
    ASSERT_TRUE(LevelModel::loadLevelData(1, 7, false, packaged));
    ASSERT_TRUE(LevelModel::loadLevelDataFromFile(onDisk, 7, fromDisk));
    EXPECT_EQ(LevelModel::getLevelDataString(7, packaged), LevelModel::getLevelDataString(7, fromDisk));

    engine::FileSystem::install(nullptr);
    SeasonCache::clear();
}

TEST_F(HostServices, TextIsTheHostsLineWhiteOnTransparentAndEachLineIsDrawnOnce) {
    HostTextRenderer text(mPlatform);
    const engine::Image line = text.renderLine("DroidSans", 20, "Start");
    ASSERT_EQ(line.width, 50);
    ASSERT_EQ(line.height, 20);
    // ARGB 0x80ffffff becomes RGBA white at half coverage.
    EXPECT_EQ(line.pixel(3, 4)[0], 255);
    EXPECT_EQ(line.pixel(3, 4)[3], 0x80);
    EXPECT_EQ(text.measureWidth("DroidSans", 20, "Start"), 50.0f);
    EXPECT_EQ(text.lineHeight("DroidSans", 20), 20.0f);
    EXPECT_EQ(text.measureWidth("DroidSans", 20, ""), 0.0f);
    EXPECT_TRUE(text.renderLine("DroidSans", 20, "").empty());
    EXPECT_EQ(std::count(mPlatform.texts.begin(), mPlatform.texts.end(), "Start"), 1);
    text.measureWidth("DroidSans", 24, "Start");
    EXPECT_EQ(std::count(mPlatform.texts.begin(), mPlatform.texts.end(), "Start"), 2) << "another size, another line";
}

namespace {

// Keeps the pixels of every texture made, to look at what a label drew.
class TextureKeepingRenderer : public engine::RecordingRenderer {
public:
    std::shared_ptr<engine::Texture> createTexture(const engine::Image& image, const std::string& name) override {
        images.push_back(image);
        return engine::RecordingRenderer::createTexture(image, name);
    }
    std::vector<engine::Image> images;
};

}  // namespace

// The host is asked for text in device pixels; the engine gets its measures in design units, and
// a label's texture holds its area at the device's pixels with each line at its scaled place.
TEST_F(HostServices, TextIsDrawnAtTheSurfacesPixelsAndMeasuredInDesignUnits) {
    auto owned = std::make_unique<HostTextRenderer>(mPlatform, [] { return 2.25f; });
    HostTextRenderer& text = *owned;
    EXPECT_EQ(text.pixelScale(), 2.25f);
    // "Start" at 20 design units is asked for at 45 pixels: 5 cells of 22 pixels, 45 high.
    EXPECT_FLOAT_EQ(text.measureWidth("DroidSans", 20, "Start"), 110.0f / 2.25f);
    EXPECT_FLOAT_EQ(text.lineHeight("DroidSans", 20), 20.0f);
    const engine::Image line = text.renderLine("DroidSans", 20, "Start");
    EXPECT_EQ(line.width, 110);
    EXPECT_EQ(line.height, 45);
    for (const auto& request : mPlatform.textRequests) {
        EXPECT_EQ(request.size, 45.0f) << request.text;
        EXPECT_EQ(request.width, 0) << "one line, as wide as it is";
        EXPECT_EQ(request.height, 0);
    }

    engine::TextRenderer::install(std::move(owned));
    auto renderer = std::make_unique<TextureKeepingRenderer>();
    TextureKeepingRenderer& textures = *renderer;
    engine::Renderer::install(std::move(renderer));
    auto scene = engine::Scene::create();
    auto label = engine::Label::create("Start\nGo", "DroidSans", 20, {100, 60});
    scene->addChild(label);
    engine::SceneRunner::current().runWithScene(scene);
    engine::SceneRunner::current().drawFrame();
    ASSERT_EQ(textures.images.size(), 1u);
    const engine::Image& image = textures.images[0];
    EXPECT_EQ(image.width, 225);
    EXPECT_EQ(image.height, 135);
    // Centred: "Start" (110 pixels) from x 57.5, "Go" (44 pixels) one line (45 pixels) lower from 90.5.
    EXPECT_EQ(image.pixel(57, 0)[3], 0);
    EXPECT_EQ(image.pixel(58, 0)[3], 0x80);
    EXPECT_EQ(image.pixel(58 + 109, 44)[3], 0x80);
    EXPECT_EQ(image.pixel(58 + 110, 0)[3], 0);
    EXPECT_EQ(image.pixel(90, 45)[3], 0);
    EXPECT_EQ(image.pixel(91, 45)[3], 0x80);
    EXPECT_EQ(image.pixel(91 + 43, 89)[3], 0x80);
    EXPECT_EQ(image.pixel(91, 90)[3], 0);
    engine::SceneRunner::current().reset();
    engine::Renderer::install(nullptr);
}

// On the phone the scale is the surface's: the smaller of its two stretches of the 480 x 800
// design space. The main menu's version label is 23 design units high.
TEST_F(HostServices, TheHostIsAskedForTextAtTheSizeItIsShownOnTheSurface) {
    struct Case {
        int width;
        int height;
        float size;
    };
    const Case cases[] = {{480, 800, 23.0f}, {960, 1600, 46.0f}, {1080, 1920, 51.75f}, {1920, 1080, 23.0f * 1.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TearDown();
        SetUp();
        mSurface.reset();
        mPlatform.textRequests.clear();
        surface().init(mFilesDir, "en");
        surface().surfaceCreated();
        surface().surfaceChanged(c.width, c.height);
        drawFor(0.2);
        ASSERT_FALSE(mPlatform.textRequests.empty());
        bool version = false;
        for (const auto& request : mPlatform.textRequests) {
            EXPECT_FLOAT_EQ(request.size, c.size) << request.text;
            version = version || request.text.rfind("v", 0) == 0;
        }
        EXPECT_TRUE(version) << "the version label was drawn";
    }
    // The last surface (1920 x 1080) becomes 480 x 800: the labels are laid out and drawn again
    // at the new size.
    mPlatform.textRequests.clear();
    surface().surfaceChanged(480, 800);
    drawFor(0.2);
    ASSERT_FALSE(mPlatform.textRequests.empty());
    for (const auto& request : mPlatform.textRequests) EXPECT_FLOAT_EQ(request.size, 23.0f) << request.text;
}

TEST_F(HostServices, WithoutTheHostsTextEngineLabelsAreEmptyButLaidOut) {
    mPlatform.drawsText = false;
    HostTextRenderer text(mPlatform);
    EXPECT_TRUE(text.renderLine("DroidSans", 20, "Start").empty());
    EXPECT_EQ(text.measureWidth("DroidSans", 20, "Start"), 0.0f);
    EXPECT_EQ(text.lineHeight("DroidSans", 20), 20.0f);
}

TEST_F(HostServices, KeptLinesAreBounded) {
    HostTextRenderer text(mPlatform);
    for (size_t i = 0; i < HostTextRenderer::MAX_KEPT_LINES * 3; ++i) text.measureWidth("DroidSans", 10, std::to_string(i));
    mPlatform.texts.clear();
    text.measureWidth("DroidSans", 10, std::to_string(HostTextRenderer::MAX_KEPT_LINES * 3 - 1));
    EXPECT_TRUE(mPlatform.texts.empty()) << "the line used last is still kept";
    text.measureWidth("DroidSans", 10, "0");
    EXPECT_EQ(mPlatform.texts.size(), 1u) << "the line used first was forgotten";
}

TEST_F(HostServices, SoundsGoToTheHostByTheirAssetPath) {
    auto files = std::make_unique<HostFileSystem>(mPlatform, mFilesDir);
    files->addSearchPath("res");
    engine::FileSystem::install(std::move(files));
    HostAudioEngine audio(mPlatform);
    audio.preloadEffect("click.wav");
    EXPECT_EQ(audio.playEffect("clear.mp3", false, 1.0f, 3.0f, 2.0f), 7);
    EXPECT_EQ(audio.playEffect("missing.mp3", false, 1.0f, 0.0f, 1.0f), -1);
    audio.stopEffect(7);
    audio.stopEffect(-1);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_EQ(mPlatform.calls, (std::vector<std::string>{"preloadEffect res/click.wav", "playEffect res/clear.mp3",
                                                         "stopEffect 7", "pauseMusic", "resumeMusic"}));
}
