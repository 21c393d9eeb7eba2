/*
 * Presents a list of menu items as one item, forwarding press state, picture name and drawing to
 * the selected one. Selection goes through setSelectedIndex, which also moves the press state and
 * takes over the new state's scaled size; activate calls it before the callback. The states are
 * held outside the child list, so enabling, cleanup and drawing have to be passed on to them here.
 */
#include "engine/ToggleItem.h"

namespace engine {

ToggleItem::ToggleItem() = default;

std::shared_ptr<ToggleItem> ToggleItem::create(std::vector<std::shared_ptr<MenuItem>> states, Callback callback) {
    if (states.empty()) return nullptr;
    for (const auto& s : states) {
        if (!s) return nullptr;
    }
    auto toggle = std::make_shared<ToggleItem>();
    toggle->mStates = std::move(states);
    toggle->setCallback(std::move(callback));
    // Selecting the first state also gives the toggle its initial content size.
    toggle->setSelectedIndex(0);
    return toggle;
}

void ToggleItem::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(mStates.size())) return;
    // Read before the old state is released, so that a switch during a press carries the pressed
    // look to the new state.
    const bool pressed = isPressed();
    if (MenuItem* old = getSelectedItem()) old->setPressed(false);
    mSelected = index;
    MenuItem* item = mStates[static_cast<size_t>(index)].get();
    item->setPressed(pressed);
    const Size& size = item->getContentSize();
    // A 100x40 state at scale 0.5 makes the toggle 50x20. The size is taken at selection, so
    // rescaling a state later does not change it until the next selection.
    setContentSize({size.width * item->getScaleX(), size.height * item->getScaleY()});
}

MenuItem* ToggleItem::getSelectedItem() const {
    // The index needs no check because setSelectedIndex refuses values outside the list.
    return mStates.empty() ? nullptr : mStates[static_cast<size_t>(mSelected)].get();
}

void ToggleItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden states are set too, so that one selected later already has the right flag.
    for (auto& s : mStates) s->setEnabled(enabled);
}

void ToggleItem::setPressed(bool pressed) {
    MenuItem::setPressed(pressed);
    if (MenuItem* item = getSelectedItem()) item->setPressed(pressed);
}

void ToggleItem::activate() {
    if (!isEnabled() || mStates.empty()) return;
    // With three states, index 2 goes to (2 + 1) % 3 = 0.
    setSelectedIndex((mSelected + 1) % static_cast<int>(mStates.size()));
    invokeCallback();
}

std::string ToggleItem::getCurrentPictureName() const {
    MenuItem* item = getSelectedItem();
    return item != nullptr ? item->getCurrentPictureName() : std::string();
}

void ToggleItem::cleanup() {
    MenuItem::cleanup();
    for (auto& s : mStates) s->cleanup();
}

void ToggleItem::draw(RenderPass& pass, const Mat4& transform) {
    MenuItem* item = getSelectedItem();
    if (item == nullptr) return;
    // The state item is not a child; it is drawn centred in the toggle's own space.
    const Size& size = getContentSize();
    // Repeated at each draw because the toggle's size changes with the selected state.
    item->setPosition(size.width * 0.5f, size.height * 0.5f);
    item->visit(pass, transform);
}

}  // namespace engine
