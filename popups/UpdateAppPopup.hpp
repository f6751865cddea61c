#pragma once
// The new-version notice over the level book, offered at most once per launch: "Yes" opens the
// game's store page, "No" closes. Claims every touch while open.
#include "core/SceneFactory.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Label;
class Sprite;
}  // namespace zv

class UpdateAppPopup : public zv::Layer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<UpdateAppPopup>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "UpdateAppPopup"; }

    /// Builds the panel (above the screen), its buttons and labels.
    void Create_PlayArea();
    /// The entrance: the panel drops in, the words and buttons pop in. Pauses nothing.
    void PauseMethod();
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    void EnabledKeyBack();
    void DisableKeyBack();
    void Touch_Enable();
    void Touch_Disable();
    /// Touch off now, on again after `seconds` (replacing an earlier schedule).
    void Touch_Method(float seconds);
    /// The back key is ignored while the popup is open.
    void onKeyReleased(int) {}
    void Start_Vocal() {}
    void Tap_Sound();
    void Entry_Sound() {}

    [[nodiscard]] zv::Sprite* yesButton() const { return m_yes; }
    [[nodiscard]] zv::Sprite* noButton() const { return m_no; }
    [[nodiscard]] zv::Sprite* panel() const { return m_panel; }

private:
    void choose(zv::Sprite* button, bool openStore);

    zv::ListenerId m_keyListener;
    zv::ListenerId m_touchListener;
    zv::Sprite* m_dimmer = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_yes = nullptr;
    zv::Sprite* m_no = nullptr;
    zv::Label* m_title = nullptr;
    zv::Label* m_message = nullptr;
    zv::Vec2 m_lastTouch;
};
