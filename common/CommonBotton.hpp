#pragma once
// The overlay of every activity: the level button (asks whether to leave, through the exit
// popup) and the skip button (a rewarded video skips the rest of the level). Activities add it
// with z-order 100 and tag 8862 and then move the two buttons to their own places.
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

class CommonBotton : public zv::Layer {
public:
    static CommonBotton* create();
    /// A scene holding only the layer.
    static zv::Scene* createScene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "CommonBotton"; }

    /// Opens the exit popup over the activity or asks for the skip video; claims every touch
    /// except while `frame_open` is set.
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch) {}
    void onTouchesEnded(const zv::Touch& touch) {}
    /// Polls the skip reward each frame after a skip request; on the reward, leaves for the next
    /// level's introduction.
    void update(float dt) override;

    void EnableTouch();
    void DisableTouch();
    /// Touch off now, on again after `seconds` (replacing an earlier pending switch-on).
    void TouchMethod(float seconds);
    void EnabledKeyBack();
    void DisableKeyBack();

    [[nodiscard]] zv::Sprite* levelButton() const { return m_levelButton; }
    [[nodiscard]] zv::Sprite* skipButton() const { return m_skipButton; }

    /// The layer's place in the activity.
    static constexpr int kZOrder = 100;
    static constexpr int kTag = 8862;

private:
    void openExitPopup();
    void requestSkipVideo();
    void useSkipReward();

    zv::Sprite* m_levelButton = nullptr;
    zv::Sprite* m_skipButton = nullptr;
    zv::ListenerId m_keyListener;
    zv::ListenerId m_touchListener;
    zv::Vec2 m_location;
};
