/*
 * Builds short scale and move actions and starts them on the caller's node. The pulses come in two
 * kinds: ScaleInOutEffect and ScaleInOutEffectOnce work from the scale the node has at the call,
 * the two ending in 1 from the screen-fit factors. Nothing here stops an earlier effect, so two
 * pulses started on one node run against each other.
 */
#include "common/Effects.hpp"

#include "common/ScreenFit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/scene/Node.hpp"

using namespace zv;

namespace {
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

ActionInterval* pulse(float duration, Vec2 to, Vec2 back) {
    return Sequence::create(ScaleTo::create(duration, to.x, to.y), ScaleTo::create(duration, back.x, back.y));
}
}  // namespace

void TapEffect(Node* node) {
    const float u = screenFitU();
    auto* pop = Sequence::create(ScaleTo::create(0.2f, 1.1f * u), ScaleTo::create(0.2f, u));
    pop->setTag(kTapEffectTag);
    node->runAction(EaseBackOut::create(pop));
}

void ScaleInOutEffect(Node* node) {
    // Call it at the node's resting scale: started at 1.05 in mid-pulse, it would swing between
    // 1.05 and 1.15 from then on.
    const Vec2 s{node->getScaleX(), node->getScaleY()};
    node->runAction(tagged(RepeatForever::create(pulse(0.5f, s + Vec2{0.1f, 0.1f}, s)), kPulseEffectTag));
}

void ScaleInOutEffectOnce(Node* node) {
    const Vec2 s{node->getScaleX(), node->getScaleY()};
    node->runAction(tagged(pulse(0.2f, s - Vec2{0.1f, 0.1f}, s), kPulseEffectTag));
}

void ScaleInOutEffect1(Node* node) {
    const Vec2 fit{screenFitX(), screenFitY()};
    node->runAction(tagged(RepeatForever::create(pulse(0.5f, fit * 1.1f, fit)), kPulseEffectTag));
}

void ScaleInOutEffectOnce1(Node* node) {
    const Vec2 fit{screenFitX(), screenFitY()};
    node->runAction(tagged(pulse(0.2f, fit * 1.1f, fit), kPulseEffectTag));
}

void MoveToPositionEffect(Node* node, Vec2 position, float delay) {
    auto* move = EaseBackOut::create(MoveTo::create(1.0f, position));
    move->setTag(kMoveEffectTag);
    node->runAction(Sequence::create(DelayTime::create(delay), move));
}

void ToolBackToPositionEffect(Node* draggedTool, Node* restingTool, Vec2 position, float delay) {
    auto* move = EaseSineOut::create(MoveTo::create(1.0f, position));
    move->setTag(kMoveEffectTag);
    draggedTool->runAction(Sequence::create(DelayTime::create(delay), move, Place::create({200000.0f, 200000.0f})));
    // The added 1.0 s is the length of the glide: with a delay of 0.5 s the resting tool shows at
    // 1.5 s, as the dragged one is parked.
    restingTool->runAction(Sequence::create(DelayTime::create(delay + 1.0f), Show::create()));
}
