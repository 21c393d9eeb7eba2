/*
 * Builds the main menu and sends each button to a game mode, a setting or a service of the host.
 * scene() creates the layer and buildLayer() fills it once, reading the current settings to place
 * the switches. The mode buttons set the game mode, build the first scene and hand it to
 * startMode(), in that order, because scenes read the mode while they are being built. The
 * switches flip the value kept by MyGame and save it at once, so the layer holds no settings of
 * its own.
 */
#include "app/SceneNames.h"
#include "ui/MainMenuLayer.h"

#include "app/MyGame.h"
#include "engine/AudioEngine.h"
#include "engine/Call.h"
#include "engine/Delay.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SceneRunner.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/ToggleItem.h"
#include "play/PlayLayer.h"
#include "app/FSAlertLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "ui/SeasonSelectionLayer.h"
#include "engine/Utils.h"

namespace {

// The handlers in this menu ignore their sender, so the items need no tags to tell them apart.
constexpr int NO_TAG = 0;
// Six buttons of 60 units in the bottom row of the 480-unit-wide menu.
constexpr float OPTIONS_SPACING = 14.0f;
constexpr float SHAPES_TOAST_TIME = 2.0f;

// A two-state switch: state 0 shows `offName`, state 1 `onName`; the toggle calls the handler.
std::shared_ptr<engine::ToggleItem> makeSwitch(MainMenuLayer* layer, const std::string& offName,
                                               const std::string& onName, bool on,
                                               void (MainMenuLayer::*handler)(engine::MenuItem*)) {
    // Both pictures get an empty handler, so a press is reported once, by the toggle around them.
    auto off = MyGame::makeMenuItem(offName, {}, NO_TAG);
    auto onItem = MyGame::makeMenuItem(onName, {}, NO_TAG);
    if (!off || !onItem) return nullptr;
    // The order of the items gives the states their index, so off must come first. The lambda
    // keeps a plain pointer to the layer, so the switch must not outlive it; here it sits in the
    // layer's own menu.
    auto toggle = engine::ToggleItem::create(
        {off, onItem}, [layer, handler](engine::MenuItem* sender) { (layer->*handler)(sender); });
    if (toggle) toggle->setSelectedIndex(on ? 1 : 0);
    return toggle;
}

void addSprite(engine::Node& parent, const std::string& name, const engine::Vec2& position, int z) {
    auto sprite = engine::Sprite::create(MyGame::getSprFileName(name));
    if (!sprite) return;
    sprite->setPosition(position);
    parent.addChild(sprite, z);
}

}  // namespace

std::shared_ptr<engine::Scene> MainMenuLayer::scene() {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<MainMenuLayer>();
    if (layer->init()) scene->addChild(layer);
    return scene;
}

bool MainMenuLayer::init() {
    buildLayer();
    MyGame::showAdBanner();
    return true;
}

void MainMenuLayer::buildLayer() {
    // A missing picture leaves its node out; the rest of the menu still works.
    addSprite(*this, "main_bg", MyGame::getCenterPt(), 0);
    addSprite(*this, "main_title", engine::Vec2(240.0f, 615.0f), 1);

    auto version = engine::Label::create(Utils::string_format("v%s", MyGame::getVersionString().c_str()),
                                         MyGame::getFontName(), 23.0f);
    version->setColor(engine::Color3B{255, 255, 255});
    version->setPosition(240.0f, 480.0f);
    addChild(version, 4);

    // The modes form one column in the middle of the screen, in the order they are added.
    auto modes = engine::Menu::create();
    modes->addItem(MyGame::makeMenuItem(this, "start_normal", &MainMenuLayer::onMenu_start_normal, NO_TAG));
    modes->addItem(MyGame::makeMenuItem(this, "start_master", &MainMenuLayer::onMenu_start_master, NO_TAG));
    modes->addItem(MyGame::makeMenuItem(this, "start_custom", &MainMenuLayer::onMenu_start_custom, NO_TAG));
    modes->addItem(MyGame::makeMenuItem(this, "start_ranking", &MainMenuLayer::onMenu_start_ranking, NO_TAG));
    modes->layOutInColumn(2.0f);
    modes->setPosition(240.0f, 300.0f);
    addChild(modes, 2);

    auto options = engine::Menu::create();
    // Without a sound device nothing can be heard: the switch shows off and cannot be turned on
    // (the player's own setting is kept for a start with sound).
    const bool audible = engine::AudioEngine::current().hasOutput();
    auto speaker = makeSwitch(this, "speaker_off", "speaker_on", MyGame::isSpeakerOn() && audible,
                              &MainMenuLayer::onMenu_speaker);
    // makeSwitch() gives null when a picture is missing, hence the check before disabling.
    if (speaker && !audible) speaker->setEnabled(false);
    options->addItem(speaker);
    options->addItem(
        makeSwitch(this, "vibrator_off", "vibrator_on", MyGame::isVibratorOn(), &MainMenuLayer::onMenu_vibrator));
    options->addItem(makeSwitch(this, "shapes_off", "shapes_on", MyGame::isShapesOn(), &MainMenuLayer::onMenu_shapes));
    options->addItem(MyGame::makeMenuItem(this, "cloud_btn", &MainMenuLayer::onMenu_cloud_btn, NO_TAG));
    options->addItem(MyGame::makeMenuItem(this, "email_btn", &MainMenuLayer::onMenu_email_btn, NO_TAG));
    options->addItem(MyGame::makeMenuItem(this, "power", &MainMenuLayer::onMenu_power, NO_TAG));
    // Six buttons of 60 and five gaps of 14 take 430 units, which leaves 25 free on each side of
    // the 480-unit width.
    options->layOutInRow(OPTIONS_SPACING);
    // 9 % of the design height: 72.
    options->setPosition(240.0f, static_cast<float>(static_cast<double>(MyGame::getScreenSize().height) * 0.09));
    addChild(options, 2);
}

