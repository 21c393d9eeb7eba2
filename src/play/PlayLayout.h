#pragma once

#include "engine/Color.h"
#include "engine/Vec2.h"

// Where the play scene puts its pieces (on the 480 x 800 design frame), their drawing order and
// colours: the board, the HUD and the overlays all take their places from here.
namespace PlayLayout {

// Drawing order among the layer's children.
constexpr int Z_BACKGROUND = -1;
constexpr int Z_HUD = 1;
// Over the dots but under the "S", "H" and step labels, which must stay readable under the finger.
constexpr int Z_TOUCH_MARKER = 5;
constexpr int Z_DOT_LABEL = 6;
constexpr int Z_OVERLAY = 10;

constexpr float SCENE_FADE = 0.2f;

// The HUD: the title, the held star points and the stars or scores share one row at the top; the
// master mode's high score and tries left share one at the bottom.
constexpr float HUD_Y = 90.0f;
constexpr float HUD_LOW_Y = 710.0f;
constexpr float TITLE_X = 240.0f;
constexpr float STAR_ICON_X = 30.0f;
constexpr float HELD_POINTS_GAP = 7.0f;
constexpr float HUD_RIGHT_X = 470.0f;
constexpr float TRIES_X = 10.0f;
constexpr float THREE_STARS_X[] = {400.0f, 435.0f, 470.0f};
constexpr int TITLE_FONT_SIZE = 24;
constexpr int SCORE_FONT_SIZE = 24;
constexpr int LOW_ROW_FONT_SIZE = 22;

// The labels over dots: the hint's "H", the start's "S" and the solution's step number.
constexpr int DOT_LETTER_FONT_SIZE = 28;
constexpr int STEP_FONT_SIZE = 20;

// The bottom menu.
constexpr engine::Vec2 BOTTOM_MENU_AT{240.0f, 35.0f};
constexpr float BOTTOM_MENU_SPACING = 40.0f;
constexpr float BOTTOM_MENU_SPACING_CUSTOM = 20.0f;

// The level-end overlays.
constexpr engine::Vec2 CLEAR_BACKGROUND_AT{240.0f, 525.0f};
constexpr int CLEAR_BACKGROUND_OPACITY = 200;
constexpr engine::Vec2 CLEAR_PICTURE_AT{240.0f, 430.0f};
constexpr float CLEAR_MENU_X = 240.0f;
constexpr float CLEAR_MENU_Y = 340.0f;
constexpr float CLEAR_ALL_MENU_Y = 245.0f;
constexpr float CLEAR_MENU_SPACING = 30.0f;
constexpr engine::Vec2 GAME_OVER_BACKGROUND_AT{240.0f, 275.0f};
constexpr float GAME_OVER_MENU_SPACING = 50.0f;
constexpr float GAME_OVER_SCORES_X = 240.0f;
constexpr float GAME_OVER_SCORE_Y = 520.0f;
constexpr float GAME_OVER_HIGH_SCORE_Y = 480.0f;
constexpr int GAME_OVER_FONT_SIZE = 26;

// Colours.
constexpr engine::Color3B WHITE{255, 255, 255};
constexpr engine::Color3B GOLD{255, 220, 0};
constexpr engine::Color3B GREY{77, 77, 77};
constexpr engine::Color3B SCORE_YELLOW{255, 200, 0};
constexpr engine::Color3B SCORE_RED{255, 0, 0};
constexpr engine::Color3B LAST_TRY_RED{255, 60, 60};
constexpr engine::Color3B TOUCH_MARKER_COLOR{168, 200, 249};
constexpr engine::Color3B STEP_COLOR{0, 0, 0};

}  // namespace PlayLayout
