/*
 * Wraps an action and bends its progress. The wrapper takes over the inner action's duration; each
 * update passes t through the virtual ease() and hands the result straight to the inner update().
 * Starting and stopping are forwarded, so the inner action works on the same target. The concrete
 * classes supply the curve, and build copies and reverses from a copied or reversed inner action.
 */
#include "engine/actions/Ease.hpp"

#include "engine/actions/Easing.hpp"
#include "engine/base/Log.hpp"

namespace zv {

// False leaves the wrapper without an inner action. The other methods need one, so the create
// functions turn null away first.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ACTIONS: easing of nothing");
        return false;
    }
    m_inner = action;
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action may have no target, for example when the wrapper was never started; then
    // there is nothing to stop.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

// The end bypasses the curve, since rounding in its float maths could leave the inner action just
// short of its final state. Before that, a back curve can pass on values below 0 or above 1.
void ActionEase::update(float t) { m_inner->update(t == 1.0f ? 1.0f : ease(t)); }

// Reverse names the curve that is this one played backwards, 1 - f(1 - t): for sine in, that is
// sine out. A null reverse of the inner action, as FadeTo gives, makes the result null too.
#define ZV_DEFINE_EASE(Name, Reverse, Curve)                                     \
    Name* Name::create(ActionInterval* action) {                                 \
        if (!action) {                                                           \
            log("ACTIONS: " #Name " of nothing");                                \
            return nullptr;                                                      \
        }                                                                        \
        auto* ease = makeAutoreleased<Name>();                                   \
        ease->initWithAction(action);                                            \
        return ease;                                                             \
    }                                                                            \
    float Name::ease(float t) const { return Curve(t); }                         \
    Name* Name::clone() const {                                                  \
        ActionInterval* inner = m_inner->clone();                                \
        return inner ? create(inner) : nullptr;                                  \
    }                                                                            \
    ActionEase* Name::reverse() const {                                          \
        ActionInterval* inner = m_inner->reverse();                              \
        return inner ? Reverse::create(inner) : nullptr;                         \
    }

// The InOut curves are their own mirror image, so they name themselves as Reverse.
ZV_DEFINE_EASE(EaseSineIn, EaseSineOut, easeSineIn)
ZV_DEFINE_EASE(EaseSineOut, EaseSineIn, easeSineOut)
ZV_DEFINE_EASE(EaseSineInOut, EaseSineInOut, easeSineInOut)
ZV_DEFINE_EASE(EaseBackIn, EaseBackOut, easeBackIn)
ZV_DEFINE_EASE(EaseBackOut, EaseBackIn, easeBackOut)
ZV_DEFINE_EASE(EaseBackInOut, EaseBackInOut, easeBackInOut)
ZV_DEFINE_EASE(EaseBounceIn, EaseBounceOut, easeBounceIn)
ZV_DEFINE_EASE(EaseBounceOut, EaseBounceIn, easeBounceOut)
ZV_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, easeBounceInOut)
#undef ZV_DEFINE_EASE

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = makeAutoreleased<EaseIn>();
    ease->initWithAction(action);
    ease->m_rate = rate;
    return ease;
}
float EaseIn::ease(float t) const { return easeIn(t, m_rate); }
EaseIn* EaseIn::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner, m_rate) : nullptr;
}
ActionEase* EaseIn::reverse() const {
    ActionInterval* inner = m_inner->reverse();
    return inner ? EaseOut::create(inner, 1.0f / m_rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = makeAutoreleased<EaseOut>();
    ease->initWithAction(action);
    ease->m_rate = rate;
    return ease;
}
// With rate 2, t = 0.25 becomes 0.5.
float EaseOut::ease(float t) const { return easeOut(t, m_rate); }
EaseOut* EaseOut::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner, m_rate) : nullptr;
}
ActionEase* EaseOut::reverse() const {
    ActionInterval* inner = m_inner->reverse();
    return inner ? EaseIn::create(inner, 1.0f / m_rate) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = makeAutoreleased<EaseInOut>();
    ease->initWithAction(action);
    ease->m_rate = rate;
    return ease;
}
float EaseInOut::ease(float t) const { return easeInOut(t, m_rate); }
EaseInOut* EaseInOut::clone() const {
    ActionInterval* inner = m_inner->clone();
    return inner ? create(inner, m_rate) : nullptr;
}
// The two halves of the curve mirror each other, so the same rate serves both directions.
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* inner = m_inner->reverse();
    return inner ? create(inner, m_rate) : nullptr;
}

}  // namespace zv
