#pragma once

#include "engine/Vec2.h"

namespace engine {

// The single touch as handlers see it, in design units (y up).
struct Touch {
    int id = 0;                // counts up with every new touch
    Vec2 location;             // where the finger is now
    Vec2 previousLocation;     // where it was at the event before
    Vec2 startLocation;        // where it went down

    const Vec2& getLocation() const { return location; }
};

}  // namespace engine
