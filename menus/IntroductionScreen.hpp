#pragma once
// The story panel that opens every level: the level's name, its story read aloud in parts, and
// an OK button that starts pulsing when the reading is over and leads into the level.
#include "core/SceneFactory.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Label;
class Sprite;
}  // namespace zv

class IntroductionScreen : public zv::Layer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<IntroductionScreen>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "IntroductionScreen"; }

    /// Builds the panel, title, story and OK button and starts the voice.
    void Create_PlayArea();
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    /// The back key is ignored here: the handler does nothing.
    void onKeyReleased(int keyCode);
    void EnableKeyBack();
    void Tap_Sound();

    /// Seconds after which the OK button starts pulsing (for the level read at build time).
    [[nodiscard]] float okPulseDelay() const { return m_okDelay; }

private:
    void openExitPopup();
    void startLevel();
    void setListenersEnabled(bool enabled);

    zv::ListenerId m_touchListener;
    zv::ListenerId m_keyListener;
    zv::Sprite* m_background = nullptr;
    zv::Sprite* m_home = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_ok = nullptr;
    zv::Label* m_title = nullptr;
    zv::Label* m_story = nullptr;
    zv::Vec2 m_lastTouch;
    float m_okDelay = 0.0f;
};
