#include "engine/MenuItem.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (mEnabled) invokeCallback();
}

void MenuItem::invokeCallback() {
    if (!mCallback) return;
    // The callback may remove the item, or replace its own callback, while it runs.
    auto keep = weak_from_this().lock();
    auto callback = mCallback;
    callback(this);
}

}  // namespace engine
