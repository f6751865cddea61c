/*
 * Plays animations on numbered tracks, each with a current entry and a chain of entries queued
 * behind it. update() moves the clocks, switches to queued entries and retires finished ones;
 * apply() then poses the skeleton from the lowest track up, with m_keyed telling higher tracks
 * what lower ones have set. Listener calls are queued by notify() and made by dispatch() at the
 * end of either step, when the tracks are no longer being walked. Replaced entries go to
 * m_graveyard so that queued notifications can still point to them.
 */
#include "engine/skeleton/AnimationState.hpp"

#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/skeleton/Skeleton.hpp"

namespace zv::skeleton {
namespace {

// Track numbers are small in practice; a huge one is a caller bug, not a reason to allocate.
constexpr int kMaxTracks = 1000;

}  // namespace

// Looping time wraps, so 2.5 with duration 1 gives 0.5; otherwise it stops at the end. The zero
// check matters because fmod by 0 gives NaN.
float TrackEntry::getAnimationTime() const {
    const float duration = m_animation->duration();
    if (m_loop) return duration > 0.0f ? std::fmod(m_trackTime, duration) : 0.0f;
    return std::min(m_trackTime, duration);
}

AnimationState::AnimationState(SkeletonData& data) : m_data(&data) {}

AnimationState::~AnimationState() = default;

// Creating track 5 in an empty state also makes tracks 0 to 4, which stay without entries. The
// pointer is good until m_tracks grows again.
AnimationState::Track* AnimationState::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    if (size_t(index) >= m_tracks.size()) {
        if (!create) return nullptr;
        m_tracks.resize(size_t(index) + 1);
    }
    return &m_tracks[size_t(index)];
}

void AnimationState::notify(TrackEntry& entry, TrackEvent type, const Event* event) {
    if (m_listener) m_pending.push_back({&entry, type, event});
}

void AnimationState::dispatch() {
    // Index loop: a listener may set animations, which queues more notifications.
    for (size_t i = 0; i < m_pending.size(); ++i) {
        // Copied because the listener may queue more notifications, and the growing vector would
        // leave a reference dangling.
        const Notification n = m_pending[i];
        if (m_listener) m_listener(*n.entry, n.type, n.event);
    }
    m_pending.clear();
}

// Keeps a dropped entry alive until the end of the next update(), since pending notifications hold
// its address.
void AnimationState::bury(std::unique_ptr<TrackEntry> entry) {
    if (entry) m_graveyard.push_back(std::move(entry));
}

// The old animation is noted in t.replaced, and the next apply() puts its properties back to setup
// before posing the new one. End is queued ahead of Start, so listeners hear them in that order.
void AnimationState::replaceCurrent(Track& t, std::unique_ptr<TrackEntry> entry) {
    if (t.current) {
        // An entry that never showed a frame left nothing to undo.
        if (t.current->m_trackLast >= 0.0f) t.replaced.push_back(t.current->m_animation);
        notify(*t.current, TrackEvent::End);
        bury(std::move(t.current));
    }
    t.current = std::move(entry);
    notify(*t.current, TrackEvent::Start);
}

