#pragma once

#include <memory>
#include <string>

#include "engine/MenuItem.h"
#include "engine/Texture.h"

namespace engine {

// A button of pictures: the normal one, the pressed one while held, the disabled one while
// disabled. A pressed or disabled picture that is not given (or cannot be loaded) falls back to
// the normal one. Its content size is the normal picture's size.
class ImageMenuItem : public MenuItem {
public:
    ImageMenuItem();
    // Null when the normal picture cannot be loaded.
    static std::shared_ptr<ImageMenuItem> create(const std::string& normal, const std::string& pressed,
                                                 const std::string& disabled, Callback callback = {});

    std::string getCurrentPictureName() const override;
    const std::string& getNormalPictureName() const { return mNormal.name; }

    void draw(RenderPass& pass, const Mat4& transform) override;

private:
    struct Picture {
        std::string name;
        std::shared_ptr<Texture> texture;
    };
    const Picture& currentPicture() const;

    Picture mNormal;
    Picture mPressedPicture;
    Picture mDisabled;
};

}  // namespace engine
