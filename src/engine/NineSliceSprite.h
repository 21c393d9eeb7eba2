#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

// A picture stretched to any content size without distorting its border: the picture is cut into
// three columns and three rows, the corners keep their size, the edges stretch along one axis and
// the centre along both. By default each border is a third of the picture.
class NineSliceSprite : public Node {
public:
    NineSliceSprite();
    // Null when the picture cannot be loaded. The content size starts as the picture's size.
    static std::shared_ptr<NineSliceSprite> create(const std::string& picture);
    const char* typeName() const override { return "NineSlice"; }

    // Border widths in picture pixels (clamped so that the centre keeps at least nothing).
    void setBorders(float left, float right, float top, float bottom);
    const std::string& getPictureName() const { return mPicture; }

    void draw(RenderPass& pass, const Mat4& transform) override;

private:
    std::string mPicture;
    std::shared_ptr<Texture> mTexture;
    float mLeft = 0, mRight = 0, mTop = 0, mBottom = 0;
};

}  // namespace engine
