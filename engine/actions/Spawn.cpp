/*
 * Runs several actions on one target at once, turning its own progress into a separate fraction
 * for each. m_finished records which ones have ended, so that update and stop pass them over. An
 * action may stop the whole group from within a call, which is why m_target is checked between
 * them.
 */
#include "engine/actions/Spawn.hpp"

#include <algorithm>

namespace zv {

Spawn* Spawn::create(const std::vector<ActionInterval*>& actions) {
    auto* spawn = makeAutoreleased<Spawn>();
    float longest = 0.0f;
    for (ActionInterval* action : actions) {
        if (!action) continue;
        spawn->m_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must come before the actions start, since a stop() during the loop walks these flags.
    m_finished.assign(m_actions.size(), false);
    for (auto& action : m_actions) {
        action->startWithTarget(target);
        if (!m_target) return;
    }
}

void Spawn::stop() {
    // The second bound covers a group that was never started, whose flags are still empty.
    for (size_t i = 0; i < m_actions.size() && i < m_finished.size(); ++i) {
        if (!m_finished[i] && m_actions[i]->getTarget()) m_actions[i]->stop();
        m_finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const bool final = t == 1.0f;
    const double time = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_target) return;
        if (m_finished[i]) continue;
        ActionInterval* action = m_actions[i].get();
        const double length = action->getDuration();
        // The longest action may overshoot under easing; the others end on time.
        const bool ends = final || (length < m_duration && time + kActionTimeEpsilon >= length);
        if (ends) {
            m_finished[i] = true;
            action->update(1.0f);
            if (!m_target) return;
            if (action->getTarget()) action->stop();
        } else {
            // A zero length cannot be divided by, so such an action gets its end value.
            action->update(length > 0.0 ? static_cast<float>(time / length) : 1.0f);
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<ActionInterval*> copies;
    for (const auto& action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<ActionInterval*> reversed;
    // Reversed actions all begin together; a shorter one is not delayed to line up with the end of
    // the longest.
    for (const auto& action : m_actions) {
        ActionInterval* back = action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace zv
