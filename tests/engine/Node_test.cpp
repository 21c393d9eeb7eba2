/*
 * Checks where nodes end up and what they draw. The geometry tests ask a node for its box or world
 * position directly; the drawing tests put nodes in a scene, run it, draw one frame and read what
 * the renderer recorded. World y points up and positive rotation is clockwise, while the v
 * coordinate of a picture grows downwards. A removed node leaves its parent at once but is
 * destroyed later, when the release queue is drained.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/RenderPass.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

// Compares with a tolerance because rotation goes through floating-point sines and cosines, which
// rarely give whole numbers.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// A layer whose custom drawing command records where it ran and with which renderer.
class DrawingLayer : public Layer {
public:
    void draw(RenderPass& pass, const Mat4& transform) override {
        // The command captures the layer itself, so the layer has to stay alive until the pass has
        // run it.
        pass.addCustomCommand(transform, [this](const Mat4& t) {
            Renderer& r = Renderer::current();
            rendererSeen = &r;
            r.pushMatrix();
            // Replaces the top matrix, so the push before it and the pop after it are what protect
            // the matrix of whatever is drawn next.
            r.loadMatrix(t);
            r.setBlendFunc({BlendFactor::One, BlendFactor::OneMinusSrcAlpha});
            const Vec2 quad[4] = {{0, 0}, {10, 0}, {10, 2}, {0, 2}};
            r.drawSolidPolygon(quad, 4, {1, 0, 0, 1});
            r.popMatrix();
        });
    }
    Renderer* rendererSeen = nullptr;
};

}  // namespace

using NodeTest = EngineFixture;

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    auto sprite = Sprite::create("wide.png");  // 60 x 30, anchor at the centre
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(60, 30));
    sprite->setPosition(100, 200);
    // The centre anchor puts the corner half a size away: 100 - 30 = 70 and 200 - 15 = 185.
    expectRect(sprite->getBoundingBox(), 70, 185, 60, 30);

    sprite->setScale(2.0f, 0.5f);
    // The scale works about the anchor: 120 wide starts at 100 - 60 = 40, and 15 high at 200 - 7.5
    // = 192.5.
    expectRect(sprite->getBoundingBox(), 40, 192.5f, 120, 15);

    sprite->setScale(1.0f);
    sprite->setRotation(90);  // a quarter turn clockwise stands the picture upright
    expectRect(sprite->getBoundingBox(), 85, 170, 30, 60);

    sprite->setRotation(0);
    sprite->setAnchorPoint({0, 0.5f});
    // With the anchor on the left edge the box starts at x = 100 itself, while y is still centred
    // on 200.
    expectRect(sprite->getBoundingBox(), 100, 185, 60, 30);
}

TEST_F(NodeTest, ClockwiseRotationTurnsPositiveXTowardsNegativeY) {
    auto parent = Node::create();
    parent->setPosition(50, 50);
    parent->setRotation(90);
    auto child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    const Vec2 world = child->getWorldPosition();
    // A clockwise quarter turn takes (10, 0) to (0, -10), and the parent's position adds (50, 50).
    // Converting back through the parent must undo both steps.
    EXPECT_NEAR(world.x, 50, 1e-4);
    EXPECT_NEAR(world.y, 40, 1e-4);
    const Vec2 back = child->getParent()->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(NodeTest, CustomCommandRunsBetweenNegativeAndOtherChildren) {
    auto scene = Scene::create();
    auto layer = std::make_shared<DrawingLayer>();
    layer->setPosition(5, 7);
    scene->addChild(layer);
    auto background = Sprite::create("wide.png");
    auto front = Sprite::create("dot.png");
    auto middle = Sprite::create("btn.png");
    // Added out of drawing order on purpose, so that the result depends on the order values 3, -1
    // and 0 and not on the sequence of calls.
    layer->addChild(front, 3);
    layer->addChild(background, -1);
    layer->addChild(middle, 0);
    auto hidden = Sprite::create("btn_disabled.png");
    hidden->setVisible(false);
    layer->addChild(hidden, 1);

    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();

    // The child at -1 comes before the layer's own polygon, and those at 0 and 3 follow it. The
    // hidden sprite leaves no entry.
    const std::vector<std::string> expected = {"quad wide.png", "polygon", "quad btn.png", "quad dot.png"};
    EXPECT_EQ(mRenderer->drawLog(), expected);
    EXPECT_EQ(layer->rendererSeen, mRenderer);
    ASSERT_EQ(mRenderer->polygons().size(), 1u);
    const auto& polygon = mRenderer->polygons()[0];
    // The polygon's corners stay in the layer's own space; the layer's position reaches the
    // renderer through the matrix.
    EXPECT_EQ(polygon.transform, Mat4::translation(5, 7));
    EXPECT_EQ(polygon.blend, (BlendFunc{BlendFactor::One, BlendFactor::OneMinusSrcAlpha}));
    // Zero means that each push in the frame was matched by a pop.
    EXPECT_EQ(mRenderer->matrixDepth(), 0);
}

TEST_F(NodeTest, SpriteQuadCarriesTintOpacityAndTransform) {
    auto scene = Scene::create();
    auto sprite = Sprite::create("dot.png");
    sprite->setPosition(100, 100);
    sprite->setScale(2);
    sprite->setColor({46, 215, 210});
    sprite->setOpacity(128);
    scene->addChild(sprite);
    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();
    ASSERT_EQ(mRenderer->quads().size(), 1u);
    const auto& q = mRenderer->quads()[0];
    EXPECT_EQ(q.color, (Color4B{46, 215, 210, 128}));
    // The picture is 10 x 10, so at scale 2 it reaches 10 units each way from (100, 100). Corners
    // 0 and 2 are opposite: bottom left and top right.
    EXPECT_EQ(q.corners[0], Vec2(90, 90));
    EXPECT_EQ(q.corners[2], Vec2(110, 110));
}

TEST_F(NodeTest, MissingPictureGivesNoSprite) {
    EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
    auto sprite = Sprite::create("dot.png");
    EXPECT_FALSE(sprite->setPicture("nothing.png"));
    // A failed change leaves the sprite with the picture it had.
    EXPECT_EQ(sprite->getPictureName(), "dot.png");
}

TEST_F(NodeTest, RemovedNodeLivesUntilTheReleaseQueueIsDrained) {
    auto parent = Node::create();
    auto child = Node::create();
    std::weak_ptr<Node> watch = child;
    // The move hands over the one strong reference, so from here `watch` reports whether the
    // engine still holds the node. The 0 is the drawing order and the 7 the tag.
    parent->addChild(std::move(child), 0, 7);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // Out of the parent but still alive: code that is running inside the node when it is removed
    // can finish.
    EXPECT_FALSE(watch.expired());
    Node::drainReleaseQueue();
    EXPECT_TRUE(watch.expired());
}

TEST_F(NodeTest, NineSliceKeepsItsCornersAndStretchesTheRest) {
    writePicture("box.png", 30, 30, {255, 255, 255, 255});
    auto box = NineSliceSprite::create("box.png");
    ASSERT_TRUE(box);
    // Centred on (240, 400), this size spans 80 to 400 by 275 to 525. Borders of 10 leave a centre
    // of 300 x 230, and 10 of the picture's 30 pixels put the region limits at 1/3 and 2/3.
    box->setContentSize({320, 250});
    box->setPosition(240, 400);
    auto scene = Scene::create();
    scene->addChild(box);
    SceneRunner::current().runWithScene(scene);
    SceneRunner::current().drawFrame();

    const auto& quads = mRenderer->quads();
    // The pieces are recorded row by row from the bottom, left to right, so index 0 is the
    // bottom-left corner, 4 the centre and 8 the top-right corner.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner: 10 x 10 units from the picture's bottom-left tenth.
    EXPECT_EQ(quads[0].corners[0], Vec2(80, 275));
    EXPECT_EQ(quads[0].corners[2], Vec2(90, 285));
    EXPECT_NEAR(quads[0].region.v1, 1.0f, 1e-6);
    EXPECT_NEAR(quads[0].region.v0, 2.0f / 3.0f, 1e-6);
    // Centre: everything between the borders, from the picture's middle third.
    EXPECT_EQ(quads[4].corners[0], Vec2(90, 285));
    EXPECT_EQ(quads[4].corners[2], Vec2(390, 515));
    EXPECT_NEAR(quads[4].region.u0, 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(quads[4].region.u1, 2.0f / 3.0f, 1e-6);
    // Top-right corner.
    EXPECT_EQ(quads[8].corners[2], Vec2(400, 525));
    EXPECT_NEAR(quads[8].region.v0, 0.0f, 1e-6);
}
