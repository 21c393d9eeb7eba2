// The real desktop backends without a window: fontconfig and SDL2_ttf, and SDL2_mixer on SDL's
// dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "EngineFixture.h"
#include "engine/sdl/FontResolver.h"
#include "engine/sdl/MixerAudioEngine.h"
#include "engine/sdl/TtfTextRenderer.h"

using namespace engine;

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
        const auto face = FontResolver::forLanguage(language);
        ASSERT_FALSE(face.path.empty()) << language;
        EXPECT_EQ(FontResolver::fallbacks(language).front(), face) << language;
        EXPECT_EQ(FontResolver::uncovered(sample, {face}), U"") << language;
    }
    EXPECT_TRUE(FontResolver::forLanguage("qq").path.empty());
    EXPECT_TRUE(FontResolver::forLanguage("ko:lang=ja").path.empty());
    // A Latin face lacks Hangul; line breaks count as covered, each missing character once.
    EXPECT_EQ(FontResolver::uncovered(U"A\n한A한", {FontResolver::resolve("DejaVu Sans")}), U"한");
    EXPECT_EQ(FontResolver::uncovered(U"A", {}), U"A");
}

TEST(TtfTextRenderer, GlyphsMissingFromTheFontComeFromTheFallback) {
    TtfTextRenderer text;
    EXPECT_GT(text.measureWidth("DroidSans", 20, "Hello"), 20.0f);
    EXPECT_GT(text.lineHeight("DroidSans", 20), 15.0f);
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
    setenv("SDL_AUDIODRIVER", "dummy", 1);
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
        u32(36 + dataBytes);
        std::fwrite("WAVEfmt ", 1, 8, f);
        u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
        std::fwrite("data", 1, 4, f);
        u32(dataBytes);
        for (uint32_t i = 0; i < samples; ++i) u16(0);
        std::fclose(f);
    }
    FileSystem::install(std::make_unique<DiskFileSystem>(dir, dir));
    {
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
    testing::internal::CaptureStderr();
    {
        MixerAudioEngine audio;
        EXPECT_FALSE(audio.isOpen());
        EXPECT_FALSE(audio.openError().empty());
        EXPECT_EQ(audio.playEffect("click.wav", false, 1.0f, 0.0f, 1.0f), -1);
    }
    SDL_Quit();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    unsetenv("ALSA_CONFIG_PATH");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
