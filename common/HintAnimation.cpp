/*
 * Shows the player where to tap or drag with four sprites: a sliding hand, a round marker, a
 * tapping hand and an arrow. Each show method stops the old actions of its sprite, sets its start
 * pose and runs new ones, so a sprite carries one hint at a time, while different sprites can show
 * together. The sliding hand serves the one-way, two-way and blink hints alike. Sprites out of use
 * are parked far off, hidden or made transparent, and HideHint ends all four hints at once.
 */
#include "common/HintAnimation.hpp"

#include "core/SceneFactory.hpp"
#include "common/ScreenFit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/Sprite.hpp"

using namespace zv;

namespace {
constexpr Vec2 kFarPark{1000000.0f, 1000000.0f};
constexpr Vec2 kArrowPark{100000.0f, 100000.0f};
constexpr Vec2 kHandHidden{10000.0f, 10000.0f};
constexpr Vec2 kMarkerHidden{10000.0f, 100000.0f};

constexpr Vec2 kArrowOffsets[] = {{0, -15}, {0, 15}, {15, 0}, {-15, 0}, {-15, -15}, {15, 15}, {15, -15}, {-15, 15}};

// A caller's count of −1 becomes the largest count, which the engine also treats as forever.
unsigned repeatCount(int count) { return static_cast<unsigned>(count); }

ActionInterval* forever(ActionInterval* action) { return Repeat::create(action, kRepeatForever); }
}  // namespace

HintAnimation* HintAnimation::create() { return createLayer<HintAnimation>(); }

Scene* HintAnimation::scene() { return createSceneWithLayer<HintAnimation>(); }

bool HintAnimation::init() {
    const float u = screenFitU();

    m_slideHand = Sprite::create("HandCommon.png");
    // The top left corner is the pivot, so it stays on the given point while the hand turns.
    m_slideHand->setAnchorPoint({0.0f, 1.0f});
    m_slideHand->setScale(u);
    m_slideHand->setPosition(kFarPark);
    m_slideHand->setOpacity(0);
    addChild(m_slideHand);

    m_roundMarker = Sprite::create("Common_Indication_Round.png");
    m_roundMarker->setScale(u);
    m_roundMarker->setPosition(kFarPark);
    m_roundMarker->setOpacity(0);
    addChild(m_roundMarker);

    m_tapHand = Sprite::createWithTexture(m_slideHand->getTexture());
    m_tapHand->setAnchorPoint({0.0f, 1.0f});
    m_tapHand->setScale(u);
    m_tapHand->setVisible(false);
    addChild(m_tapHand);

    m_arrow = Sprite::create("Common_ArrowIndication.png");
    m_arrow->setPosition(kArrowPark);
    addChild(m_arrow, 20);
    return true;
}

void HintAnimation::ShowTapHintHand(Vec2 point, float rotation, float delay, float scale) {
    const float u = screenFitU();
    m_tapHand->stopAllActions();
    m_tapHand->setVisible(false);
    m_tapHand->setAnchorPoint({0.0f, 1.0f});
    m_tapHand->setRotation(rotation);
    m_tapHand->setPosition(point);
    m_tapHand->setScale(scale * u);
    // The press goes to 0.8·u whatever `scale` is: with a scale of 1.2 the hand swings between
    // 1.2·u and 0.8·u, in 1.0 s a round with the pauses.
    auto* tap = Sequence::create(ScaleTo::create(0.3f, 0.8f * u), DelayTime::create(0.1f),
                                 ScaleTo::create(0.3f, scale * u), DelayTime::create(0.3f));
    m_tapHand->runAction(Sequence::create(DelayTime::create(delay), Show::create(), forever(tap)));
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int count,
                                        int moveTime) {
    const Vec2 from{fromX + 50.0f * screenFitX(), fromY};
    const Vec2 to{toX + 50.0f * screenFitX(), toY};
    m_slideHand->stopAllActions();
    // The angle is read from `m_rotation` now, so a later change shows only from the next hint on.
    m_slideHand->setRotation(static_cast<float>(m_rotation));
    // The hand stands here during the delay already; what keeps it unseen is the zero opacity that
    // init and HideHint leave, until the zero-length fade-in lifts it.
    m_slideHand->setPosition(from);
    // The hand goes back unseen, so the motion reads as one-way; with a `moveTime` of 2 a round
    // takes 2.2 s.
    auto* slide = Sequence::create(MoveTo::create(static_cast<float>(moveTime), to), Hide::create(),
                                   Place::create(from), DelayTime::create(0.2f), Show::create());
    m_slideHand->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0.0f),
                                            Repeat::create(slide, repeatCount(count)), Place::create(kHandHidden)));
}

void HintAnimation::roundHint(Vec2 point, float delay, float startScale, float appearScale, float low, float high) {
    const float u = screenFitU();
    m_roundMarker->setScale(startScale * u);
    m_roundMarker->stopAllActions();
    m_roundMarker->setLocalZOrder(100000);
    m_roundMarker->runAction(
        Sequence::create(DelayTime::create(delay), FadeIn::create(0.01f), ScaleTo::create(0.0f, appearScale * u)));
    m_roundMarker->setRotation(static_cast<float>(m_rotation));
    m_roundMarker->setVisible(true);
    m_roundMarker->setPosition(point);
    // This pulse runs beside the reveal above and does not wait for the delay; the zero opacity
    // left by init or a hide call covers it until then. A round lasts 1.02 s.
    m_roundMarker->runAction(forever(Sequence::create(ScaleTo::create(0.5f, low * u), DelayTime::create(0.01f),
                                                      ScaleTo::create(0.5f, high * u), DelayTime::create(0.01f))));
}