void AnimationState::update(float dt) {
    dt *= m_timeScale;
    for (Track& t : m_tracks) {
        TrackEntry* e = t.current.get();
        if (!e) continue;
        float d = dt * e->m_timeScale;
        // For a current entry m_delay counts down to its start, and the overshoot becomes playing
        // time: delay 0.5 and a step of 0.75 leave d at 0.25.
        if (e->m_delay > 0.0f) {
            e->m_delay -= d;
            if (e->m_delay > 0.0f) continue;
            d = -e->m_delay;
            e->m_delay = 0.0f;
        }
        const float before = e->m_trackTime;
        e->m_trackTime += d;
        const float duration = e->m_animation->duration();
        // A loop completes when the count of whole passes rises: from 0.9 to 1.1 with duration 1
        // it goes from 0 to 1. A step across several loop ends still gives one Complete.
        if (e->m_loop) {
            if (duration > 0.0f && std::floor(before / duration) < std::floor(e->m_trackTime / duration))
                notify(*e, TrackEvent::Complete);
        } else if (before < duration && e->m_trackTime >= duration) {
            notify(*e, TrackEvent::Complete);
        }

        // Start queued entries whose time has come; the time past the switch carries over.
        while (e->m_next && e->m_trackTime >= e->m_next->m_delay) {
            const float past = e->m_trackTime - e->m_next->m_delay;
            // Converts back to unscaled time before the next entry's own scale applies: 0.25 past
            // at scale 2 is 0.125, which a next entry at scale 1 starts with. Scale 0 would divide
            // by zero.
            const float realPast = e->m_timeScale > 0.0f ? past / e->m_timeScale : 0.0f;
            std::unique_ptr<TrackEntry> next = std::move(e->m_next);
            // While queued, m_delay was the predecessor's track time at which to switch; left in
            // place it would now count down as a start delay.
            next->m_delay = 0.0f;
            next->m_trackTime = realPast * next->m_timeScale;
            next->m_trackLast = -1.0f;
            replaceCurrent(t, std::move(next));
            e = t.current.get();
        }

        // An entry with a successor stays current and holds its end pose until the switch. Without
        // one it moves to t.finished, which lets apply() show its end pose and pass on its last
        // events.
        if (!e->m_next && !e->m_loop && e->m_delay <= 0.0f && e->m_trackTime >= e->m_animation->duration()) {
            notify(*e, TrackEvent::End);
            bury(std::move(t.finished));
            t.finished = std::move(t.current);
        }
    }
    dispatch();
    // Has to follow dispatch(), whose notifications may point to these entries.
    m_graveyard.clear();
}

void AnimationState::applyEntry(TrackEntry& entry, Skeleton& skeleton, const uint8_t* lowerKeyed, bool fireEvents) {
    const Animation& animation = *entry.m_animation;
    const float duration = animation.duration();
    float time, last;
    if (entry.m_loop && duration > 0.0f) {
        // Both times wrap separately: 0.9 then 1.1 with duration 1 become last 0.9 and time 0.1,
        // and time below last is how the animation recognises the wrap.
        time = std::fmod(entry.m_trackTime, duration);
        last = entry.m_trackLast < 0.0f ? -1.0f : std::fmod(entry.m_trackLast, duration);
    } else {
        time = std::min(entry.m_trackTime, duration);
        last = entry.m_trackLast < 0.0f ? -1.0f : std::min(entry.m_trackLast, duration);
    }
    m_events.clear();
    animation.apply(skeleton, last, time, entry.m_loop, fireEvents ? &m_events : nullptr, lowerKeyed);
    for (const Event* e : m_events) notify(entry, TrackEvent::Event, e);
    // Stored unwrapped. A second apply() without an update() in between then covers an empty span
    // and does not repeat the events.
    entry.m_trackLast = entry.m_trackTime;
}

void AnimationState::apply(Skeleton& skeleton) {
    // Timelines index bones and slots of this state's data; another rig would be read out of range.
    if (&skeleton.data() != m_data.get()) {
        log("SKELETON: %s: state applied to a skeleton of other data", m_data->name().c_str());
        return;
    }
    const size_t properties =
        size_t(Animation::propertyCount(int(skeleton.bones().size()), int(skeleton.slots().size())));
    // Cleared on each call, so the marks reflect just the tracks applied so far in this pass.
    m_keyed.assign(properties, 0);
    for (Track& t : m_tracks) {
        // Runs before this track's entries are applied, so that they can overwrite the setup
        // values; properties marked by lower tracks are left alone.
        for (const Animation* replaced : t.replaced) replaced->resetToSetup(skeleton, m_keyed.data());
        t.replaced.clear();
        // Goes before the current entry, which may have started since and must win where both key
        // the same property.
        if (t.finished) {
            applyEntry(*t.finished, skeleton, m_keyed.data(), true);
            t.finished->m_animation->markKeyed(skeleton, m_keyed.data());
            bury(std::move(t.finished));
        }
        if (t.current && t.current->m_delay <= 0.0f) {
            applyEntry(*t.current, skeleton, m_keyed.data(), true);
            t.current->m_animation->markKeyed(skeleton, m_keyed.data());
        }
    }
    dispatch();
}

