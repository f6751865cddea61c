#pragma once
// A named animation: keyed timelines for bones, slots, draw order and events.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/skeleton/Curve.hpp"
#include "engine/skeleton/EventData.hpp"

namespace zv::skeleton {

class Skeleton;

/// Which bone channel a bone timeline keys.
enum class BoneChannel : uint8_t { Rotate, Translate, Scale, Shear };

/// Keys of one bone channel: 1 value per key for rotate, 2 for the others. Values are relative to
/// the setup pose (rotate and translate and shear added, scale multiplied). curves[i] eases key i
/// to key i + 1.
struct BoneTimeline {
    BoneChannel channel = BoneChannel::Rotate;
    int bone = 0;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<Curve> curves;
};

/// Absolute slot colours.
struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color4F> colors;
    std::vector<Curve> curves;
};

/// Attachment keys shown by a slot (nullopt = nothing); never interpolates.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::optional<std::string>> names;
};

/// Per key the slot index drawn at each position; an empty order means the setup order.
struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;
};

/// Whether a property before its first key takes its setup value or is left alone.
enum class MixBlend : uint8_t { Setup, Replace };

class Animation {
public:
    Animation() = default;
    explicit Animation(std::string name) : m_name(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return m_name; }
    /// The last key time over all timelines (seconds); 0 without keys.
    [[nodiscard]] float duration() const { return m_duration; }
    [[nodiscard]] float getDuration() const { return m_duration; }

    /// Poses `skeleton` at animation time `time`. `lowerKeyed` (indexed by property id, may be
    /// null) marks properties set by lower tracks this frame: those use MixBlend::Replace, the
    /// rest MixBlend::Setup. Events in (lastTime, time] are appended to `events` (lastTime < 0
    /// includes time 0; a loop wraps at the duration).
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
               const uint8_t* lowerKeyed) const;
    /// Puts every property this animation keys back to its setup value, except those marked in
    /// `lowerKeyed` (which lower tracks set).
    void resetToSetup(Skeleton& skeleton, const uint8_t* lowerKeyed) const;
    /// Marks in `keyed` (propertyCount entries) every property this animation keys.
    void markKeyed(const Skeleton& skeleton, uint8_t* keyed) const;

    /// Property ids: one per bone channel, two per slot (attachment, colour), one for draw order.
    [[nodiscard]] static int propertyCount(int boneCount, int slotCount) { return boneCount * 4 + slotCount * 2 + 1; }

    // Filled by the loader.
    std::vector<BoneTimeline> boneTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
    std::optional<DrawOrderTimeline> drawOrderTimeline;
    std::vector<Event> events;  ///< Sorted by time.
    /// Recomputes the duration from the keys; `atLeast` covers keys of timelines not kept here.
    void computeDuration(float atLeast = 0.0f);

private:
    std::string m_name;
    float m_duration = 0.0f;
};

}  // namespace zv::skeleton
