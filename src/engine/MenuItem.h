#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace engine {

// Something a menu lays out and the player presses: enabled or not, shown pressed while a finger
// holds it, and activated when the finger is lifted on it. Anchor at the centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    MenuItem();
    const char* typeName() const override { return "MenuItem"; }

    bool isEnabled() const { return mEnabled; }
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isPressed() const { return mPressed; }
    virtual void setPressed(bool pressed) { mPressed = pressed; }
    void setCallback(Callback callback) { mCallback = std::move(callback); }

    // Pressing the item: calls the callback with the item as the sender (nothing when disabled).
    virtual void activate();
    // The picture file the item shows now; empty for items without pictures.
    virtual std::string getCurrentPictureName() const { return {}; }

protected:
    void invokeCallback();

private:
    bool mEnabled = true;
    bool mPressed = false;
    Callback mCallback;
};

}  // namespace engine
