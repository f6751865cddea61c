/*
 * Moves a node along its delta in a straight line, with parabolic hops added to y. JumpTo reuses
 * this by working out the delta from its end position at start.
 */
#include "engine/actions/Jump.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    auto* action = makeAutoreleased<JumpBy>();
    action->initWithDuration(duration);
    action->m_delta = delta;
    action->m_height = height;
    action->m_jumps = std::max(1, jumps);
    return action;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // hop is the progress within the current jump. With 2 jumps, t = 0.25 gives hop 0.5 and the
    // full height; t = 1 gives hop 0, so no height is left at the end.
    const float hop = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    const float y = m_height * 4.0f * hop * (1.0f - hop);
    const Vec2 current = m_target->getPosition();
    // Takes in moves made by others since the last update, so they add up instead of being
    // overwritten.
    m_start += current - m_previous;
    const Vec2 next = m_start + Vec2{m_delta.x * t, m_delta.y * t + y};
    m_target->setPosition(next);
    m_previous = next;
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    auto* action = makeAutoreleased<JumpTo>();
    action->initWithDuration(duration);
    action->m_end = position;
    action->m_height = height;
    action->m_jumps = std::max(1, jumps);
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
}

JumpTo* JumpTo::reverse() const {
    log("ACTIONS: JumpTo has no reverse");
    return nullptr;
}

}  // namespace zv
