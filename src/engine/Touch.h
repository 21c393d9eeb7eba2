#pragma once

#include <cstdint>

#include "engine/Vec2.h"

namespace engine {

// The single touch as handlers see it, in design units (y up).
struct Touch {
    int id = 0;                // counts up with every new touch
    Vec2 location;             // where the finger is now
    Vec2 previousLocation;     // where it was at the event before
    Vec2 startLocation;        // where it went down
    // When the event happened and when the finger went down, in milliseconds of the input
    // backend's event clock (not when the frame handles it: a late frame still sees a quick
    // gesture as quick). Only differences between times of one backend mean anything.
    int64_t timeMillis = 0;
    int64_t startTimeMillis = 0;

    const Vec2& getLocation() const { return location; }
};

}  // namespace engine
