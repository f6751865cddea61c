/*
 * Keeps the clock of timed actions: each step adds the frame's time and hands update a progress
 * from 0 to 1. Starting resets the clock, so an action can run again.
 */
#include "engine/actions/Action.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"

namespace zv {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    const bool ok = std::isfinite(duration) && duration >= 0.0f;
    m_duration = ok ? duration : 0.0f;
    if (!ok) log("ACTIONS: invalid duration %f taken as 0", static_cast<double>(duration));
    return ok;
}

bool ActionInterval::isDone() const {
    // Requiring a first step lets a zero-duration action still receive its update(1).
    return !m_firstStep && m_elapsed + kActionTimeEpsilon >= m_duration;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    m_firstStep = true;
}

void ActionInterval::step(float dt) {
    m_firstStep = false;
    m_elapsed += std::max(0.0f, dt);
    float t = 1.0f;
    // A zero duration counts as done here, so the division is never by zero. 0.5 s into 2 s gives
    // 0.25.
    if (!isDone()) t = std::clamp(static_cast<float>(m_elapsed / m_duration), 0.0f, 1.0f);
    update(t);
}

ActionInterval* ActionInterval::clone() const {
    log("ACTIONS: %s cannot be cloned", description().c_str());
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const {
    log("ACTIONS: %s has no reverse", description().c_str());
    return nullptr;
}

}  // namespace zv
