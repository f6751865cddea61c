#pragma once
// The rating prompt over the level book: "5 Star" records that the player went to rate the game
// and opens its store page, "Later" just closes. Claims every touch while open.
#include "core/SceneFactory.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Label;
class Sprite;
}  // namespace zv

class RateUsPopup : public zv::Layer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<RateUsPopup>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "RateUsPopup"; }

    /// Builds the panel, buttons and labels and starts the entrance (2.5 s).
    void Create_PlayArea();
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    void EnableKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    /// The back key is ignored while the popup is open.
    void onKeyReleased(int) {}
    /// Plays no voice line; kept for the 1-s schedule of the entrance.
    void Start_Vocal() {}
    void Tap_Sound();
    void Entry_Sound() {}

    /// 0 before any choice, 1 Later, 2 5 Star.
    [[nodiscard]] int choice() const { return m_choice; }
    [[nodiscard]] zv::Sprite* laterButton() const { return m_later; }
    [[nodiscard]] zv::Sprite* rateButton() const { return m_rate; }

private:
    void choose(int choice, zv::Sprite* button);

    zv::ListenerId m_keyListener;
    zv::ListenerId m_touchListener;
    zv::Sprite* m_dimmer = nullptr;
    zv::Layer* m_content = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_later = nullptr;
    zv::Sprite* m_rate = nullptr;
    zv::Label* m_title = nullptr;
    zv::Label* m_message = nullptr;
    zv::Label* m_laterLabel = nullptr;
    zv::Label* m_rateLabel = nullptr;
    int m_choice = 0;
    zv::Vec2 m_lastTouch;
};
