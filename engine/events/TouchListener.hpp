#pragma once
// What a single-touch listener does.
#include <functional>

#include "engine/events/Touch.hpp"

namespace zv {

/// A single-touch listener definition: `addTouchListener(node, {.swallows = true, .onBegan = f})`.
/// Only the listeners whose onBegan returned true (claimed) get that touch's moves and end.
struct TouchListenerDef {
    /// A claim hides the touch from every listener asked after this one. Default off.
    bool swallows = false;
    /// Returns true to claim the touch. Without it the listener claims nothing.
    std::function<bool(const Touch&)> onBegan = {};
    std::function<void(const Touch&)> onMoved = {};
    std::function<void(const Touch&)> onEnded = {};
    std::function<void(const Touch&)> onCancelled = {};
};

}  // namespace zv
