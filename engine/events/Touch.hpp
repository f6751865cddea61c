#pragma once
// One finger's contact as the listeners see it.
#include "engine/math/Vec2.hpp"

namespace zv {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// A touch in design coordinates (origin bottom-left, y up). Listeners get a `const Touch&` that
/// lives for the callback only; copy what you keep.
struct Touch {
    int id = 0;
    Vec2 location;          ///< Where the finger is now.
    Vec2 previousLocation;  ///< Where it was at the previous event of this touch.
    Vec2 startLocation;     ///< Where it came down.

    [[nodiscard]] Vec2 getLocation() const { return location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previousLocation; }
    [[nodiscard]] Vec2 getStartLocation() const { return startLocation; }
    [[nodiscard]] Vec2 getDelta() const { return location - previousLocation; }
};

}  // namespace zv
