#pragma once
// The level book's coordinates: window-scaled design points, the sheets' scale, and where a
// finger meets a node that is turned in 3-D under the perspective.
#include "common/ScreenFit.hpp"
#include "engine/math/Vec2.hpp"

namespace zv { class Node; }

namespace book_space {
/// S(x, y), the proportional position of the toolkit.
using screen::S;
/// (W / a, H / b), the scale of the sheets and of the particle bursts.
inline zv::Vec2 sheetScale() { return screen::proportionalScale(); }
/// The point of `node`'s own plane (z = 0) that the eye sees at the design point `screen`:
/// the ray from the eye of the default perspective through the point, met with the plane.
/// Falls back to the plain inverse transform when the plane is seen edge-on.
zv::Vec2 touchInNodeSpace(const zv::Node* node, zv::Vec2 screen);
}  // namespace book_space
