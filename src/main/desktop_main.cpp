// Entry point of the desktop program. Until the game's scenes are built on the engine layer, it
// shows a small test scene of the engine: a tap puts a dot that pulses, a drag draws a line with a
// custom drawing command, a toggle and a button in a menu, and labels in Latin, Korean and
// Japanese. It runs in a window, or headless with --headless --script FILE.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ColorLayer.h"
#include "engine/FileSystem.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/LaunchOptions.h"
#include "engine/Menu.h"
#include "engine/RenderPass.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/SceneRunner.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/ToggleItem.h"
#include "engine/Touch.h"
#include "engine/AudioEngine.h"
#include "engine/sdl/DesktopLauncher.h"
#include "engine/sdl/PictureDecoder.h"

namespace {

using namespace engine;

// Pictures of the demo, drawn here so that it needs no asset files: a round dot and two buttons.
bool writeDemoPictures(const std::string& dir) {
    auto disc = [](int size, Color4B color) {
        Image image(size, size);
        const float r = size / 2.0f;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                if (dx * dx + dy * dy <= r * r) {
                    uint8_t* p = image.pixel(x, y);
                    p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
                }
            }
        }
        return image;
    };
    auto box = [](int w, int h, Color4B color) {
        Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
                uint8_t* p = image.pixel(x, y);
                p[0] = border ? 255 : color.r, p[1] = border ? 255 : color.g, p[2] = border ? 255 : color.b;
                p[3] = 255;
            }
        }
        return image;
    };
    return PictureDecoder::writePng(disc(26, {255, 255, 255, 255}), dir + "/demo_dot.png") &&
           PictureDecoder::writePng(box(120, 50, {40, 120, 200, 255}), dir + "/demo_on.png") &&
           PictureDecoder::writePng(box(120, 50, {90, 90, 90, 255}), dir + "/demo_off.png") &&
           PictureDecoder::writePng(box(120, 50, {200, 80, 40, 255}), dir + "/demo_clear.png") &&
           PictureDecoder::writePng(box(120, 50, {120, 40, 20, 255}), dir + "/demo_pressed.png");
}

class DemoLayer : public Layer {
public:
    std::string className() const override { return "DemoLayer"; }

    bool init() {
        setTouchEnabled(true);
        addChild(ColorLayer::create({20, 24, 48, 255}), -1);
        auto title = Label::create("vorda engine", "DroidSans", 30);
        title->setPosition(240, 740);
        addChild(title, 1);
        auto hello = Label::create("안녕하세요 こんにちは", "DroidSans", 24);
        hello->setColor({255, 200, 0});
        hello->setPosition(240, 700);
        addChild(hello, 1);
        auto help = Label::create("Tap to put a dot, drag to draw a line. The switch tints new dots.",
                                  "DroidSans", 18, {400, 60}, TextHAlign::Center, TextVAlign::Center);
        help->setPosition(240, 640);
        addChild(help, 1);

        mToggle = ToggleItem::create({ImageMenuItem::create("demo_off.png", "demo_pressed.png", ""),
                                      ImageMenuItem::create("demo_on.png", "demo_pressed.png", "")});
        auto clear = ImageMenuItem::create("demo_clear.png", "demo_pressed.png", "", [this](MenuItem*) {
            for (Node* dot : mDots) dot->removeFromParent();
            mDots.clear();
            mLines.clear();
        });
        if (!mToggle || !clear) return false;
        auto menu = Menu::create({mToggle, clear});
        menu->setPosition(240, 60);
        menu->layOutInRow(20);
        addChild(menu, 2);
        return true;
    }

    bool onTouchBegan(const Touch& touch) override {
        mStroke = {touch.location, touch.location};
        mTracking = true;
        return true;
    }
    void onTouchMoved(const Touch& touch) override { mStroke.second = touch.location; }
    void onTouchEnded(const Touch& touch) override {
        mTracking = false;
        mStroke.second = touch.location;
        const Vec2 d = mStroke.second - mStroke.first;
        if (d.length() > 10.0f) {
            mLines.push_back(mStroke);
            return;
        }
        auto dot = Sprite::create("demo_dot.png");
        if (!dot) return;
        dot->setPosition(touch.location);
        dot->setColor(mToggle->getSelectedIndex() == 1 ? Color3B{46, 215, 210} : Color3B{255, 0, 0});
        dot->runAction(Sequence::create({ScaleTo::create(0.5f, 1.5f), ScaleTo::create(0.5f, 1.0f)}));
        mDots.push_back(dot.get());
        addChild(dot, 3);
    }

    void draw(RenderPass& pass, const Mat4& transform) override {
        pass.addCustomCommand(transform, [this](const Mat4& t) {
            Renderer& r = Renderer::current();
            r.pushMatrix();
            r.loadMatrix(t);
            r.setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
            for (const auto& line : mLines) drawLine(r, line.first, line.second, {0.75f, 0.75f, 0.75f, 1.0f});
            if (mTracking) drawLine(r, mStroke.first, mStroke.second, {0.4f, 0.4f, 1.0f, 0.5f});
            r.popMatrix();
        });
    }

private:
    static void drawLine(Renderer& r, Vec2 a, Vec2 b, Color4F color) {
        const Vec2 d = (b - a).normalized();
        const Vec2 o{-d.y * 2.0f, d.x * 2.0f};
        const Vec2 quad[4] = {a + o, b + o, b - o, a - o};
        r.drawSolidPolygon(quad, 4, color);
    }

    std::shared_ptr<ToggleItem> mToggle;
    std::vector<Node*> mDots;
    std::vector<std::pair<Vec2, Vec2>> mLines;
    std::pair<Vec2, Vec2> mStroke;
    bool mTracking = false;
};

class DemoApplication : public Application {
public:
    bool onLaunched() override {
        SceneRunner& runner = SceneRunner::current();
        if (runner.getView() == nullptr) runner.setView(std::make_unique<View>("vorda", Size{480, 800}));
        runner.setStatisticsShown(false);
        runner.setFrameInterval(1.0 / 30.0);
        runner.getView()->setDesignResolutionSize(480, 800, ResolutionPolicy::ExactFit);
        FileSystem& files = FileSystem::current();
        files.addSearchPath("res");
        const std::string pictures = files.getWritablePath();
        if (!writeDemoPictures(pictures)) return false;
        files.addSearchPath(pictures);
        auto scene = Scene::create();
        auto layer = std::make_shared<DemoLayer>();
        if (!layer->init()) return false;
        scene->addChild(layer);
        runner.runWithScene(scene);
        return true;
    }
    void onEnteredBackground() override {
        SceneRunner::current().stopFrameLoop();
        AudioEngine::current().pauseBackgroundMusic();
    }
    void onEnteringForeground() override {
        SceneRunner::current().startFrameLoop();
        AudioEngine::current().resumeBackgroundMusic();
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    std::string error;
    if (!engine::LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "vorda: %s\n%s", error.c_str(), engine::LaunchOptions::usage());
        return 2;
    }
    DemoApplication app;
    engine::DesktopLauncher launcher(app, options);
    return launcher.run();
}
