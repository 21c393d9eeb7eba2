#include "app/SceneNames.h"
#include "ui/SeasonSelectionLayer.h"

#include "app/MyGame.h"
#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/SceneRunner.h"
#include "engine/Sprite.h"
#include "ui/DailySelectionLayer.h"
#include "ui/LevelSelectionLayer.h"
#include "engine/Utils.h"

namespace {

constexpr int Z_BACKGROUND = 0;
constexpr int Z_SEASON_MENU = 2;
constexpr int Z_NUMBER_LABEL = 3;
constexpr int Z_TITLE = 4;
constexpr int Z_BACK_MENU = 4;
constexpr float TITLE_FONT_SIZE = 40.0f;
constexpr float NUMBER_FONT_SIZE = 60.0f;
// "Today" (or its translation) is longer than a number and has to fit the same button.
constexpr float DAILY_FONT_SIZE = 30.0f;
// The number labels sit on a grid of their own, a little apart from the buttons' row layout.
constexpr float NUMBER_LEFT_X = 85.0f;
constexpr float NUMBER_STEP_X = 155.0f;
constexpr float NUMBER_STEP_Y = 156.0f;
const engine::Color3B WHITE{255, 255, 255};
const engine::Color3B LOCKED_GREY{140, 140, 150};

}  // namespace

std::shared_ptr<engine::Scene> SeasonSelectionLayer::scene(int season) {
    auto scene = engine::Scene::create();
    auto layer = std::make_shared<SeasonSelectionLayer>();
    if (layer->initPage(season)) scene->addChild(layer);
    return scene;
}

float SeasonSelectionLayer::rowCenterY(int row) {
    // Each row lies one button plus one gap below the one above: 550, 394, 238.
    return TOP_ROW_Y - static_cast<float>(row) * (BUTTON_SIZE + BUTTON_GAP);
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
    addChild(background, Z_BACKGROUND);

    auto title = engine::Label::create(MyGame::getResString("season", ""), MyGame::getFontName(), TITLE_FONT_SIZE);
    if (!title) return false;
    title->setColor(WHITE);
    title->setAnchorPoint({0.5f, 1.0f});
    title->setPosition(240.0f, 690.0f);
    addChild(title, Z_TITLE);

    for (int row = 0; row < SEASON_CNT / SEASONS_PER_ROW; ++row) {
        auto menu = engine::Menu::create();
        for (int column = 0; column < SEASONS_PER_ROW; ++column) {
            const int season = row * SEASONS_PER_ROW + column + 1;
            if (season == DAILY_BUTTON) {
                // Today's levels are open to everybody: they use only the kinds the player has met.
                auto daily = MyGame::makeMenuItem(this, "season_btn", &SeasonSelectionLayer::onMenu_daily, season);
                if (daily) menu->addItem(daily);
                continue;
            }
            auto button = MyGame::makeMenuItem(this, "season_btn", &SeasonSelectionLayer::onMenu_season, season);
            if (!button) continue;
            // A season is open once the one before it is cleared; a later one shows closed, as
            // everything in it is locked.
            button->setEnabled(season <= PLAYABLE_SEASON_CNT && season <= MyGame::getSeasonCleared() + 1);
            menu->addItem(button);
        }
        menu->layOutInRow(BUTTON_GAP);
        menu->setPosition(240.0f, rowCenterY(row));
        addChild(menu, Z_SEASON_MENU);
    }

    // A label that cannot be made ends its row; the next row goes on with the number that failed.
    int number = 1;
    for (int row = 0; row < SEASON_CNT / SEASONS_PER_ROW; ++row) {
        for (int column = 0; column < SEASONS_PER_ROW; ++column) {
            const bool daily = number == DAILY_BUTTON;
            const std::string text = daily                           ? MyGame::getResString("daily", "Today")
                                     : number > PLAYABLE_SEASON_CNT ? "?"
                                                                    : Utils::string_format("%d", number);
            auto label = engine::Label::create(text, MyGame::getFontName(), daily ? DAILY_FONT_SIZE : NUMBER_FONT_SIZE);
            if (!label) break;
            label->setColor(daily || number <= MyGame::getSeasonCleared() + 1 ? WHITE : LOCKED_GREY);
            label->setPosition(NUMBER_LEFT_X + NUMBER_STEP_X * static_cast<float>(column),
                               TOP_ROW_Y - NUMBER_STEP_Y * static_cast<float>(row));
            addChild(label, Z_NUMBER_LABEL, TAG_NUMBER_LABEL + column);
            ++number;
        }
    }

    auto back = engine::Menu::create();
    back->addItem(MyGame::makeMenuItem(this, "back_btn", &SeasonSelectionLayer::onMenu_back_btn, 0));
    back->setPosition(40.0f, 35.0f);
    addChild(back, Z_BACK_MENU);
    return true;
}

void SeasonSelectionLayer::onMenu_season(engine::MenuItem* sender) {
    MyGame::playEffectForMenu();
    const int season = sender->getTag();
    // A season beyond the player's progress has nothing open: its first page.
    const int page = season > MyGame::getSeasonCleared() + 1 ? 1 : MyGame::getLastClearedPage(season);
    engine::SceneRunner::current().replaceSceneWithFade(LevelSelectionLayer::scene(season, page), FADE);
    MyGame::pushScene(SceneNames::SEASON_SELECTION, season, 0);
}

void SeasonSelectionLayer::onMenu_daily(engine::MenuItem*) {
    MyGame::playEffectForMenu();
    engine::SceneRunner::current().replaceSceneWithFade(DailySelectionLayer::scene(), FADE);
    MyGame::pushScene(SceneNames::SEASON_SELECTION, mSeason, 0);
}

void SeasonSelectionLayer::onMenu_back_btn(engine::MenuItem*) {
    MyGame::playEffectForButton();
    MyGame::popScene(false);
}
