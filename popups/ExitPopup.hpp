#pragma once
// The exit popup: "leave this level?" over the introduction or an activity. Openers add it to
// their layer and call PauseMethod, which freezes the scene below. Yes leads to the level book;
// No closes the popup and the scene goes on exactly where it stopped.
#include "popups/PausingPopup.hpp"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv
class MoreAppBTNCommon;

class ExitPopup : public PausingPopup {
public:
    static ExitPopup* create();
    /// A scene holding only the popup.
    static zv::Scene* createScene();
    bool init() override;
    ~ExitPopup() override;
    [[nodiscard]] const char* typeName() const override { return "ExitPopup"; }

    /// The shared pause, then the more-apps button on the panel (kept in `MoreBTNExit`) and the
    /// per-frame placement of the buttons.
    void PauseMethod() override;
    /// Puts No beside the more-apps button once that shows (and stops), else at the far place.
    void update(float dt) override;
    void onExit() override;

    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch) {}
    void onTouchesEnded(const zv::Touch& touch) {}

    [[nodiscard]] zv::Sprite* yesButton() const { return m_yes; }
    [[nodiscard]] zv::Sprite* noButton() const { return m_no; }
    [[nodiscard]] zv::Sprite* panel() const { return m_panel; }
    [[nodiscard]] MoreAppBTNCommon* moreAppButton() const { return m_moreApp; }

private:
    void Yes();
    void No();
    void MoreGames();
    void forgetMoreAppButton();

    zv::Sprite* m_dimmer = nullptr;
    zv::Layer* m_content = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_yes = nullptr;
    zv::Sprite* m_no = nullptr;
    zv::Sprite* m_moreGames = nullptr;
    MoreAppBTNCommon* m_moreApp = nullptr;
};
