#pragma once

#include <memory>
#include <string>

#include "app/SceneNames.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace engine {
class MenuItem;
}

// The season selection of normal mode: nine buttons in a 3 x 3 grid. The top row (seasons 1 to 3)
// can be chosen, the first of the second row opens today's generated levels, and the rest are
// disabled placeholders marked "?". Choosing a
// season opens its level selection on the page the player most likely wants.
class SeasonSelectionLayer : public engine::Layer {
public:
    // The seasons that can be chosen: 1 to this.
    static constexpr int PLAYABLE_SEASON_CNT = 3;
    static constexpr int SEASON_CNT = 9;
    static constexpr int SEASONS_PER_ROW = 3;
    // The button, counted like the seasons, that opens today's levels.
    static constexpr int DAILY_BUTTON = 4;
    // The season buttons: their size sets the row spacing, with this gap across and down.
    static constexpr float BUTTON_SIZE = 128.0f;
    static constexpr float BUTTON_GAP = 28.0f;
    static constexpr float TOP_ROW_Y = 550.0f;
    // The number labels carry this tag plus their column (so the tags repeat per row).
    static constexpr int TAG_NUMBER_LABEL = 1000;
    static constexpr float FADE = 0.2f;

    // A new scene; it holds the layer only when the page could be built.
    static std::shared_ptr<engine::Scene> scene(int season);
    virtual bool initPage(int season);
    std::string className() const override { return SceneNames::SEASON_SELECTION; }
    int getSeason() const { return mSeason; }

    void onMenu_season(engine::MenuItem* sender);
    void onMenu_daily(engine::MenuItem* sender);
    void onMenu_back_btn(engine::MenuItem* sender);

    // The vertical centre of row 0 (top) to 2.
    static float rowCenterY(int row);

private:
    bool buildPage();

    int mSeason = 0;
};
