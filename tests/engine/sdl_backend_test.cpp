// The real backends without a window: SDL's offscreen video driver with the SDL renderer,
// fontconfig and SDL2_ttf, and SDL2_mixer on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/RenderPass.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "engine/View.h"
#include "engine/sdl/FontResolver.h"
#include "engine/sdl/MixerAudioEngine.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/TtfTextRenderer.h"

using namespace engine;

namespace {

// Fills a rectangle in the layer's own draw step, so a test can check that children with a
// negative z end up behind it and those with a positive z in front.
class PolygonLayer : public Layer {
public:
    void draw(RenderPass& pass, const Mat4& transform) override {
        // The callback captures nothing and takes the matrix as an argument, so it does not depend
        // on the layer when it runs.
        pass.addCustomCommand(transform, [](const Mat4& t) {
            Renderer& r = Renderer::current();
            // loadMatrix replaces the current matrix instead of multiplying it, so the push and
            // pop pair keeps this transform from leaking into later commands.
            r.pushMatrix();
            r.loadMatrix(t);
            // These factors expect colours already multiplied by their alpha. The polygon's alpha
            // is 1, so the background is weighted by 1 - 1 = 0 and the pixel becomes pure blue.
            r.setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
            // At 4 by 8 design units a pixel this covers 80 / 4 = 20 by 160 / 8 = 20 pixels in the
            // bottom left corner.
            const Vec2 quad[4] = {{0, 0}, {80, 0}, {80, 160}, {0, 160}};
            r.drawSolidPolygon(quad, 4, {0, 0, 1, 1});
            r.popMatrix();
        });
    }
};

// Sets up real video, renderer and text backends for each test and takes them down again.
class OffscreenTest : public EngineFixture {
protected:
    // A failed ASSERT leaves SetUp early and the test body is skipped, but TearDown still runs, so
    // it has to cope with a window or renderer that was never made.
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(SdlWindow::initVideo(true, error)) << error;
        window = SdlWindow::open("vorda", frame, true, ContextAttributes{}, error);
        ASSERT_TRUE(window) << error;
        auto created = window->createRenderer({480, 800}, error);
        ASSERT_TRUE(created) << error;
        // The plain pointer has to be taken before the move below, which hands the ownership to
        // install.
        renderer = created.get();
        Renderer::install(std::move(created));
        TextRenderer::install(std::make_unique<TtfTextRenderer>());
        SceneRunner::current().setView(std::make_unique<View>("vorda", frame));
        SceneRunner::current().getView()->setDesignResolutionSize(480, 800, ResolutionPolicy::ExactFit);
    }
    // Goes from users to providers: scenes and queued nodes first, then the renderers, then the
    // window, and SDL itself last, because SDL objects must not be destroyed after SDL_Quit.
    void TearDown() override {
        SceneRunner::current().reset();
        Node::drainReleaseQueue();
        Renderer::install(nullptr);
        TextRenderer::install(nullptr);
        window.reset();
        SDL_Quit();
        EngineFixture::TearDown();
    }
    // Image rows count from the top while design y counts from the bottom: pixel (10, 90) is x =
    // 10 * 4 = 40 and y = 800 - 90 * 8 = 80.
    static const uint8_t* at(const Image& image, int x, int y) { return image.pixel(x, y); }

