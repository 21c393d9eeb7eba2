/*
 * Turns a scene graph into text, one JSON line for each node, and hands the lines to a sink. The
 * walk sends a node's own line before it goes into the children, so a parent comes before its
 * descendants and depth is enough for a reader to rebuild the tree. Lines are built from the
 * nodes' getters alone, with no state kept between calls.
 */
#include "engine/headless/NodeDumper.h"

#include "engine/ImageMenuItem.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/NineSliceSprite.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/ToggleItem.h"
#include "engine/headless/JsonLineWriter.h"

namespace engine {

namespace {
void dumpTree(const Node& node, int depth, const NodeDumper::LineSink& sink) {
    sink(NodeDumper::describe(node, depth));
    for (const auto& child : node.getChildren()) dumpTree(*child, depth + 1, sink);
}
}  // namespace

std::string NodeDumper::describe(const Node& node, int depth) {
    JsonLineWriter w;
    const Vec2 world = node.getWorldPosition();
    const Color3B& c = node.getColor();
    w.field("depth", depth)
        .field("type", node.typeName())
        .field("class", node.className())
        .field("tag", node.getTag())
        .field("z", node.getLocalZOrder())
        .field("x", static_cast<double>(node.getPosition().x))
        .field("y", static_cast<double>(node.getPosition().y))
        .field("wx", static_cast<double>(world.x))
        .field("wy", static_cast<double>(world.y))
        .field("visible", node.isVisible())
        .field("opacity", static_cast<int>(node.getOpacity()))
        .field("color", std::vector<int>{c.r, c.g, c.b})
        .field("rotation", static_cast<double>(node.getRotation()));
    // Equal factors give one number and unequal ones an array: 2 and 2 give 2, while 2 and 0.5
    // give [2,0.5], so a reader must accept both forms. The comparison is exact.
    if (node.getScaleX() == node.getScaleY()) {
        w.field("scale", static_cast<double>(node.getScaleX()));
    } else {
        w.rawField("scale", "[" + JsonLineWriter::number(node.getScaleX()) + "," +
                                JsonLineWriter::number(node.getScaleY()) + "]");
    }
    // The fields from here on depend on the node's runtime type, so a reader must expect them to
    // be absent.
    if (const auto* label = dynamic_cast<const Label*>(&node)) {
        w.field("text", label->getString()).field("font_size", static_cast<double>(label->getFontSize()));
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) w.field("picture", sprite->getPictureName());
    if (const auto* nine = dynamic_cast<const NineSliceSprite*>(&node)) w.field("picture", nine->getPictureName());
    if (const auto* item = dynamic_cast<const MenuItem*>(&node)) {
        w.field("picture", item->getCurrentPictureName()).field("enabled", item->isEnabled());
        if (const auto* toggle = dynamic_cast<const ToggleItem*>(&node)) w.field("selected", toggle->getSelectedIndex());
    }
    // The finished object goes in raw, because field would quote and escape it into a string.
    return JsonLineWriter().rawField("node", w.str()).str();
}

void NodeDumper::dump(const Node& root, const LineSink& sink) { dumpTree(root, 0, sink); }

}  // namespace engine
