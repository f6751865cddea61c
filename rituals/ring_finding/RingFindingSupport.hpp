#pragma once
// What the two ring-finding scenes share: the language of a voice, the one-shot sounds they start
// and stop by id, and a touch test near a picture.
#include <algorithm>
#include <string>

#include "common/ScreenFit.hpp"
#include "core/Globals.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/math/Rect.hpp"
#include "engine/math/Vec2.hpp"

namespace ring_finding {

using screen::S;
using screen::winSize;

/// The voice file in the current language ("Hindi_" in front for Hindi).
inline std::string voiceFile(const char* file) { return isHindi ? std::string("Hindi_") + file : std::string(file); }

/// Plays a sound once (loop off, pitch 1, pan 0, gain 1); returns its id.
inline unsigned play(const std::string& file) { return zv::AudioEngine::instance().playEffect(file); }

/// Stops the sound `id` (0: none) and forgets it.
inline void stopSound(unsigned& id) {
    if (id) zv::AudioEngine::instance().stopEffect(id);
    id = 0;
}

/// Whether `box` comes within `radius` of `centre` (an empty box never does).
inline bool boxNearPoint(const zv::Rect& box, zv::Vec2 centre, float radius) {
    if (box.empty()) return false;
    const float dx = centre.x - std::clamp(centre.x, box.minX(), box.maxX());
    const float dy = centre.y - std::clamp(centre.y, box.minY(), box.maxY());
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace ring_finding