    const Size frame{120, 100};  // 4 and 8 design units a pixel: exact fit distorts
    std::unique_ptr<SdlWindow> window;
    // Borrowed from the installed renderer; it must not be used once TearDown has installed null.
    SdlRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(OffscreenTest, DrawsTheSceneStretchedToTheFrameAndReadsItBack) {
    writePicture("green.png", 40, 40, {0, 255, 0, 255});
    auto scene = Scene::create();
    auto layer = std::make_shared<PolygonLayer>();
    // With z -1 the opaque red is drawn before the layer's own polygon; at a positive z it would
    // cover the blue.
    layer->addChild(ColorLayer::create({255, 0, 0, 255}), -1);
    auto sprite = Sprite::create("green.png");
    ASSERT_TRUE(sprite);
    // The 40 x 40 picture spans design 220..260 by 380..420, which is pixel columns 55 to 65 and
    // rows 47.5 to 52.5.
    sprite->setPosition(240, 400);
    layer->addChild(sprite, 1);
    auto label = Label::create("WWW", "DroidSans", 80);
    label->setColor({255, 255, 255});
    label->setPosition(360, 700);
    layer->addChild(label, 1);
    scene->addChild(layer);
    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();

    const Image image = renderer->readPixels();
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 100);
    // Design (400, 400) lies clear of the polygon, the sprite and the label.
    const uint8_t* background = at(image, 100, 50);
    EXPECT_EQ((std::vector<int>{background[0], background[1], background[2]}), (std::vector<int>{255, 0, 0}));
    const uint8_t* spritePixel = at(image, 60, 50);  // design (240, 400)
    EXPECT_EQ((std::vector<int>{spritePixel[0], spritePixel[1], spritePixel[2]}), (std::vector<int>{0, 255, 0}));
    const uint8_t* polygon = at(image, 10, 90);  // design (40, 80), under the sprite's z
    EXPECT_EQ((std::vector<int>{polygon[0], polygon[1], polygon[2]}), (std::vector<int>{0, 0, 255}));
    const uint8_t* besideSprite = at(image, 60, 45);  // 40 design units above: the sprite is 20 high
    EXPECT_EQ(besideSprite[1], 0);

    // The label (about design 250..470 x 650..750) has light pixels on the red background.
    int light = 0;
    for (int y = 3; y < 20; ++y) {
        for (int x = 65; x < 115; ++x) {
            // Green tells the white text from the red background, which has none; edge pixels
            // blended less than halfway to white are not counted.
            if (at(image, x, y)[1] > 128) ++light;
        }
    }
    EXPECT_GT(light, 10);
}

TEST(FontResolver, DroidSansResolvesToAnInstalledFontAndCjkHasAFallback) {
    const auto sans = FontResolver::resolve("DroidSans");
    ASSERT_FALSE(sans.path.empty());
    EXPECT_TRUE(std::filesystem::exists(sans.path)) << sans.path;
    const auto fallbacks = FontResolver::fallbacks("en");
    ASSERT_FALSE(fallbacks.empty());
    EXPECT_TRUE(std::filesystem::exists(fallbacks.front().path));
}

TEST(FontResolver, TheFaceOfALanguageCoversItsScriptAndAnUnknownLanguageHasNone) {
    // The install script brings faces for Korean and Japanese; the face of each comes first
    // among its fallbacks and has the language's letters.
    for (const auto& [language, sample] : {std::pair{"ko", U"시즌 선택"}, std::pair{"ja", U"シーズン選択"}}) {
        // The result is checked by the letters it covers and not by a font name, since the
        // installed fonts differ between machines.
        const auto face = FontResolver::forLanguage(language);
        ASSERT_FALSE(face.path.empty()) << language;
        EXPECT_EQ(FontResolver::fallbacks(language).front(), face) << language;
        EXPECT_EQ(FontResolver::uncovered(sample, {face}), U"") << language;
    }
    EXPECT_TRUE(FontResolver::forLanguage("qq").path.empty());
    // In a fontconfig pattern a colon starts a property, so this text must count as one unknown
    // language and not select a Korean or Japanese face.
    EXPECT_TRUE(FontResolver::forLanguage("ko:lang=ja").path.empty());
    // A Latin face lacks Hangul; line breaks count as covered, each missing character once.
    EXPECT_EQ(FontResolver::uncovered(U"A\n한A한", {FontResolver::resolve("DejaVu Sans")}), U"한");
    // With no faces to search, every character is reported as missing.
    EXPECT_EQ(FontResolver::uncovered(U"A", {}), U"A");
}

