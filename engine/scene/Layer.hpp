#pragma once
// A window-sized container for a screen's content.
#include "engine/scene/Node.hpp"

namespace zv {

/// A layer: content size = the design size, anchor (0.5, 0.5), positioned by its lower-left
/// corner (default (0, 0)), so scaling it scales about the window centre (512, 384).
class Layer : public Node {
public:
    /// A new autoreleased empty layer.
    static Layer* create();
    [[nodiscard]] const char* typeName() const override { return "Layer"; }

protected:
    Layer();
};

}  // namespace zv
