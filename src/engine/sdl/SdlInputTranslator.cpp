/*
 * Reduces SDL mouse and finger events to one touch at a time. translate asks translatePlace for
 * the phase and place, then stamps the time. The two down flags carry the state between events:
 * whichever of mouse or finger begins first locks out the other until it is released. Sizes must
 * be set before positions can be converted, and again when the window changes.
 */
#include "engine/sdl/SdlInputTranslator.h"

#include <SDL.h>

#include "engine/View.h"

namespace engine {

// Example: in a window 400 points wide with 800 output pixels, x = 100 becomes 200; a picture
// origin at 50 then leaves 150. A window size of zero skips the scaling, which avoids a division
// by zero. Without a view the result stays in picture pixels.
Vec2 SdlInputTranslator::pointToDesign(float x, float y, const View* view) const {
    const float px = mWindow.width > 0 ? x * mOutput.width / mWindow.width : x;
    const float py = mWindow.height > 0 ? y * mOutput.height / mWindow.height : y;
    const Vec2 p = Vec2{px, py} - mPictureOrigin;
    return view != nullptr ? view->frameToDesign(p) : p;
}

Vec2 SdlInputTranslator::fractionToDesign(float x, float y, const View* view) const {
    const Vec2 p = Vec2{x * mOutput.width, y * mOutput.height} - mPictureOrigin;
    return view != nullptr ? view->frameToDesign(p) : p;
}

std::optional<TouchInput> SdlInputTranslator::translate(const SDL_Event& e, const View* view) {
    std::optional<TouchInput> touch = translatePlace(e, view);
    if (touch) touch->timeMillis = static_cast<int64_t>(e.common.timestamp);
    return touch;
}

std::optional<TouchInput> SdlInputTranslator::translatePlace(const SDL_Event& e, const View* view) {
    using Phase = SceneRunner::TouchPhase;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mFingerDown) break;
            mMouseDown = true;
            return TouchInput{Phase::Began, pointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), view)};
        case SDL_MOUSEMOTION:
            // Motion counts only after an accepted press, so hovering makes no touch.
            if (!mMouseDown || e.motion.which == SDL_TOUCH_MOUSEID) break;
            return TouchInput{Phase::Moved, pointToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), view)};
        case SDL_MOUSEBUTTONUP:
            if (!mMouseDown || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mMouseDown = false;
            return TouchInput{Phase::Ended, pointToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y), view)};
        case SDL_FINGERDOWN:
            if (mFingerDown || mMouseDown) break;
            mFingerDown = true;
            // SDL's finger id is kept so that later motion and lift events of other fingers can be
            // told apart and dropped.
            mFinger = e.tfinger.fingerId;
            return TouchInput{Phase::Began, fractionToDesign(e.tfinger.x, e.tfinger.y, view)};
        case SDL_FINGERMOTION:
            if (!mFingerDown || e.tfinger.fingerId != mFinger) break;
            return TouchInput{Phase::Moved, fractionToDesign(e.tfinger.x, e.tfinger.y, view)};
        case SDL_FINGERUP:
            if (!mFingerDown || e.tfinger.fingerId != mFinger) break;
            mFingerDown = false;
            return TouchInput{Phase::Ended, fractionToDesign(e.tfinger.x, e.tfinger.y, view)};
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace engine
