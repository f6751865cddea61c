/*
 * Drives a node's percentage linearly between two values through the ProgressTarget interface.
 * Starting reads the current percentage when m_fromCurrent asks for it, and update then writes
 * blended values.
 */
#include "engine/actions/Progress.hpp"

#include "engine/actions/ProgressTarget.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* action = makeAutoreleased<ProgressFromTo>();
    action->initWithDuration(duration);
    action->m_from = fromPercent;
    action->m_to = toPercent;
    return action;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // ProgressTarget is no base of Node, so only a dynamic_cast can find it; a failed cast gives
    // null.
    auto* progress = dynamic_cast<ProgressTarget*>(target);
    if (!progress) {
        log("ACTIONS: %s on a %s, which has no percentage", description().c_str(), target->typeName());
        return;
    }
    if (m_fromCurrent) m_from = progress->getPercentage();
}

void ProgressFromTo::update(float t) {
    // The cast also covers a null target. From 20 to 80, t 0.25 sets 35.
    if (auto* progress = dynamic_cast<ProgressTarget*>(m_target)) progress->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressTo* ProgressTo::create(float duration, float toPercent) {
    auto* action = makeAutoreleased<ProgressTo>();
    action->initWithDuration(duration);
    action->m_to = toPercent;
    // Leaves m_from to be read in startWithTarget, so a rerun begins at the percentage shown then.
    action->m_fromCurrent = true;
    return action;
}

ProgressFromTo* ProgressTo::reverse() const {
    log("ACTIONS: ProgressTo has no reverse");
    return nullptr;
}

}  // namespace zv
