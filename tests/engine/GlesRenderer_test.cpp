// The GLES2 renderer on an offscreen EGL context (Mesa's software rasteriser in these runs): what
// it draws, read back pixel by pixel, how it batches, and how it survives a lost context.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/RenderPass.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "engine/View.h"
#include "engine/egl/EglOffscreenContext.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/GlesTexture.h"
#include "engine/sdl/TtfTextRenderer.h"
#include "EngineFixture.h"

using namespace engine;

namespace {

using Rgb = std::array<int, 3>;

Rgb rgbAt(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

bool near(const Rgb& a, const Rgb& b, int tolerance = 1) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

std::string show(const Rgb& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

Image filled(int w, int h, Color4B color) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
        }
    }
    return image;
}

// A renderer on an offscreen context whose frame is as large as the design space, so that a
// design unit is a pixel (y up in design units, down in the pixels read back).
class GlesRendererTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        context = EglOffscreenContext::create(WIDTH, HEIGHT, error);
        ASSERT_TRUE(context) << error;
        auto created = std::make_unique<GlesRenderer>(Size{WIDTH, HEIGHT});
        renderer = created.get();
        Renderer::install(std::move(created));
    }
    void TearDown() override {
        SceneRunner::current().reset();
        Node::drainReleaseQueue();
        Renderer::install(nullptr);
        TextRenderer::install(nullptr);
        context.reset();
        EngineFixture::TearDown();
    }
    // Design point to the pixel read back.
    Rgb at(const Image& image, float x, float y) const {
        return rgbAt(image, static_cast<int>(x), HEIGHT - 1 - static_cast<int>(y));
    }
    void quad(float x0, float y0, float x1, float y1, const Color4F& color) {
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        renderer->drawSolidPolygon(corners, 4, color);
    }
    void sprite(const Texture& texture, float x0, float y0, float x1, float y1, const TextureRegion& region = {},
                const Color4B& tint = {255, 255, 255, 255}) {
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        renderer->drawTexturedQuad(texture, corners, region, tint);
    }

    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;
    std::unique_ptr<EglOffscreenContext> context;
    GlesRenderer* renderer = nullptr;
};

class PolygonLayer : public Layer {
public:
    void draw(RenderPass& pass, const Mat4& transform) override {
        pass.addCustomCommand(transform, [](const Mat4& t) {
            Renderer& r = Renderer::current();
            r.pushMatrix();
            r.loadMatrix(t);
            r.setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
            const Vec2 quad[4] = {{0, 0}, {80, 0}, {80, 160}, {0, 160}};
            r.drawSolidPolygon(quad, 4, {0, 0, 1, 1});
            r.popMatrix();
        });
    }
};

}  // namespace

