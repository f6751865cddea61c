/*
 * Steps timers and per-frame callbacks for targets known just by their address, which is hashed
 * and compared but never dereferenced. Each target has one TargetEntry, found through m_index,
 * that owns its timers and points to its update; the updates themselves sit in one list sorted by
 * priority. Callbacks may call back into the scheduler in the middle of update(), so removal there
 * just sets a dead flag and new updates wait in m_newUpdates. collectGarbage() merges and frees
 * them once m_updating is back to 0.
 */
#include "engine/scene/Scheduler.hpp"

#include <algorithm>
#include <cassert>

#include "engine/scene/Node.hpp"

namespace zv {

namespace {
// Timer boundaries within this many seconds count as reached, so that n frames of 1/60 s meet
// a delay of n/60 s despite rounding.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

struct Scheduler::Timer {
    Callback callback;
    std::string key;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;       // further calls after the first
    unsigned timesCalled = 0;
    double elapsed = 0.0;      // towards the next call
    // Full time since the last call, handed to the callback and reset to 0, whereas elapsed keeps
    // a remainder.
    double sinceLast = 0.0;
    bool dead = false;
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    TargetEntry* owner = nullptr;
    Callback callback;
    int priority = 0;
    bool dead = false;
};

struct Scheduler::TargetEntry {
    void* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;
    // Not owning: the entry lives in m_updates or m_newUpdates, and this goes null as soon as that
    // entry is marked dead.
    UpdateEntry* update = nullptr;
    // Must equal the number of timers not marked dead, so code that sets the flag also lowers this
    // count.
    size_t liveTimers = 0;
    bool dead = false;
};

// Defaulted here, where the nested types are complete, because destroying the unique_ptr members
// needs their definitions.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::find(const void* target) const {
    const auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

// An existing entry is returned unchanged. The raw pointer stays good when m_targets grows, since
// the vector moves the unique_ptrs and not the entries.
Scheduler::TargetEntry* Scheduler::entryFor(void* target, bool paused) {
    if (TargetEntry* entry = find(target)) return entry;
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry* raw = entry.get();
    m_targets.push_back(std::move(entry));
    m_index.emplace(target, raw);
    return raw;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    assert(target && callback);
    if (!target || !callback) return;
    TargetEntry* entry = entryFor(target, paused);
    entry->paused = paused;  // the target's word is current; an old entry may be stale
    // The old timer may be the one calling us, so retire it instead of overwriting it.
    for (auto& timer : entry->timers) {
        if (!timer->dead && timer->key == key) {
            timer->dead = true;
            --entry->liveTimers;
            m_garbage = true;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->key = key;
    // Negative times become 0; with interval 0 the timer is due on each step once any delay has
    // passed.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    entry->timers.push_back(std::move(timer));
    ++entry->liveTimers;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (auto& timer : entry->timers) {
        if (!timer->dead && timer->key == key) {
            timer->dead = true;  // it may be the one running; freed after the frame
            --entry->liveTimers;
            m_garbage = true;
        }
    }
    if (!m_updating) collectGarbage();
}

void Scheduler::unscheduleAllCallbacksForTarget(void* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (auto& timer : entry->timers) {
        if (!timer->dead) {
            timer->dead = true;
            --entry->liveTimers;
        }
    }
    m_garbage = true;
    if (!m_updating) collectGarbage();
}

// Each half looks the target up for itself, because the first may already have freed the entry.
void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    unscheduleAllCallbacksForTarget(target);
}

void Scheduler::unscheduleAll() {
    for (auto& entry : m_targets) {
        for (auto& timer : entry->timers) timer->dead = true;
        entry->liveTimers = 0;
        if (entry->update) {
            entry->update->dead = true;
            entry->update = nullptr;  // freed by the collection below
        }
    }
    for (auto& update : m_newUpdates) update->dead = true;
    m_garbage = true;
    if (!m_updating) collectGarbage();
}

// Dead timers can still sit in the list, so a matching key is not enough. A timer inside its last
// call already counts as unscheduled.
bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetEntry* entry = find(target);
    if (!entry) return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const auto& t) { return !t->dead && t->key == key; });
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    assert(target && callback);
    if (!target || !callback) return;
    // Must come before entryFor(): outside a frame this can free the target's whole entry, and a
    // pointer fetched earlier would dangle.
    unscheduleUpdate(target);
    TargetEntry* entry = entryFor(target, paused);
    entry->paused = paused;
    auto update = std::make_unique<UpdateEntry>();
    update->target = target;
    update->owner = entry;
    update->callback = std::move(callback);
    update->priority = priority;
    entry->update = update.get();
    // update() is walking m_updates by index; an insertion now could shift an entry that has
    // already run back under that index.
    if (m_updating) {
        m_newUpdates.push_back(std::move(update));
        return;
    }
    // The new entry goes behind those of equal priority: 0 added to 0, 0, 5 lands at index 2.
    const auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                     [](int p, const auto& u) { return p < u->priority; });
    m_updates.insert(at, std::move(update));
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetEntry* entry = find(target);
    if (!entry || !entry->update) return;
    entry->update->dead = true;
    entry->update = nullptr;
    m_garbage = true;
    if (!m_updating) collectGarbage();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    const TargetEntry* entry = find(target);
    return entry && entry->update;
}

