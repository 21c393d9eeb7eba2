#pragma once

#include <memory>
#include <vector>

#include "engine/MenuItem.h"
#include "engine/Node.h"

namespace engine {

// Holds menu items (as children) and tracks the touch on them: a touch that goes down on an
// enabled, visible item is claimed and shows that item pressed while the finger is on it; lifting
// the finger on the same item activates it. Touches that miss every item are left to the nodes
// behind. The items are laid out around the menu's position, which is its origin.
class Menu : public Node {
public:
    Menu();
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItem>> items);
    const char* typeName() const override { return "Menu"; }

    void addItem(std::shared_ptr<MenuItem> item) { addChild(std::move(item)); }
    // Side by side from left to right with `padding` between neighbours, the row centred on the
    // menu's origin. Hidden items keep their places.
    void layOutInRow(float padding);
    // Stacked from top to bottom with `padding` between neighbours, centred on the origin.
    void layOutInColumn(float padding);

    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }

    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

private:
    std::vector<MenuItem*> items() const;
    MenuItem* itemAt(const Vec2& worldPoint) const;

    bool mEnabled = true;
    std::weak_ptr<Node> mHeld;
};

}  // namespace engine
