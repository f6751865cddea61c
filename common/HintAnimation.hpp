#pragma once
// The hint layer: a tapping hand, a sliding hand, a pulsing round marker and a bobbing arrow,
// one of each. Showing an indicator again restarts it at the new place; HideHint parks them all.
// Points are in the scene layer's design coordinates (the layer sits at the scene's origin).
#include "engine/math/Vec2.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

class HintAnimation : public zv::Layer {
public:
    static HintAnimation* create();
    /// A scene holding only a new hint layer.
    static zv::Scene* scene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "HintAnimation"; }

    /// Tap hand at `point`: after `delay` s it taps forever (1.0 s a cycle) at `scale`·u.
    void ShowTapHintHand(zv::Vec2 point, float rotation, float delay, float scale);
    /// Slide hand from (fromX, fromY) to (toX, toY), `count` times (−1: forever), each slide
    /// `moveTime` s, then parked. The hand is shifted 50·sx right so its fingertip is on the points.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int count, int moveTime);
    /// Round marker at `point`, fading in after `delay` s while it already pulses.
    void RoundHint(zv::Vec2 point, float delay);
    /// Parks every indicator out of sight with no actions.
    void HideHint();

    /// Arrow bobbing 15 units in one of eight directions (0–7; any other: in place).
    void ShowArrowHint(zv::Vec2 point, float rotation, float delay, int direction);
    void HideArrowHint();
    /// Slide hand back and forth between two points, `count` times; each move takes `delay` s
    /// (`moveTime` is not used).
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int moveTime);
    /// Arrow hanging from `point` (anchor at its top), pulsing after `delay` s.
    void ShowTapHintArrow(zv::Vec2 point, float rotation, float delay);
    /// Slide hand blinking at `point`, `count` times.
    void BlinkHint(zv::Vec2 point, int count);
    void BlinkHint(zv::Vec2 point, float delay, int count);
    /// The round marker, smaller.
    void RoundHint_small(zv::Vec2 point, float delay);
    void HideRoundHint();
    /// Any node pulsing between u and 1.1·u; StopScalingEffect ends it at u.
    void setScalingEffect(zv::Node* node);
    void StopScalingEffect(zv::Node* node);

    [[nodiscard]] zv::Sprite* slideHand() const { return m_slideHand; }
    [[nodiscard]] zv::Sprite* roundMarker() const { return m_roundMarker; }
    [[nodiscard]] zv::Sprite* tapHand() const { return m_tapHand; }
    [[nodiscard]] zv::Sprite* arrow() const { return m_arrow; }

private:
    void roundHint(zv::Vec2 point, float delay, float startScale, float appearScale, float low, float high);

    zv::Sprite* m_slideHand = nullptr;
    zv::Sprite* m_roundMarker = nullptr;
    zv::Sprite* m_tapHand = nullptr;
    zv::Sprite* m_arrow = nullptr;
    int m_rotation = 0;  // applied to the slide hand and the round marker; whole degrees
};