// Does nothing for an unknown target, and the pause is not remembered for a later registration,
// which brings its own flag.
void Scheduler::pauseTarget(void* target) {
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetEntry* entry = find(target);
    return entry && entry->paused;
}

// With interval 0.1, no delay and steps of 0.06, the second step reaches 0.12, passes 0.12 to the
// callback and leaves 0.02 in elapsed. A single step of 0.35 calls once and keeps 0.1, not 0.25,
// so a long frame leaves at most one call owed.
void Scheduler::stepTimer(TargetEntry& entry, Timer& timer, float dt) {
    timer.elapsed += dt;
    timer.sinceLast += dt;
    // The delay stands in for the first interval and is not added to it: delay 2 and interval 0.5
    // give calls near 2, 2.5 and 3 s.
    const double due = timer.timesCalled == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeEpsilon < due) return;
    // At most one call a frame; the remainder keeps long-running intervals on the beat.
    timer.elapsed = std::clamp(timer.elapsed - due, 0.0, timer.interval);
    const float since = static_cast<float>(timer.sinceLast);
    timer.sinceLast = 0.0;
    ++timer.timesCalled;
    // The first call is not part of repeat, so repeat 2 ends at the third call, when 3 > 2.
    const bool last = timer.repeat != kRepeatForever && timer.timesCalled > timer.repeat;
    // Retired before the callback runs, so the callback can schedule the same key again without
    // liveTimers dropping twice for this timer.
    if (last) {
        timer.dead = true;
        --entry.liveTimers;
        m_garbage = true;
    }
    // The timer object stays alive until the frame ends even if the callback retires it.
    timer.callback(since);
}

void Scheduler::update(float dt) {
    // A count and not a flag, so an update() nested in a callback leaves the collection to the
    // outermost one.
    ++m_updating;
    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry& update = *m_updates[i];
        if (update.dead || update.owner->paused) continue;
        update.callback(dt);
    }
    const size_t targetCount = m_targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TargetEntry& entry = *m_targets[i];
        if (entry.dead || entry.paused || entry.liveTimers == 0) continue;
        const size_t timerCount = entry.timers.size();
        for (size_t k = 0; k < timerCount; ++k) {
            Timer& timer = *entry.timers[k];
            if (timer.dead) continue;
            stepTimer(entry, timer, dt);
            // The callback may have paused its own target, which must hold back the rest of its
            // timers in this same frame.
            if (entry.dead || entry.paused) break;
        }
    }
    --m_updating;
    if (!m_updating) collectGarbage();
}

void Scheduler::collectGarbage() {
    if (!m_newUpdates.empty()) {
        for (auto& update : m_newUpdates) {
            if (update->dead) continue;
            const int priority = update->priority;
            const auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                             [](int p, const auto& u) { return p < u->priority; });
            m_updates.insert(at, std::move(update));
        }
        m_newUpdates.clear();
        m_garbage = true;
    }
    if (!m_garbage) return;
    m_garbage = false;
    std::erase_if(m_updates, [](const auto& u) { return u->dead; });
    for (auto& entry : m_targets) {
        std::erase_if(entry->timers, [](const auto& t) { return t->dead; });
        if (entry->timers.empty() && !entry->update) {
            entry->dead = true;
            // Must go together with the entry, or find() would hand out a freed pointer.
            m_index.erase(entry->target);
        }
    }
    std::erase_if(m_targets, [](const auto& e) { return e->dead; });
}

size_t Scheduler::timerCount() const {
    size_t count = 0;
    for (const auto& entry : m_targets) count += entry->liveTimers;
    return count;
}

}  // namespace zv