void HintAnimation::RoundHint(Vec2 point, float delay) { roundHint(point, delay, 1.0f, 0.8f, 0.3f, 0.8f); }

void HintAnimation::RoundHint_small(Vec2 point, float delay) { roundHint(point, delay, 0.5f, 0.4f, 0.1f, 0.4f); }

void HintAnimation::HideHint() {
    // Actions stop first, as a move or fade still running would undo the parking below.
    for (Sprite* sprite : {m_slideHand, m_roundMarker, m_arrow, m_tapHand}) sprite->stopAllActions();
    m_slideHand->setPosition(kMarkerHidden);
    m_slideHand->setOpacity(0);
    m_roundMarker->setPosition(kMarkerHidden);
    m_roundMarker->setOpacity(0);
    m_arrow->setPosition(kHandHidden);
    // ShowTapHintArrow moves the anchor to the top edge; ShowArrowHint sets none and counts on the
    // centre.
    m_arrow->setAnchorPoint({0.5f, 0.5f});
    m_tapHand->setPosition(kHandHidden);
}

void HintAnimation::HideRoundHint() {
    m_roundMarker->stopAllActions();
    m_roundMarker->setPosition(kMarkerHidden);
    m_roundMarker->setOpacity(0);
}

void HintAnimation::ShowArrowHint(Vec2 point, float rotation, float delay, int direction) {
    // Direction 2 bobs the arrow 15 units to the right of the point; a number outside 0 to 7 gives
    // no offset, so the arrow stands still.
    const Vec2 offset = direction >= 0 && direction < 8 ? kArrowOffsets[direction] : Vec2{};
    m_arrow->stopAllActions();
    m_arrow->setRotation(rotation);
    auto* bob = Sequence::create(MoveTo::create(0.5f, point + offset), MoveTo::create(0.5f, point));
    m_arrow->runAction(Sequence::create(DelayTime::create(delay), Place::create(point), forever(bob)));
}

void HintAnimation::HideArrowHint() {
    m_arrow->stopAllActions();
    m_arrow->setPosition(kHandHidden);
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int) {
    m_slideHand->stopAllActions();
    m_slideHand->setRotation(static_cast<float>(m_rotation));
    m_slideHand->setVisible(true);
    m_slideHand->setPosition(x1, y1);
    // `delay` is the length of each leg as well as the wait before the start: with 1.5 the hand
    // waits 1.5 s and then needs 3 s for there and back.
    auto* there = Sequence::create(MoveTo::create(delay, {x2, y2}), MoveTo::create(delay, {x1, y1}));
    m_slideHand->runAction(
        Sequence::create(DelayTime::create(delay), FadeIn::create(0.0f), Repeat::create(there, repeatCount(count))));
}

void HintAnimation::ShowTapHintArrow(Vec2 point, float rotation, float delay) {
    const float u = screenFitU();
    m_arrow->stopAllActions();
    m_arrow->setVisible(false);
    m_arrow->setAnchorPoint({0.5f, 1.0f});
    m_arrow->setRotation(rotation);
    m_arrow->setPosition(point);
    auto* pulse = Sequence::create(ScaleTo::create(0.3f, 0.8f * u), ScaleTo::create(0.3f, u));
    m_arrow->runAction(Sequence::create(DelayTime::create(delay), Show::create(), forever(pulse)));
}

void HintAnimation::BlinkHint(Vec2 point, int count) {
    m_slideHand->stopAllActions();
    m_slideHand->setRotation(static_cast<float>(m_rotation));
    m_slideHand->setVisible(true);
    m_slideHand->setPosition(point);
    // A blink lasts 1.5 s, so a count of 3 takes 4.5 s and leaves the hand transparent where it
    // is.
    auto* blink = Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f), FadeOut::create(0.3f),
                                   DelayTime::create(0.2f));
    m_slideHand->runAction(Repeat::create(blink, repeatCount(count)));
}

void HintAnimation::BlinkHint(Vec2 point, float delay, int count) {
    // Scale 0 hides the hand during the delay even if an earlier hint left it opaque; the
    // zero-length ScaleTo below restores its size.
    m_slideHand->setScale(0.0f);
    m_slideHand->stopAllActions();
    m_slideHand->setRotation(static_cast<float>(m_rotation));
    m_slideHand->setVisible(true);
    m_slideHand->setPosition(point);
    auto* blink = Sequence::create(FadeIn::create(0.3f), DelayTime::create(0.5f), FadeOut::create(0.2f),
                                   DelayTime::create(0.2f));
    m_slideHand->runAction(Sequence::create(DelayTime::create(delay),
                                            ScaleTo::create(0.0f, screenFitX(), screenFitY()),
                                            Repeat::create(blink, repeatCount(count))));
}

void HintAnimation::setScalingEffect(Node* node) {
    const float u = screenFitU();
    // Clears the node's other actions too, so a move or fade of the caller's own must start after
    // this call.
    node->stopAllActions();
    node->setScale(u);
    node->runAction(forever(Sequence::create(ScaleTo::create(0.3f, 1.1f * u), ScaleTo::create(0.3f, u))));
}

void HintAnimation::StopScalingEffect(Node* node) {
    node->stopAllActions();
    node->setScale(screenFitU());
}
