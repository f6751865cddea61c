/*
 * Fades a node's colour from the one it has at the start to a given end, blending each channel
 * separately.
 */
#include "engine/actions/Tint.hpp"

#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // Clamped before the cast, since an ease may overshoot: 200 to 250 at t 1.2 gives 260, kept at
    // 255. Rounding makes 127.5 into 128.
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}
}  // namespace

TintTo* TintTo::create(float duration, Color3B color) {
    auto* action = makeAutoreleased<TintTo>();
    action->initWithDuration(duration);
    action->m_end = color;
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    // No special case is needed at t 1, where the blend of whole channel values gives the end
    // exactly.
    m_target->setColor({mix(m_start.r, m_end.r, t), mix(m_start.g, m_end.g, t), mix(m_start.b, m_end.b, t)});
}

TintTo* TintTo::reverse() const {
    log("ACTIONS: TintTo has no reverse");
    return nullptr;
}

}  // namespace zv
