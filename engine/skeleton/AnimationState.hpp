#pragma once
// Plays animations on numbered tracks over a skeleton: set, queue, clear, apply.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/skeleton/SkeletonData.hpp"
#include "engine/skeleton/TrackEntry.hpp"

namespace zv::skeleton {

class Skeleton;

/// What happened to an entry, reported to the listener.
enum class TrackEvent { Start, End, Complete, Event };

/// Tracks apply in ascending index, each over the lower ones. A property that no lower track
/// keys goes to its setup value before the entry's first key. With a zero mix time:
/// - replacing an entry (setAnimation, or a queued entry starting) puts the properties only the
///   old entry keyed back to their setup values (unless a lower track keys them);
/// - a non-looping entry that reaches its end with nothing queued is shown at its last frame and
///   then leaves its track (getCurrent returns null); the skeleton keeps that pose;
/// - clearTrack / clearTracks leave the pose as it is.
class AnimationState {
public:
    using Listener = std::function<void(TrackEntry& entry, TrackEvent type, const Event* event)>;

    /// Plays animations of `data` (retained).
    explicit AnimationState(SkeletonData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Advances every track by dt seconds (times the state's time scale) and starts queued
    /// entries whose time has come.
    void update(float dt);
    /// Poses the skeleton from every track; fires listener events.
    void apply(Skeleton& skeleton);

    /// Makes the animation current on the track at time 0, dropping the current and queued
    /// entries. Null (nothing changes, logged) for an unknown name or a negative track.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* setAnimation(int track, const Animation& animation, bool loop);
    /// Queues after the track's last entry. delay > 0: starts when the previous entry's track
    /// time reaches delay; delay <= 0: at the previous entry's end (for a looping one, its next
    /// loop end) plus delay. On an empty track it starts now (after a positive delay).
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation& animation, bool loop, float delay);
    /// Drops the track's current and queued entries; the pose stays.
    void clearTrack(int track);
    void clearTracks();
    /// The current entry of the track, or null (empty or never used).
    [[nodiscard]] TrackEntry* getCurrent(int track) const;
    [[nodiscard]] size_t trackCount() const { return m_tracks.size(); }

    /// Speed of every track, default 1.
    void setTimeScale(float scale) { m_timeScale = scale; }
    [[nodiscard]] float getTimeScale() const { return m_timeScale; }
    /// Called for starts, ends, completions and animation events, at the end of update and apply.
    void setListener(Listener listener) { m_listener = std::move(listener); }
    [[nodiscard]] SkeletonData& data() const { return *m_data; }

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        /// A one-shot that ended with nothing queued: applied once more at its end, then dropped.
        std::unique_ptr<TrackEntry> finished;
        /// Animations replaced since the last apply, whose keyed properties go back to setup.
        std::vector<const Animation*> replaced;
    };
    Track* track(int index, bool create);
    void replaceCurrent(Track& t, std::unique_ptr<TrackEntry> entry);
    void notify(TrackEntry& entry, TrackEvent type, const Event* event = nullptr);
    void dispatch();
    void bury(std::unique_ptr<TrackEntry> entry);
    void applyEntry(TrackEntry& entry, Skeleton& skeleton, const uint8_t* lowerKeyed, bool fireEvents);

    Ref<SkeletonData> m_data;
    std::vector<Track> m_tracks;
    float m_timeScale = 1.0f;
    Listener m_listener;
    std::vector<uint8_t> m_keyed;
    std::vector<const Event*> m_events;
    struct Notification {
        TrackEntry* entry;
        TrackEvent type;
        const Event* event;
    };
    std::vector<Notification> m_pending;
    /// Entries that left their track; kept until the end of the next update so that pointers
    /// handed out (and pending notifications) stay valid through the frame.
    std::vector<std::unique_ptr<TrackEntry>> m_graveyard;
};

}  // namespace zv::skeleton
