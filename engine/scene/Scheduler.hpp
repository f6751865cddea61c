#pragma once
// Per-target timed callbacks and per-frame updates, stepped once a frame by the director.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zv {

/// Runs callbacks for targets (any address; nodes use themselves). Every registration is keyed by
/// (target, key), so scheduling a pending key again replaces it and restarts its clock.
/// Registering, unscheduling and pausing from inside a callback is safe; what is registered
/// during a frame's update first counts time in the next frame.
class Scheduler {
public:
    /// Receives the seconds since its previous call (or since it was scheduled).
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `callback` after `delay` s (or after `interval` when `delay` is 0), then every
    /// `interval` s (0 = every frame) for `repeat` further calls; kRepeatForever never stops.
    /// `paused` is the target's state when it has nothing registered yet.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    /// One call after `delay` s.
    void scheduleOnce(Callback callback, void* target, float delay, bool paused, const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    /// Drops the target's timers and its per-frame update.
    void unscheduleAllForTarget(void* target);
    /// Drops the target's timers but keeps its per-frame update.
    void unscheduleAllCallbacksForTarget(void* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    /// Calls `callback` every frame, lower priorities first (equal ones in registration order).
    /// A target has at most one update; registering again replaces it.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    [[nodiscard]] bool isUpdateScheduled(const void* target) const;

    /// A paused target's timers and update hold still (their clocks stop).
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    /// One frame: per-frame updates by priority, then the timers in registration order.
    void update(float dt);

    /// Live timers (not counting per-frame updates).
    [[nodiscard]] size_t timerCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;

    TargetEntry* entryFor(void* target, bool paused);
    [[nodiscard]] TargetEntry* find(const void* target) const;
    void stepTimer(TargetEntry& entry, Timer& timer, float dt);
    void collectGarbage();

    std::unordered_map<const void*, TargetEntry*> m_index;
    std::vector<std::unique_ptr<TargetEntry>> m_targets;  // registration order
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;  // sorted by priority, stable
    std::vector<std::unique_ptr<UpdateEntry>> m_newUpdates;  // registered during update()
    int m_updating = 0;
    bool m_garbage = false;
};

}  // namespace zv
