#include "app/SceneNames.h"
#include "ui/SeasonSelectionLayer.h"

#include "app/MyGame.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SceneRunner.h"
#include "engine/Sprite.h"
#include "ui/LevelSelectionLayer.h"
#include "util/Utils.h"

namespace {

constexpr int kZBackground = 0;
constexpr int kZSeasonMenu = 2;
constexpr int kZNumberLabel = 3;
constexpr int kZTitle = 4;
constexpr int kZBackMenu = 4;
constexpr float kTitleFontSize = 40.0f;
constexpr float kNumberFontSize = 60.0f;
// The number labels sit on a grid of their own, a little apart from the buttons' row layout.
constexpr float kNumberLeftX = 85.0f;
constexpr float kNumberStepX = 155.0f;
constexpr float kNumberStepY = 156.0f;
const engine::Color3B kWhite{255, 255, 255};

}  // namespace

std::shared_ptr<engine::Scene> SeasonSelectionLayer::scene(int season) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<SeasonSelectionLayer>();
    if (layer->initPage(season)) scene->addChild(layer);
    return scene;
}

float SeasonSelectionLayer::rowCenterY(int row) {
    // Each row lies one button plus one gap below the one above: 550, 394, 238.
    return kTopRowY - static_cast<float>(row) * (kButtonSize + kButtonGap);
}

bool SeasonSelectionLayer::initPage(int season) {
    mSeason = season;
    const bool built = buildPage();
    // The banner shows whether or not the page could be built.
    MyGame::showAdBanner();
    return built;
}

bool SeasonSelectionLayer::buildPage() {
    auto background = engine::Sprite::create(MyGame::getSprFileName("main_bg"));
    if (!background) return false;
    background->setPosition(MyGame::getCenterPt());
    addChild(background, kZBackground);

    auto title = engine::Label::create(MyGame::getResString("season", ""), MyGame::getFontName(), kTitleFontSize);
    if (!title) return false;
    title->setColor(kWhite);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(240.0f, 690.0f);
    addChild(title, kZTitle);

    for (int row = 0; row < kSeasonCnt / kSeasonsPerRow; ++row) {
        auto menu = engine::Menu::create();
        for (int column = 0; column < kSeasonsPerRow; ++column) {
            const int season = row * kSeasonsPerRow + column + 1;
            auto button = MyGame::makeMenuItem(this, "season_btn", &SeasonSelectionLayer::onMenu_season, season);
            if (!button) continue;
            button->setEnabled(season <= kPlayableSeasonCnt);
            menu->addItem(button);
        }
        menu->layOutInRow(kButtonGap);
        menu->setPosition(240.0f, rowCenterY(row));
        addChild(menu, kZSeasonMenu);
    }

    // A label that cannot be made ends its row; the next row goes on with the number that failed.
    int number = 1;
    for (int row = 0; row < kSeasonCnt / kSeasonsPerRow; ++row) {
        for (int column = 0; column < kSeasonsPerRow; ++column) {
            const std::string text = number > kPlayableSeasonCnt ? "?" : Utils::string_format("%d", number);
            auto label = engine::Label::create(text, MyGame::getFontName(), kNumberFontSize);
            if (!label) break;
            label->setColor(kWhite);
            label->setPosition(kNumberLeftX + kNumberStepX * static_cast<float>(column),
                               kTopRowY - kNumberStepY * static_cast<float>(row));
            addChild(label, kZNumberLabel, kTagNumberLabel + column);
            ++number;
        }
    }

    auto back = engine::Menu::create();
    back->addItem(MyGame::makeMenuItem(this, "back_btn", &SeasonSelectionLayer::onMenu_back_btn, 0));
    back->setPosition(40.0f, 35.0f);
    addChild(back, kZBackMenu);
    return true;
}

void SeasonSelectionLayer::onMenu_season(engine::MenuItem* sender) {
    MyGame::playEffectForMenu();
    const int season = sender->getTag();
    // A season beyond the player's progress has nothing open: its first page.
    const int page = season > MyGame::getSeasonCleared() + 1 ? 1 : MyGame::getLastClearedPage(season);
    engine::SceneRunner::current().replaceSceneWithFade(LevelSelectionLayer::scene(season, page), kFade);
    MyGame::pushScene(SceneNames::SEASON_SELECTION, season, 0);
}

void SeasonSelectionLayer::onMenu_back_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}
