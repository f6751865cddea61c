/*
 * Moves a node's opacity in a straight line from the value it has at start to m_end; FadeIn and
 * FadeOut only fix that end at 255 or 0.
 */
#include "engine/actions/Fade.hpp"

#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = makeAutoreleased<FadeTo>();
    action->initWithDuration(duration);
    action->m_end = opacity;
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    const float value = static_cast<float>(m_start) + (static_cast<float>(m_end) - static_cast<float>(m_start)) * t;
    // From 200 to 100, t = 0.25 gives 175. An overshooting ease can push the value out of range,
    // and without the clamp 280 would wrap to 24.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, value)))));
}

FadeTo* FadeTo::reverse() const {
    log("ACTIONS: FadeTo has no reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) {
    auto* action = makeAutoreleased<FadeIn>();
    action->initWithDuration(duration);
    action->m_end = 255;
    return action;
}

// Defined here because FadeOut is declared after FadeIn.
FadeTo* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = makeAutoreleased<FadeOut>();
    action->initWithDuration(duration);
    action->m_end = 0;
    return action;
}

}  // namespace zv
