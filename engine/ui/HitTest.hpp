#pragma once
// Whether a widget can be touched at a point: shown, and not clipped away by a scroll view.
#include "engine/math/Vec2.hpp"

namespace zv {
class Node;
}

namespace zv::ui {

/// True when `node` and all its ancestors are visible.
[[nodiscard]] bool isShownInTree(const Node& node);
/// True when `worldPoint` is inside the view of every clipping ScrollView above `node`.
[[nodiscard]] bool insideClippingAncestors(const Node& node, Vec2 worldPoint);
/// True when `worldPoint` falls on `node`'s content rectangle.
[[nodiscard]] bool insideContent(const Node& node, Vec2 worldPoint);

}  // namespace zv::ui
