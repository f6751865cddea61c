#pragma once
// The more-apps button: a promoted app's picture that the host supplies at run time. Hidden and
// polling every frame until the host allows it and the picture file exists.
#include "core/SceneFactory.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv { class Sprite; }

class MoreAppBTNCommon : public zv::Layer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<MoreAppBTNCommon>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "MoreAppBTNCommon"; }

    /// Reveals the button once `isMoreAppShowFromService` is set and `MoreAppPath` is a file.
    void update(float dt) override;
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    void EnableTouch();
    void DisableTouch();

    /// The button (borrowed); the parent places it after adding the layer.
    [[nodiscard]] zv::Sprite* button() const { return m_button; }

private:
    zv::ListenerId m_touchListener;
    zv::Sprite* m_button = nullptr;
    zv::Vec2 m_lastTouch;
};
