#pragma once
// A flat colour over the whole design rectangle, drawn above every scene node.
#include "engine/scene/Node.hpp"

namespace zv {

/// Covers the design rectangle with its colour at its opacity (default opaque), at the
/// transition overlay's global z so that no node of a scene shows through.
class ColorCover : public Node {
public:
    /// A new autoreleased cover of `color`.
    static ColorCover* create(Color3B color);
    [[nodiscard]] const char* typeName() const override { return "ColorCover"; }
    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;

protected:
    ColorCover() = default;
};

}  // namespace zv
