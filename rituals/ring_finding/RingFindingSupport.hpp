#pragma once
// What the two ring-finding scenes share: the window helpers and a touch test near a picture.
#include <algorithm>
#include <string>

#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "core/Globals.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/math/Rect.hpp"
#include "engine/math/Vec2.hpp"

namespace ring_finding {

using screen::S;
using screen::winSize;


/// Whether `box` comes within `radius` of `centre` (an empty box never does).
inline bool boxNearPoint(const zv::Rect& box, zv::Vec2 centre, float radius) {
    if (box.empty()) return false;
    const float dx = centre.x - std::clamp(centre.x, box.minX(), box.maxX());
    const float dy = centre.y - std::clamp(centre.y, box.minY(), box.maxY());
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace ring_finding
