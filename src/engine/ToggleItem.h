#pragma once

#include <memory>
#include <vector>

#include "engine/MenuItem.h"

namespace engine {

// An item that switches between states, each shown by an item of its own (a two-state switch has
// two). Activating it first advances to the next state (after the last comes the first), then
// calls the callback, which can read the new state with getSelectedIndex. Its content size is the
// shown state's.
class ToggleItem : public MenuItem {
public:
    ToggleItem();
    // Null without states or with a null state.
    static std::shared_ptr<ToggleItem> create(std::vector<std::shared_ptr<MenuItem>> states, Callback callback = {});
    const char* typeName() const override { return "Toggle"; }

    int getSelectedIndex() const { return mSelected; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(int index);
    MenuItem* getSelectedItem() const;
    int getStateCount() const { return static_cast<int>(mStates.size()); }

    void setEnabled(bool enabled) override;
    void setPressed(bool pressed) override;
    void activate() override;
    std::string getCurrentPictureName() const override;
    void cleanup() override;

    void draw(RenderPass& pass, const Mat4& transform) override;

private:
    std::vector<std::shared_ptr<MenuItem>> mStates;
    int mSelected = 0;
};

}  // namespace engine
