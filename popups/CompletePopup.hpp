#pragma once
// The level-complete popup: stores the next level's unlock the moment it is built, then offers
// Replay (this level's introduction again) and Next Level (the next introduction; on the last
// level "Level", back to the level book). Activities add it with z-order 100 and tag 8862.
#include "popups/PausingPopup.hpp"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

class CompletePopup : public PausingPopup {
public:
    static CompletePopup* create();
    /// A scene holding only the popup.
    static zv::Scene* createScene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "CompletePopup"; }

    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch) {}
    void onTouchesEnded(const zv::Touch& touch);

    [[nodiscard]] zv::Sprite* replayButton() const { return m_replay; }
    [[nodiscard]] zv::Sprite* nextButton() const { return m_next; }
    /// The saved level photo shown on the panel, or null when none was saved.
    [[nodiscard]] zv::Sprite* levelPhoto() const { return m_photo; }
    [[nodiscard]] zv::Sprite* panel() const { return m_panel; }

private:
    void showLevelPhoto();
    void Replay();
    void Next();

    zv::Sprite* m_dimmer = nullptr;
    zv::Layer* m_content = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_replay = nullptr;
    zv::Sprite* m_next = nullptr;
    zv::Sprite* m_photo = nullptr;
};
