/*
 * Runs an inner action over and over, either a set number of times or without end. Repeat turns
 * its own elapsed time into a count of finished runs plus a fraction of the current one, and
 * drives the inner action through update, so it also works inside a Sequence or Spawn.
 * RepeatForever instead steps the inner action with its own clock and restarts it when it is done.
 * The inner action may stop its owner from within a call, so both check m_target again before
 * going on.
 */
#include "engine/actions/Repeat.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

Repeat* Repeat::create(ActionInterval* action, unsigned times) {
    if (!action) {
        log("ACTIONS: Repeat of nothing");
        return nullptr;
    }
    auto* repeat = makeAutoreleased<Repeat>();
    repeat->m_inner = action;
    repeat->m_times = times;
    // The total of all runs, so 3 runs of 0.5 s last 1.5 s; update scales t by it.
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    return repeat;
}

bool Repeat::forever() const { return m_times >= kRepeatForever; }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerStarted = false;
}

// Starting waits until a run is due, so each run reads the state that the one before left on the
// target.
void Repeat::startInner() {
    if (m_innerStarted) return;
    m_innerStarted = true;
    m_inner->startWithTarget(m_target);
}

void Repeat::stop() {
    // An inner action that has already lost its target must not be stopped twice.
    if (m_innerStarted && m_inner->getTarget()) m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    // An endless repeat is never done; one with zero times is done after its first step, without
    // running anything.
    if (forever() || m_times == 0) return m_times == 0 && !m_firstStep;
    return !m_firstStep && m_completed >= m_times;
}

void Repeat::step(float dt) {
    // Counted in double seconds so that long runs keep their beat.
    m_firstStep = false;
    m_elapsed += std::max(0.0f, dt);
    // The tolerance lets a sum of frame times that falls just short of the duration still count as
    // the end.
    const bool final = !forever() && m_elapsed + kActionTimeEpsilon >= m_duration;
    advanceTo(m_elapsed, final);
}

void Repeat::update(float t) { advanceTo(static_cast<double>(t) * m_duration, !forever() && t == 1.0f); }

// Finishes the runs that lie before `time`, then places the current one. With 3 runs of 0.5 s,
// time 1.2 completes two runs and updates the third at 0.4.
void Repeat::advanceTo(double time, bool final) {
    if (!m_target || m_times == 0) return;
    const double length = m_inner->getDuration();
    unsigned target = m_completed;
    // Without a length there is nothing to divide by, so the number of runs is chosen directly.
    if (length <= 0.0) {
        target = forever() ? m_completed + 1 : m_times;
    } else if (final) {
        target = m_times;
    } else {
        const double runs = std::floor((time + kActionTimeEpsilon) / length);
        target = static_cast<unsigned>(std::clamp(runs, 0.0, static_cast<double>(m_times)));
        // An ease may overshoot before the end: at time 1.65 of 3 runs of 0.5 s, the third run
        // stays current and gets 1.3.
        if (!forever() && target >= m_times) target = m_times - 1;  // the last run ends only at the end
    }
    while (m_completed < target) {
        startInner();
        if (!m_target) return;
        m_inner->update(1.0f);
        if (!m_target) return;
        // Cleared before the inner stop, so a stop() of this action from inside that call does not
        // stop the inner one again.
        m_innerStarted = false;
        if (m_inner->getTarget()) m_inner->stop();
        if (!m_target) return;
        // The count halts at kRepeatForever, so it cannot wrap on an endless run.
        if (m_completed < kRepeatForever) ++m_completed;
    }
    if (length <= 0.0 || (!forever() && m_completed >= m_times)) return;
    startInner();
    if (!m_target) return;
    m_inner->update(static_cast<float>((time - static_cast<double>(m_completed) * length) / length));
}

Repeat* Repeat::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner, m_times) : nullptr;
}

Repeat* Repeat::reverse() const {
    ActionInterval* inner = m_inner->reverse();
    return inner ? create(inner, m_times) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("ACTIONS: RepeatForever of nothing");
        return nullptr;
    }
    auto* repeat = makeAutoreleased<RepeatForever>();
    repeat->m_inner = action;
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    m_inner->step(dt);
    if (!m_target || !m_inner->isDone()) return;
    // Read before the stop and restart below: a 0.5 s action that reached 0.53 leaves 0.03 for the
    // next run.
    const double over = m_inner->getElapsed() - m_inner->getDuration();
    if (m_inner->getTarget()) m_inner->stop();
    if (!m_target) return;
    m_inner->startWithTarget(m_target);
    // Carry the time past the end into the next run, so the beat does not drift.
    if (over > kActionTimeEpsilon && m_inner->getDuration() > 0.0f) m_inner->step(static_cast<float>(over));
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = m_inner->reverse();
    return inner ? create(inner) : nullptr;
}

}  // namespace zv
