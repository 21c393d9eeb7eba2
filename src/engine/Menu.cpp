/*
 * Lays out menu items around the origin and turns a touch into pressed states and one activation.
 * onTouchBegan claims a touch by finding an item and remembering it weakly; the move, end and
 * cancel handlers then act on that held item alone, comparing it with whatever itemAt finds under
 * the finger. Layout and hit testing both go through items, which skips children that are not menu
 * items.
 */
#include "engine/Menu.h"

#include "engine/Touch.h"

namespace engine {

Menu::Menu() { setTouchEnabledFlag(true); }

std::shared_ptr<Menu> Menu::create() { return std::make_shared<Menu>(); }

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItem>> items) {
    auto menu = std::make_shared<Menu>();
    for (auto& item : items) menu->addItem(std::move(item));
    return menu;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (const auto& child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) out.push_back(item);
    }
    return out;
}

void Menu::layOutInRow(float padding) {
    const auto all = items();
    if (all.empty()) return;
    float total = padding * static_cast<float>(all.size() - 1);
    for (MenuItem* item : all) total += item->getContentSize().width * item->getScaleX();
    // Widths 100 and 50 with padding 10 total 160: x starts at -80 and the centres land at -30 and
    // 55. Placing by centre relies on the items' centred anchor.
    float x = -total * 0.5f;
    for (MenuItem* item : all) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w * 0.5f, 0.0f);
        x += w + padding;
    }
}

void Menu::layOutInColumn(float padding) {
    const auto all = items();
    if (all.empty()) return;
    float total = padding * static_cast<float>(all.size() - 1);
    for (MenuItem* item : all) total += item->getContentSize().height * item->getScaleY();
    // Starts at the top edge and goes down, since y grows upwards: heights 40 and 20 with padding
    // 10 give centres at 15 and -25.
    float y = total * 0.5f;
    for (MenuItem* item : all) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0.0f, y - h * 0.5f);
        y -= h + padding;
    }
}

namespace {
// An item scaled to nothing, by itself or through the menu and the nodes above it, covers no point
// of the screen: it cannot be seen, so it cannot be hit either.
bool coversTheScreen(const MenuItem& item) {
    // The determinant of the 2x2 part is the signed area scale: zero once either axis collapses,
    // negative but still hittable when mirrored.
    const Mat4 t = item.getNodeToWorldTransform();
    return t.m[0] * t.m[5] - t.m[1] * t.m[4] != 0.0f;
}
}  // namespace

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    // Bounding boxes are in the menu's own space, so the point is converted once for all items.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto all = items();
    // Searches from the last child back, so where items overlap the later one wins.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && coversTheScreen(*item) &&
            item->getBoundingBox().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(const Touch& touch) {
    if (!mEnabled) return false;
    MenuItem* item = itemAt(touch.location);
    if (item == nullptr) return false;
    // A weak reference lets the item be removed and destroyed during the touch; the later handlers
    // then find nothing to lock.
    mHeld = item->weak_from_this();
    item->setPressed(true);
    return true;
}

void Menu::onTouchMoved(const Touch& touch) {
    auto held = std::static_pointer_cast<MenuItem>(mHeld.lock());
    // Sliding off releases the look and sliding back restores it; another item under the finger is
    // never pressed.
    if (held) held->setPressed(itemAt(touch.location) == held.get());
}

void Menu::onTouchEnded(const Touch& touch) {
    auto held = std::static_pointer_cast<MenuItem>(mHeld.lock());
    // Cleared before activation, because the callback may run arbitrary code, including code that
    // changes this menu. The local shared pointer keeps the item alive until the function returns.
    mHeld.reset();
    if (!held) return;
    held->setPressed(false);
    // Checked again at lift, so a menu or item disabled during the touch does not activate.
    if (mEnabled && itemAt(touch.location) == held.get()) held->activate();
}

void Menu::onTouchCancelled(const Touch&) {
    auto held = std::static_pointer_cast<MenuItem>(mHeld.lock());
    mHeld.reset();
    if (held) held->setPressed(false);
}

}  // namespace engine
