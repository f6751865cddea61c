#pragma once
// The popup that ends a lost prank game: "game over" after a caught tap, the time-up picture at
// the time limit, with a replay of the prank game and a way back to the level book. The prank
// game adds it over itself at z 1000, tag 2373; it does not pause the game below, it only takes
// every touch.
#include <string>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Scene;
class Sprite;
}  // namespace zv

class GameOver_Prank : public zv::Layer {
public:
    static constexpr int kZOrder = 1000;
    static constexpr int kTag = 2373;

    static GameOver_Prank* create();
    /// A scene holding only the popup.
    static zv::Scene* createScene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "GameOver_Prank"; }

    /// Shows the picture file `name` in place of the text picture.
    void setStringToLabel(const std::string& name);

    /// The two buttons, while the panel is idle; claims every touch.
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    /// Every key is ignored.
    void onKeyReleased(int keyCode) {}
    void EnabledKeyBack();

    [[nodiscard]] zv::Sprite* panel() const { return m_panel; }
    [[nodiscard]] zv::Sprite* textPicture() const { return m_text; }
    [[nodiscard]] zv::Sprite* levelButton() const { return m_level; }
    [[nodiscard]] zv::Sprite* replayButton() const { return m_replay; }

private:
    void replay();
    void toLevelBook();

    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_text = nullptr;
    zv::Sprite* m_level = nullptr;
    zv::Sprite* m_replay = nullptr;
    zv::ListenerId m_touchListener;
    zv::ListenerId m_keyListener;
    zv::Vec2 m_location;
};
