/*
 * Feeds hand-built SDL events to one translator and checks which of them become a touch, and with
 * what phase, location and time. The translator remembers between calls which button or finger
 * holds the current touch, so within a test the order of the translate calls matters. The fixture
 * gives each test a fresh view and translator with no touch down.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/View.h"
#include "engine/sdl/SdlInputTranslator.h"

namespace {

using engine::SdlInputTranslator;
using Phase = engine::SceneRunner::TouchPhase;

// The defaults give a left click of mouse 0. Passing another button, or SDL_TOUCH_MOUSEID as
// which, gives an event the translator must ignore.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL reports finger positions as fractions of the window from 0 to 1, not in points as for the
// mouse, hence the floats.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 240 x 400 point window on a 480 x 800 pixel drawable, with the 480 x 800 design space.
class SdlInputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setDesignResolutionSize(480, 800, engine::ResolutionPolicy::ExactFit);
        input.setSizes({240, 400}, {480, 800});
    }
    engine::View view{"test", {480, 800}};
    SdlInputTranslator input;
};

TEST_F(SdlInputTranslatorTest, TheLeftButtonIsTheTouchInDesignUnits) {
    // Points double to pixels here: 60, 100 becomes 120, 200, and turning y over in the 800 high
    // design space gives 800 - 200 = 600.
    const auto began = input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 60, 100), &view);
    ASSERT_TRUE(began.has_value());
    EXPECT_EQ(began->phase, Phase::Began);
    EXPECT_FLOAT_EQ(began->location.x, 120);
    EXPECT_FLOAT_EQ(began->location.y, 600);  // y up in the design space
    const auto moved = input.translate(mouseMotion(120, 200), &view);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->phase, Phase::Moved);
    EXPECT_FLOAT_EQ(moved->location.x, 240);
    EXPECT_FLOAT_EQ(moved->location.y, 400);
    const auto ended = input.translate(mouseButton(SDL_MOUSEBUTTONUP, 120, 200), &view);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->phase, Phase::Ended);
    EXPECT_FALSE(input.translate(mouseMotion(10, 10), &view).has_value());  // no button held
}

TEST_F(SdlInputTranslatorTest, OtherButtonsMouseEventsMadeFromTouchesAndSecondFingersAreIgnored) {
    EXPECT_FALSE(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), &view));
    EXPECT_FALSE(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), &view));

    // 0.5 of 480 is x 240; 0.25 of 800 is 200 from the top, so y is 600.
    const auto began = input.translate(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), &view);
    ASSERT_TRUE(began.has_value());
    EXPECT_FLOAT_EQ(began->location.x, 240);
    EXPECT_FLOAT_EQ(began->location.y, 600);
    EXPECT_FALSE(input.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), &view));
    EXPECT_FALSE(input.translate(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), &view));
    EXPECT_FALSE(input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), &view));  // the finger holds the touch
    // Only finger 7 can end the touch it began. Finger 8, refused while 7 was down, is accepted on
    // its next press.
    const auto ended = input.translate(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), &view);
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->phase, Phase::Ended);
    EXPECT_TRUE(input.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), &view).has_value());  // free again
}

}  // namespace

namespace {

// Gestures are timed by when their events happened, so the touch carries SDL's event timestamp,
// not the time the frame handles it.
TEST_F(SdlInputTranslatorTest, TouchesCarryTheTimeTheirEventHappened) {
    // SDL_Event is a union whose structs all start with type and timestamp, so setting
    // common.timestamp sets the button event's time as well.
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    down.common.timestamp = 1000;
    SDL_Event drag = mouseMotion(20, 10);
    drag.common.timestamp = 1030;
    SDL_Event fingerUp = finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    fingerUp.common.timestamp = 4000;
    const auto began = input.translate(down, &view);
    const auto moved = input.translate(drag, &view);
    ASSERT_TRUE(began && moved);
    EXPECT_EQ(began->timeMillis, 1000);
    EXPECT_EQ(moved->timeMillis, 1030);
    SDL_Event up = mouseButton(SDL_MOUSEBUTTONUP, 20, 10);
    up.common.timestamp = 1100;
    const auto ended = input.translate(up, &view);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->timeMillis, 1100);
    EXPECT_FALSE(input.translate(fingerUp, &view)) << "no finger is down";
}

}  // namespace
