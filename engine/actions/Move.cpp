/*
 * Moves a node in a straight line by shifting its position, so several moves can share one node.
 * startWithTarget must run before update, as it records the start that update builds on.
 */
#include "engine/actions/Move.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* action = makeAutoreleased<MoveBy>();
    action->initWithDuration(duration);
    action->m_delta = delta;
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
    m_moved = false;
}

void MoveBy::update(float t) {
    if (!m_target) return;
    const Vec2 current = m_target->getPosition();
    if (current != m_previous) {
        // Takes others' changes into the start: with delta 100, t 0.5 sets 50; if pushed to 60,
        // the start becomes 10 and t 0.6 gives 70.
        m_start += current - m_previous;
        m_moved = true;
    }
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    auto* action = makeAutoreleased<MoveTo>();
    action->initWithDuration(duration);
    action->m_end = position;
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured at the start, so each run heads for the end from wherever the node is then.
    m_delta = m_end - target->getPosition();
}

void MoveTo::update(float t) {
    MoveBy::update(t);
    // start + (end - start) may miss the end by a rounding step.
    if (m_target && t == 1.0f && !m_moved) {
        // Skipped once another change was seen, since snapping to the end would wipe it out.
        m_target->setPosition(m_end);
        m_previous = m_end;
    }
}

MoveTo* MoveTo::reverse() const {
    log("ACTIONS: MoveTo has no reverse");
    return nullptr;
}

}  // namespace zv