TEST_F(GlesRendererTest, ExactFitStretchesTheSceneOverTheFrameAndReadsItBackTopRowFirst) {
    // 120 x 100 pixels for 480 x 800 design units: 4 and 8 units a pixel.
    std::string error;
    ASSERT_TRUE(context->resize(120, 100, error)) << error;
    renderer->setOutputSize(120, 100);
    renderer->setDesignSize({480, 800});
    TextRenderer::install(std::make_unique<TtfTextRenderer>());
    writePicture("green.png", 40, 40, {0, 255, 0, 255});
    auto scene = Scene::create();
    auto layer = std::make_shared<PolygonLayer>();
    layer->addChild(ColorLayer::create({255, 0, 0, 255}), -1);
    auto green = Sprite::create("green.png");
    ASSERT_TRUE(green);
    green->setPosition(240, 400);
    layer->addChild(green, 1);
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
    EXPECT_EQ(rgbAt(image, 100, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgbAt(image, 60, 50), (Rgb{0, 255, 0}));   // design (240, 400)
    EXPECT_EQ(rgbAt(image, 10, 90), (Rgb{0, 0, 255}));   // design (40, 80): the polygon
    EXPECT_EQ(rgbAt(image, 60, 45)[1], 0);              // 40 units above the sprite, 20 high
    // The label (about design 250..470 x 650..750) has light pixels on the red background.
    int light = 0;
    for (int y = 3; y < 20; ++y) {
        for (int x = 65; x < 115; ++x) light += rgbAt(image, x, y)[1] > 128 ? 1 : 0;
    }
    EXPECT_GT(light, 10);
}

TEST_F(GlesRendererTest, PolygonsBlendAsTheirBlendFunctionSays) {
    struct Case {
        const char* what;
        BlendFunc blend;
        Color4F color;
        float opacityFactor;
        Rgb expected;  // over a background of (0, 0, 255)
    };
    const Case cases[] = {
        {"usual alpha blending", ALPHA_BLEND, {1, 0, 0, 0.5f}, 1.0f, {128, 0, 128}},
        {"alpha blending while fading", ALPHA_BLEND, {1, 0, 0, 1}, 0.25f, {64, 0, 191}},
        {"premultiplied colour", {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}, {0.5f, 0, 0, 0.5f}, 1.0f, {128, 0, 128}},
        // With a source factor of one the factor scales the colour as well as alpha.
        {"premultiplied while fading", {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}, {1, 1, 0, 1}, 0.5f, {128, 128, 128}},
        {"additive", {BlendFactor::One, BlendFactor::One}, {1, 0, 0, 1}, 1.0f, {255, 0, 255}},
        {"replacing", {BlendFactor::One, BlendFactor::Zero}, {0, 1, 0, 0.2f}, 1.0f, {0, 255, 0}},
        {"by destination alpha", {BlendFactor::DstAlpha, BlendFactor::Zero}, {0, 1, 0, 1}, 1.0f, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        renderer->beginFrame({0, 0, 255, 255});
        renderer->setOpacityFactor(c.opacityFactor);
        renderer->setBlendFunc(c.blend);
        quad(8, 8, 56, 40, c.color);
        renderer->setOpacityFactor(1.0f);
        renderer->endFrame();
        const Image image = renderer->readPixels();
        EXPECT_TRUE(near(at(image, 32, 24), c.expected)) << c.what << ": " << show(at(image, 32, 24));
        EXPECT_EQ(at(image, 4, 4), (Rgb{0, 0, 255})) << c.what << ": outside the polygon";
    }
}

TEST_F(GlesRendererTest, TexturedQuadsAreTintedFadedAndDrawnTheRightWayUp) {
    // Top half red, bottom half green.
    Image picture = filled(4, 4, {255, 0, 0, 255});
    for (int y = 2; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) picture.pixel(x, y)[1] = 255, picture.pixel(x, y)[0] = 0;
    }
    auto texture = renderer->createTexture(picture, "halves");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 4);
    // Left half transparent, right half white at half alpha.
    Image glass = filled(4, 4, {255, 255, 255, 128});
    for (int y = 0; y < 4; ++y) glass.pixel(0, y)[3] = glass.pixel(1, y)[3] = 0;
    auto seeThrough = renderer->createTexture(glass, "glass");

    renderer->beginFrame({0, 0, 255, 255});
    sprite(*texture, 0, 0, 32, 32);
    // Only the red half: tinted half grey; then at half opacity, which blends even an opaque picture.
    sprite(*texture, 32, 0, 64, 16, {0.0f, 0.0f, 1.0f, 0.5f}, {128, 128, 128, 255});
    renderer->setOpacityFactor(0.5f);
    sprite(*texture, 32, 32, 64, 48, {0.0f, 0.0f, 1.0f, 0.5f});
    renderer->setOpacityFactor(1.0f);
    sprite(*seeThrough, 0, 32, 32, 48);
    renderer->endFrame();
    const Image image = renderer->readPixels();
    EXPECT_EQ(at(image, 16, 28), (Rgb{255, 0, 0})) << "the top row is at the top";
    EXPECT_EQ(at(image, 16, 4), (Rgb{0, 255, 0}));
    EXPECT_TRUE(near(at(image, 48, 8), {128, 0, 0})) << show(at(image, 48, 8));
    EXPECT_TRUE(near(at(image, 48, 40), {128, 0, 128})) << show(at(image, 48, 40));
    EXPECT_EQ(at(image, 48, 24), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(image, 4, 40), (Rgb{0, 0, 255}));
    EXPECT_TRUE(near(at(image, 28, 40), {128, 128, 255})) << show(at(image, 28, 40));
}