// The scene arrives ready built, so whatever it reads during construction, such as the game mode,
// must be set before the call. The menu has no season or level to return to, so it is recorded
// with zeros.
void MainMenuLayer::startMode(std::shared_ptr<engine::Scene> firstScene) {
    engine::SceneRunner::current().replaceSceneWithFade(std::move(firstScene), MODE_FADE);
    MyGame::pushScene(SceneNames::MAIN_MENU, 0, 0);
}

void MainMenuLayer::onMenu_start_normal(engine::MenuItem*) {
    MyGame::playEffectForMenu();
    MyGame::setGameMode(MODE_NORMAL);
    startMode(SeasonSelectionLayer::scene(1));
}

void MainMenuLayer::onMenu_start_master(engine::MenuItem*) {
    MyGame::playEffectForMenu();
    MyGame::setGameMode(MODE_MASTER);
    // A master run starts from zero points, at the first level and without a selection page; the
    // score is cleared before the play scene is built.
    MyGame::setScore(0);
    startMode(PlayLayer::scene(1, 1));
}

void MainMenuLayer::onMenu_start_custom(engine::MenuItem*) {
    MyGame::playEffectForMenu();
    // Must come before LevelSelectionLayer::scene(), which asks for the mode to count the custom
    // levels and add the "+" cell.
    MyGame::setGameMode(MODE_CUSTOM);
    startMode(LevelSelectionLayer::scene(1, 1));
}

// Sets no game mode and replaces no scene, so the menu stays as it is underneath.
void MainMenuLayer::onMenu_start_ranking(engine::MenuItem*) {
    MyGame::playEffectForMenu();
    MyGame::showRankingPage();
}

// Flips the stored setting instead of reading the switch. The two agree because the switch was
// built from that setting, and without sound output it is disabled.
void MainMenuLayer::onMenu_speaker(engine::MenuItem*) {
    MyGame::setSpeakerOn(!MyGame::isSpeakerOn());
    MyGame::saveSettings();
    // Switching the sound on is heard; switching it off is silent.
    if (MyGame::isSpeakerOn()) MyGame::playEffectForButton();
}

void MainMenuLayer::onMenu_vibrator(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::setVibratorOn(!MyGame::isVibratorOn());
    MyGame::saveSettings();
}

void MainMenuLayer::onMenu_shapes(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::setShapesOn(!MyGame::isShapesOn());
    MyGame::saveSettings();
    // The button is a picture: say in words what it changed.
    const bool on = MyGame::isShapesOn();
    FSAlertLayer::showToast(on ? MyGame::getResString("msg_shapes_on", "Bold shapes on: every kind of dot and line has a clear mark.")
                               : MyGame::getResString("msg_shapes_off", "Bold shapes off."),
                            this, SHAPES_TOAST_TIME, 20.0f, 0.3f);
}

void MainMenuLayer::onMenu_cloud_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::showCloudPage();
}

void MainMenuLayer::onMenu_email_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::sendFeedback();
}

void MainMenuLayer::onMenu_power(engine::MenuItem*) {
    MyGame::playEffectForButton();
    // The action runs on this layer, whose pointer the call captures. The exit dialog follows 0.2
    // seconds after the press.
    runAction(engine::Sequence::create({engine::Delay::create(EXIT_DELAY), engine::Call::create([this] { onGameExit(); })}));
}

// Only asks for the confirmation; nothing is closed or saved here.
void MainMenuLayer::onGameExit() { MyGame::showExitDlg(); }
