#pragma once
// One animation played on a track of an AnimationState: current, or queued after the current.
#include <memory>
#include <string>

#include "engine/skeleton/Animation.hpp"

namespace zv::skeleton {

class TrackEntry {
public:
    TrackEntry(const Animation& animation, int track, bool loop)
        : m_animation(&animation), m_track(track), m_loop(loop) {}

    [[nodiscard]] const Animation& getAnimation() const { return *m_animation; }
    [[nodiscard]] const std::string& getAnimationName() const { return m_animation->name(); }
    [[nodiscard]] int getTrackIndex() const { return m_track; }
    [[nodiscard]] bool getLoop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }
    /// The entry queued to follow this one, or null.
    [[nodiscard]] TrackEntry* getNext() const { return m_next.get(); }
    /// Seconds (scaled) this entry has been current.
    [[nodiscard]] float getTrackTime() const { return m_trackTime; }
    void setTrackTime(float t) { m_trackTime = t; }
    /// For a queued entry: the previous entry's track time at which this one starts. For a
    /// current entry: seconds still to wait before it plays.
    [[nodiscard]] float getDelay() const { return m_delay; }
    /// Playback speed of this entry, default 1.
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s; }
    /// The animation time it shows: wrapped when looping, held at the end when not.
    [[nodiscard]] float getAnimationTime() const;
    /// True once it has played to its end at least once.
    [[nodiscard]] bool isComplete() const { return m_trackTime >= m_animation->duration(); }

private:
    friend class AnimationState;
    const Animation* m_animation;
    int m_track;
    bool m_loop;
    float m_delay = 0.0f;
    float m_trackTime = 0.0f;
    float m_trackLast = -1.0f;  ///< Track time at the previous apply; < 0 before the first.
    float m_timeScale = 1.0f;
    std::unique_ptr<TrackEntry> m_next;
};

}  // namespace zv::skeleton
