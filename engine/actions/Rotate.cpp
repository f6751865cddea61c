/*
 * Turns a node to an angle or by an angle, in a 2-D form that sets z alone or a 3-D form that sets
 * three angles. Both classes record all the angles at the start and compute each update from that
 * record, so errors do not build up over the frames. Unlike MoveBy, they overwrite angles in the
 * form they set if something else changes them during the run.
 */
#include "engine/actions/Rotate.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

namespace {
// Blends the angles as plain numbers, without wrapping: 350 to 10 at t 0.5 gives 180. The unused w
// is set to 0.
Vec4 lerp(Vec4 a, Vec4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 0.0f};
}

// All three angles in 3-D, else only z, the 2-D rotation.
void applyRotation(Node* target, Vec4 angles, bool is3D) {
    if (is3D) target->setRotation3D(angles);
    else target->setRotation(angles.z);
}
}  // namespace

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = makeAutoreleased<RotateTo>();
    action->initWithDuration(duration);
    action->m_end = {0, 0, degrees, 0};
    return action;
}

RotateTo* RotateTo::create(float duration, Vec4 degrees3D) {
    auto* action = makeAutoreleased<RotateTo>();
    action->initWithDuration(duration);
    action->m_end = degrees3D;
    action->m_is3D = true;
    return action;
}

// The overload carries the mode: a 2-D action copied through the Vec4 form would also write its
// zero x and y to the node.
RotateTo* RotateTo::clone() const { return m_is3D ? create(m_duration, m_end) : create(m_duration, m_end.z); }

RotateTo* RotateTo::reverse() const {
    log("ACTIONS: RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation3D();
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // Writes the end itself at t 1, as the blend could miss it by a rounding step. Other values of
    // t, even past 1, go through the blend.
    applyRotation(m_target, t == 1.0f ? m_end : lerp(m_start, m_end, t), m_is3D);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = makeAutoreleased<RotateBy>();
    action->initWithDuration(duration);
    action->m_delta = {0, 0, degrees, 0};
    return action;
}

RotateBy* RotateBy::create(float duration, Vec4 degrees3D) {
    auto* action = makeAutoreleased<RotateBy>();
    action->initWithDuration(duration);
    action->m_delta = degrees3D;
    action->m_is3D = true;
    return action;
}

RotateBy* RotateBy::clone() const { return m_is3D ? create(m_duration, m_delta) : create(m_duration, m_delta.z); }

RotateBy* RotateBy::reverse() const {
    // Negates the turn, not the end angle, so the reverse works from any start.
    const Vec4 back{-m_delta.x, -m_delta.y, -m_delta.z, 0};
    return m_is3D ? create(m_duration, back) : create(m_duration, back.z);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation3D();
}

void RotateBy::update(float t) {
    if (!m_target) return;
    // A start of 30 turned by 90 is at 75 for t 0.5.
    const Vec4 now{m_start.x + m_delta.x * t, m_start.y + m_delta.y * t, m_start.z + m_delta.z * t, 0};
    applyRotation(m_target, now, m_is3D);
}

}  // namespace zv
