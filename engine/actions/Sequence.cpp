#include "engine/actions/Sequence.hpp"

#include "engine/base/Log.hpp"

namespace zv {

Sequence* Sequence::create(const std::vector<ActionInterval*>& actions) {
    auto* sequence = makeAutoreleased<Sequence>();
    double total = 0.0;
    for (ActionInterval* action : actions) {
        if (!action) continue;
        sequence->m_actions.emplace_back(action);
        sequence->m_starts.push_back(total);
        total += action->getDuration();
        sequence->m_ends.push_back(total);
    }
    sequence->initWithDuration(static_cast<float>(total));
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) {
        m_currentStarted = false;
        ActionInterval* current = m_actions[m_current].get();
        if (current->getTarget()) current->stop();
    }
    ActionInterval::stop();
}

void Sequence::startCurrent() {
    if (m_currentStarted) return;
    m_currentStarted = true;
    m_actions[m_current]->startWithTarget(m_target);
}

void Sequence::update(float t) {
    if (!m_target || m_actions.empty()) return;
    advanceTo(static_cast<double>(t) * m_duration, t == 1.0f);
}

void Sequence::advanceTo(double time, bool final) {
    const size_t n = m_actions.size();
    size_t reached = n;  // index of the action that holds `time`
    if (!final) {
        // Time mostly moves forwards: start looking at the action that runs now.
        reached = m_current < n && time + kActionTimeEpsilon >= m_starts[m_current] ? m_current : 0;
        while (reached < n && m_ends[reached] <= time + kActionTimeEpsilon) ++reached;
        if (reached == n) reached = n - 1;  // an overshooting ease stays on the last action
    }
    if (reached < m_current) {
        // Easing went backwards past a boundary: restart from the action it fell into.
        if (m_currentStarted && m_current < n && m_actions[m_current]->getTarget()) m_actions[m_current]->stop();
        m_current = reached;
        m_currentStarted = false;
    }
    // Every action passed in this step runs to its end; each call may stop us (RemoveSelf,
    // a callback that stops the node's actions), so check the target after each one.
    while (m_current < reached) {
        startCurrent();
        if (!m_target) return;
        ActionInterval* action = m_actions[m_current].get();
        action->update(1.0f);
        if (!m_target) return;
        m_currentStarted = false;
        if (action->getTarget()) action->stop();
        if (!m_target) return;
        ++m_current;
    }
    if (m_current >= n) return;
    startCurrent();
    if (!m_target) return;
    ActionInterval* action = m_actions[m_current].get();
    const double length = m_ends[m_current] - m_starts[m_current];
    const double local = length > 0.0 ? (time - m_starts[m_current]) / length : 1.0;
    action->update(static_cast<float>(local));
}

Sequence* Sequence::clone() const {
    std::vector<ActionInterval*> copies;
    for (const auto& action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<ActionInterval*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        ActionInterval* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace zv
