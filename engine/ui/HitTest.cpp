/*
 * Answers touch questions by walking up the parents and by mapping the world point into a node's
 * own space. insideClippingAncestors starts at the parent, so callers test the node's own
 * rectangle separately.
 */
#include "engine/ui/HitTest.hpp"

#include <cmath>

#include "engine/ui/ScrollView.hpp"

namespace zv::ui {

bool isShownInTree(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool insideClippingAncestors(const Node& node, Vec2 worldPoint) {
    for (const Node* n = node.getParent(); n; n = n->getParent()) {
        const auto* view = dynamic_cast<const ScrollView*>(n);
        if (view && view->isClippingEnabled() && !insideContent(*view, worldPoint)) return false;
    }
    return true;
}

bool insideContent(const Node& node, Vec2 worldPoint) {
    // A node squashed to nothing (scale 0 somewhere above) cannot be hit.
    if (std::abs(node.getNodeToWorldAffine().determinant()) < 1e-9f) return false;
    const Size size = node.getContentSize();
    const Vec2 local = node.convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, size.width, size.height).contains(local);
}

}  // namespace zv::ui