TEST_F(GlesRendererTest, TheModelViewStackTransformsEveryVertex) {
    renderer->beginFrame({0, 0, 0, 255});
    renderer->pushMatrix();
    // Rotated a quarter turn about (32, 24): a wide bar becomes a tall one.
    renderer->loadMatrix(Mat4::translation(32, 24) * Mat4::rotationClockwise(90) * Mat4::translation(-32, -24));
    renderer->setBlendFunc(ALPHA_BLEND);
    quad(12, 20, 52, 28, {1, 1, 1, 1});
    renderer->pushMatrix();
    renderer->loadMatrix(Mat4::scaling(0.5f, 0.5f));
    quad(0, 0, 16, 16, {1, 0, 0, 1});  // 8 x 8 at the origin
    renderer->popMatrix();
    renderer->popMatrix();
    quad(56, 40, 64, 48, {0, 1, 0, 1});  // the stack is back at the identity
    renderer->endFrame();
    const Image image = renderer->readPixels();
    EXPECT_EQ(at(image, 32, 40), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(image, 32, 8), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(image, 14, 24), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(image, 4, 4), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(image, 10, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(image, 60, 44), (Rgb{0, 255, 0}));
}

TEST_F(GlesRendererTest, NineSliceSpritesKeepTheirBordersWhenStretched) {
    // A 12 x 12 picture: a red border 4 pixels wide around a white centre.
    Image picture = filled(12, 12, {255, 0, 0, 255});
    for (int y = 4; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) picture.pixel(x, y)[1] = 255, picture.pixel(x, y)[2] = 255;
    }
    ASSERT_TRUE(PictureDecoder::writePng(picture, mDir + "/frame.png"));
    auto scene = Scene::create();
    auto frame = NineSliceSprite::create("frame.png");
    ASSERT_TRUE(frame);
    frame->setBorders(4, 4, 4, 4);
    frame->setContentSize({60, 40});
    frame->setPosition(32, 24);
    scene->addChild(frame);
    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();
    const Image image = renderer->readPixels();
    EXPECT_EQ(at(image, 32, 24), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(image, 20, 24), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(image, 3.5f, 24), (Rgb{255, 0, 0}));  // the left border stays 4 wide
    EXPECT_EQ(at(image, 32, 43), (Rgb{255, 0, 0}));
}

TEST_F(GlesRendererTest, AFrameOfManySpritesAndPolygonsTakesFewDrawCalls) {
    auto dot = renderer->createTexture(filled(8, 8, {255, 255, 255, 255}), "dot");
    auto other = renderer->createTexture(filled(8, 8, {255, 0, 0, 255}), "other");
    renderer->beginFrame({0, 0, 0, 255});
    renderer->setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
    for (int i = 0; i < 60; ++i) quad(i % 8 * 8.0f, i / 8 * 6.0f, i % 8 * 8.0f + 6, i / 8 * 6.0f + 4, {0.5f, 0.5f, 0.5f, 1});
    for (int i = 0; i < 40; ++i) sprite(*dot, i % 8 * 8.0f, 0, i % 8 * 8.0f + 4, 4, {}, {46, 215, 210, 255});
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2);

    // Pictures on one atlas page are one call whatever their order; a picture larger than a page
    // has a texture of its own, and a change of texture is a new call each time.
    auto wide = renderer->createTexture(filled(GlesRenderer::ATLAS_PAGE_SIZE + 1, 2, {0, 0, 255, 255}), "wide");
    renderer->beginFrame({0, 0, 0, 255});
    for (int i = 0; i < 6; ++i) sprite(i % 2 == 0 ? *dot : *other, 0, 0, 8, 8);
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    EXPECT_EQ(at(renderer->readPixels(), 4, 4), (Rgb{255, 0, 0}));
    renderer->beginFrame({0, 0, 0, 255});
    for (int i = 0; i < 6; ++i) sprite(i % 2 == 0 ? *dot : *wide, 0, 0, 8, 8);
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 6);
    EXPECT_EQ(at(renderer->readPixels(), 4, 4), (Rgb{0, 0, 255}));
    EXPECT_EQ(renderer->atlasPageCount(), 1);
}

TEST_F(GlesRendererTest, APictureOnAnAtlasPageShowsNothingOfItsNeighbours) {
    // Three pictures side by side on one page; the middle one, stretched and drawn in part, must
    // show only its own colours at its edges, as it would from a texture of its own.
    auto left = renderer->createTexture(filled(6, 6, {255, 255, 255, 255}), "left");
    Image halves = filled(4, 4, {255, 0, 0, 255});
    for (int x = 2; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) halves.pixel(x, y)[0] = 0, halves.pixel(x, y)[1] = 255;
    }
    auto middle = renderer->createTexture(halves, "halves");
    auto right = renderer->createTexture(filled(6, 6, {255, 255, 255, 255}), "right");
    renderer->beginFrame({0, 0, 0, 255});
    sprite(*middle, 0, 0, 64, 24);
    sprite(*middle, 0, 24, 32, 48, {0.0f, 0.0f, 0.5f, 1.0f});  // the red half only
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    const Image image = renderer->readPixels();
    for (int y : {0, 12, 23}) {
        EXPECT_EQ(at(image, 0, y), (Rgb{255, 0, 0})) << "left edge, row " << y;
        EXPECT_EQ(at(image, 63, y), (Rgb{0, 255, 0})) << "right edge, row " << y;
    }
    EXPECT_EQ(at(image, 0, 47), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(image, 8, 36), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(image, 40, 30), (Rgb{0, 0, 0}));
}

