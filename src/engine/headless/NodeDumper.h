#pragma once

#include <functional>
#include <string>

namespace engine {

class Node;

// Describes a scene graph one node a line, depth first with children in drawing order, as
// {"node":{...}} objects: depth, type, class, tag, z, x, y (in the parent), wx, wy (in design
// units), visible, opacity, color, rotation, scale, and for the kinds they apply to text,
// font_size, picture, enabled and selected.
class NodeDumper {
public:
    using LineSink = std::function<void(const std::string& line)>;
    static void dump(const Node& root, const LineSink& sink);
    static std::string describe(const Node& node, int depth);
};

}  // namespace engine