TrackEntry* AnimationState::setAnimation(int index, std::string_view name, bool loop) {
    const Animation* animation = m_data->findAnimation(name);
    if (!animation) {
        // The name is printed with an explicit length because a string_view need not end in a null
        // character.
        log("SKELETON: %s: no animation \"%.*s\"", m_data->name().c_str(), int(name.size()), name.data());
        return nullptr;
    }
    return setAnimation(index, *animation, loop);
}

TrackEntry* AnimationState::setAnimation(int index, const Animation& animation, bool loop) {
    Track* t = track(index, true);
    if (!t) {
        log("SKELETON: %s: bad track %d", m_data->name().c_str(), index);
        return nullptr;
    }
    // Drops whatever was queued, so the new entry starts with nothing behind it. Its Start
    // notification waits for the next update() or apply().
    if (t->current) bury(std::move(t->current->m_next));
    replaceCurrent(*t, std::make_unique<TrackEntry>(animation, index, loop));
    return t->current.get();
}

TrackEntry* AnimationState::addAnimation(int index, std::string_view name, bool loop, float delay) {
    const Animation* animation = m_data->findAnimation(name);
    if (!animation) {
        log("SKELETON: %s: no animation \"%.*s\"", m_data->name().c_str(), int(name.size()), name.data());
        return nullptr;
    }
    return addAnimation(index, *animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int index, const Animation& animation, bool loop, float delay) {
    Track* t = track(index, true);
    if (!t) {
        log("SKELETON: %s: bad track %d", m_data->name().c_str(), index);
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>(animation, index, loop);
    // A NaN delay would fail each comparison with the track time, and the queue would stall there.
    if (!std::isfinite(delay)) delay = 0.0f;
    if (!t->current) {
        entry->m_delay = std::max(delay, 0.0f);
        replaceCurrent(*t, std::move(entry));
        return t->current.get();
    }
    TrackEntry* last = t->current.get();
    while (last->m_next) last = last->m_next.get();
    // Zero or less counts from the end of the entry before: duration 2 and delay -0.5 switch at
    // 1.5. For a looping current entry at track time 4.5 the end is 2 * (2 + 1) = 6. A positive
    // delay is taken as that entry's track time directly.
    if (delay <= 0.0f) {
        const float duration = last->m_animation->duration();
        float end = duration;
        // A looping current entry hands over at its next loop end, not at its first.
        if (last->m_loop && last == t->current.get() && duration > 0.0f)
            end = duration * (std::floor(last->m_trackTime / duration) + 1.0f);
        delay = std::max(end + delay, 0.0f);
    }
    entry->m_delay = delay;
    last->m_next = std::move(entry);
    return last->m_next.get();
}

// Entries queued behind the current one go with it, as it owns the chain. With t.replaced emptied
// too, nothing is put back to setup and the skeleton keeps its present pose.
void AnimationState::clearTrack(int index) {
    Track* t = track(index, false);
    if (!t) return;
    if (t->current) {
        notify(*t->current, TrackEvent::End);
        bury(std::move(t->current));
    }
    bury(std::move(t->finished));
    t->replaced.clear();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < m_tracks.size(); ++i) clearTrack(int(i));
}

// Null for a track that does not exist or whose last entry has finished. The state keeps
// ownership, so the pointer should not be held across updates.
TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || size_t(index) >= m_tracks.size()) return nullptr;
    return m_tracks[size_t(index)].current.get();
}

}  // namespace zv::skeleton
