/*
 * Scales a node linearly on x and y between the scale found at the start and an end scale. ScaleBy
 * only works out that end from its factors and leaves the updates to ScaleTo.
 */
#include "engine/actions/Scale.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* action = makeAutoreleased<ScaleTo>();
    action->initWithDuration(duration);
    action->m_endX = sx;
    action->m_endY = sy;
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Sets the exact end, free of rounding from the blend.
    if (t == 1.0f) {
        m_target->setScale(m_endX, m_endY);
        return;
    }
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

ScaleTo* ScaleTo::reverse() const {
    log("ACTIONS: ScaleTo has no reverse");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* action = makeAutoreleased<ScaleBy>();
    action->initWithDuration(duration);
    action->m_byX = sx;
    action->m_byY = sy;
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first, as it reads the start scale multiplied here: a scale of 2 by
    // 1.5 ends at 3. Each start works out the end afresh, so repeated runs compound.
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

ScaleBy* ScaleBy::reverse() const {
    // The reverse divides by the factors, so a factor of 2 becomes 0.5 and 0 has no inverse.
    if (m_byX == 0.0f || m_byY == 0.0f) {
        log("ACTIONS: ScaleBy by 0 has no reverse");
        return nullptr;
    }
    return create(m_duration, 1.0f / m_byX, 1.0f / m_byY);
}

}  // namespace zv