TEST_F(GlesRendererTest, ATextureDroppedAfterItsDrawWasQueuedStillDraws) {
    auto texture = renderer->createTexture(filled(4, 4, {0, 255, 0, 255}), "label");
    renderer->beginFrame({0, 0, 0, 255});
    sprite(*texture, 0, 0, 64, 48);
    texture.reset();  // as a label does when its text changes during the frame
    renderer->endFrame();
    EXPECT_EQ(at(renderer->readPixels(), 32, 24), (Rgb{0, 255, 0}));
}

TEST_F(GlesRendererTest, AfterALostContextEveryObjectIsMadeAgainFromWhatTheRendererKept) {
    auto texture = renderer->createTexture(filled(4, 4, {0, 255, 0, 255}), "green");
    auto drawFrame = [&] {
        renderer->beginFrame({0, 0, 0, 255});
        renderer->setBlendFunc(ALPHA_BLEND);
        quad(0, 0, 32, 48, {0, 0, 1, 1});
        sprite(*texture, 32, 0, 64, 48);
        renderer->endFrame();
        return renderer->readPixels();
    };
    const Image before = drawFrame();
    EXPECT_EQ(at(before, 16, 24), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(before, 48, 24), (Rgb{0, 255, 0}));

    std::string error;
    ASSERT_TRUE(context->replaceContext(error)) << error;
    renderer->recreateGlObjects();
    const Image after = drawFrame();
    EXPECT_EQ(after.rgba, before.rgba);
    // A texture made in the new context and one dropped there draw and go as usual.
    auto red = renderer->createTexture(filled(2, 2, {255, 0, 0, 255}), "red");
    renderer->beginFrame({0, 0, 0, 255});
    sprite(*red, 0, 0, 64, 48);
    renderer->endFrame();
    EXPECT_EQ(at(renderer->readPixels(), 32, 24), (Rgb{255, 0, 0}));
    texture.reset();
    red.reset();
    renderer->beginFrame({0, 0, 0, 255});
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 0);
}

TEST_F(GlesRendererTest, AfterALostContextPicturesAreReadAgainFromTheirFiles) {
    writePicture("cyan.png", 6, 6, {0, 255, 255, 255});
    auto picture = renderer->loadPicture("cyan.png");
    auto kept = renderer->createTexture(filled(4, 4, {255, 0, 255, 255}), "text");
    ASSERT_TRUE(picture && kept);
    renderer->beginFrame({0, 0, 0, 255});
    sprite(*picture, 0, 0, 32, 48);
    sprite(*kept, 32, 0, 64, 48);
    renderer->endFrame();
    // Once drawn, the picture's pixels are in the GL texture only; a texture without a file keeps
    // its own.
    EXPECT_FALSE(dynamic_cast<const GlesTexture&>(*picture).keepsPixels());
    EXPECT_TRUE(dynamic_cast<const GlesTexture&>(*kept).keepsPixels());
    std::string error;
    ASSERT_TRUE(context->replaceContext(error)) << error;
    renderer->recreateGlObjects();
    renderer->beginFrame({0, 0, 0, 255});
    sprite(*picture, 0, 0, 32, 48);
    sprite(*kept, 32, 0, 64, 48);
    renderer->endFrame();
    const Image image = renderer->readPixels();
    EXPECT_EQ(at(image, 16, 24), (Rgb{0, 255, 255}));
    EXPECT_EQ(at(image, 48, 24), (Rgb{255, 0, 255}));
}

TEST_F(GlesRendererTest, TexturesOfAnotherRendererAreNotDrawn) {
    RecordingRenderer recording;
    auto foreign = recording.createTexture(filled(4, 4, {255, 0, 0, 255}), "foreign");
    ASSERT_TRUE(foreign);
    renderer->beginFrame({0, 0, 0, 255});
    sprite(*foreign, 0, 0, 64, 48);
    renderer->endFrame();
    EXPECT_EQ(renderer->drawCallsLastFrame(), 0);
    EXPECT_EQ(at(renderer->readPixels(), 32, 24), (Rgb{0, 0, 0}));
    EXPECT_EQ(renderer->createTexture(Image{}, "empty"), nullptr);
}
