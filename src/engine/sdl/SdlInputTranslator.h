#pragma once

#include <cstdint>
#include <optional>

#include "engine/SceneRunner.h"
#include "engine/Vec2.h"

union SDL_Event;

namespace engine {

class View;

// One touch of the engine's single touch, in design units, with the event's SDL timestamp
// (milliseconds since SDL started): when it happened, not when it is handled.
struct TouchInput {
    SceneRunner::TouchPhase phase;
    Vec2 location;
    int64_t timeMillis = 0;
};

// Turns the window's mouse and finger events into the engine's single touch: the left mouse
// button, or the first finger down, until it lifts; other buttons and fingers are ignored
// meanwhile, and SDL's mouse events made up from touches are left out (the finger is seen once).
// Mouse positions are window points, finger positions fractions of the window; both are taken
// to the drawable's pixels, into the picture's rectangle, and through the view to design units.
class SdlInputTranslator {
public:
    // The window's size in points, its drawable's size in pixels and where in the drawable the
    // picture begins (the view's frame starts there), as they are now.
    void setSizes(const Size& windowPoints, const Size& outputPixels, const Vec2& pictureOrigin = {}) {
        mWindow = windowPoints;
        mOutput = outputPixels;
        mPictureOrigin = pictureOrigin;
    }

    // The touch an event makes, or none.
    std::optional<TouchInput> translate(const SDL_Event& event, const View* view);

private:
    // The phase and place of the touch an event makes, or none.
    std::optional<TouchInput> translatePlace(const SDL_Event& event, const View* view);
    Vec2 pointToDesign(float x, float y, const View* view) const;
    Vec2 fractionToDesign(float x, float y, const View* view) const;

    Size mWindow;
    Size mOutput;
    Vec2 mPictureOrigin;
    bool mMouseDown = false;
    bool mFingerDown = false;
    long long mFinger = 0;
};

}  // namespace engine
