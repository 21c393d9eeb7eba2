#include "app/MyGame.h"

engine::Size MyGame::gScreenSize{480.0f, 800.0f};
engine::Vec2 MyGame::gCenterPt{static_cast<float>(static_cast<int>(480.0f) / 2),
                               static_cast<float>(static_cast<int>(800.0f) / 2)};
float MyGame::gSx = 1.0f;
float MyGame::gSy = 1.0f;
float MyGame::gSm = 1.0f;
std::string MyGame::gFontName = "DroidSans";

void MyGame::computeScaleFactors(float contentScaleFactor, const engine::Size& frameSize) {
    // Division first, then the multiplication, as the scale of every layout depends on it.
    gSx = frameSize.width / static_cast<float>(static_cast<int>(gScreenSize.width)) * contentScaleFactor;
    gSy = frameSize.height / static_cast<float>(static_cast<int>(gScreenSize.height)) * contentScaleFactor;
    gSm = gSx < gSy ? gSx : gSy;
}