TEST(TtfTextRenderer, GlyphsMissingFromTheFontComeFromTheFallback) {
    TtfTextRenderer text;
    EXPECT_GT(text.measureWidth("DroidSans", 20, "Hello"), 20.0f);
    EXPECT_GT(text.lineHeight("DroidSans", 20), 15.0f);
    // Counts pixels with a nonzero alpha, so the result does not depend on the text colour.
    auto inked = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) count += image.pixel(x, y)[3] > 0 ? 1 : 0;
        }
        return count;
    };
    // Hangul and kana: drawn even when the font found for the name has no such glyphs.
    for (const char* text_ : {"레벨", "レベル"}) {
        const Image image = text.renderLine("DroidSans", 24, text_);
        ASSERT_FALSE(image.empty()) << text_;
        EXPECT_GT(inked(image), 40) << text_;
        EXPECT_GT(text.measureWidth("DroidSans", 24, text_), 24.0f) << text_;
    }
    EXPECT_TRUE(text.renderLine("DroidSans", 24, "").empty());
}

TEST(MixerAudioEngine, PlaysWavEffectsOnTheDummyDevice) {
    // SDL reads this variable when its audio starts, so it must be set before the engine is
    // constructed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp replaces the X characters in place, which needs a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/vorda-audio-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // A tenth of a second of silence: 16-bit mono at 8 kHz.
    {
        const uint32_t samples = 800, dataBytes = samples * 2;
        FILE* f = std::fopen((dir + "/click.wav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        std::fwrite("RIFF", 1, 4, f);
        // The RIFF size leaves out its own first 8 bytes: 36 + 1600 = 1636 for a file of 1644
        // bytes.
        u32(36 + dataBytes);
        std::fwrite("WAVEfmt ", 1, 8, f);
        // A 16-byte format block: PCM, one channel, 8000 samples a second, 8000 * 2 = 16000 bytes
        // a second, 2 bytes a frame, 16 bits a sample. The comma operator keeps the writes in this
        // order.
        u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
        std::fwrite("data", 1, 4, f);
        u32(dataBytes);
        for (uint32_t i = 0; i < samples; ++i) u16(0);
        // Closing flushes the buffered bytes, so the engine finds a complete file.
        std::fclose(f);
    }
    FileSystem::install(std::make_unique<DiskFileSystem>(dir, dir));
    {
        // The inner block destroys the engine before SDL_Quit shuts down the audio system under
        // it.
        MixerAudioEngine audio;
        ASSERT_TRUE(audio.isOpen());
        audio.preloadEffect("click.wav");
        const int id = audio.playEffect("click.wav", false, 1.0f, -0.5f, 0.5f);
        EXPECT_GE(id, 0);
        audio.stopEffect(id);
        EXPECT_EQ(audio.playEffect("missing.mp3", false, 1.0f, 0.0f, 1.0f), -1);
        audio.pauseBackgroundMusic();  // nothing playing: no effect, no failure
        audio.resumeBackgroundMusic();
    }
    SDL_Quit();
    FileSystem::install(nullptr);
    std::filesystem::remove_all(dir);
}

TEST(MixerAudioEngine, WithoutADeviceStaysSilentAndKeepsTheSoundLibrariesQuiet) {
    // ALSA without its configuration finds no device and complains at length on standard error.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
    // Capturing starts before the constructor, where the device is opened, and ends after
    // SDL_Quit, so messages from opening and closing both count.
    testing::internal::CaptureStderr();
    {
        MixerAudioEngine audio;
        EXPECT_FALSE(audio.isOpen());
        EXPECT_FALSE(audio.openError().empty());
        // Without a device the result is the same -1 as for a missing file.
        EXPECT_EQ(audio.playEffect("click.wav", false, 1.0f, 0.0f, 1.0f), -1);
    }
    SDL_Quit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // missing configuration and the ALSA driver.
    unsetenv("ALSA_CONFIG_PATH");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
