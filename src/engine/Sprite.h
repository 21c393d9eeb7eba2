#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A node that shows a picture, tinted by its colour and faded by its opacity. Its content size is
// the picture's size; its anchor point is its centre.
class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    // A sprite without a picture (draws nothing until given one).
    static std::shared_ptr<Sprite> create();
    // A sprite of the picture file (looked up through the file utilities), or null when the
    // picture cannot be loaded.
    static std::shared_ptr<Sprite> create(const std::string& picture);
    const char* typeName() const override { return "Sprite"; }

    // Shows another picture; false (and no change) when it cannot be loaded.
    bool setPicture(const std::string& picture);
    // The file name as given.
    const std::string& getPictureName() const { return mPicture; }
    const std::shared_ptr<Texture>& getTexture() const { return mTexture; }

    void draw(RenderPass& pass, const Mat4& transform) override;

private:
    std::string mPicture;
    std::shared_ptr<Texture> mTexture;
};

}  // namespace engine
