/*
 * Declares the layer that owns the icon column: init fills the URL, icon and button lists in step,
 * and a button press is resolved through its tag back to the URL list.
 */
#pragma once
// The home screen's column of the maker's other games: five wiggling icons in a vertical scroll
// view, each opening its game's store page.
#include <string>
#include <vector>

#include "core/SceneFactory.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TouchEventType.hpp"

namespace zv::ui { class ScrollView; }

class moreGame : public zv::Layer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<moreGame>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "moreGame"; }

    // Public handler bound to each button in init; `sender` must be one of those buttons, since
    // its action tag selects the URL.
    void MoreGameHolderPressed(zv::RefCounted* sender, zv::ui::TouchEventType type);
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    void EnableTouch();
    void DisableTouch();
    void update(float) override {}

    [[nodiscard]] zv::ui::ScrollView* scrollView() const { return m_scroll; }
    [[nodiscard]] const std::vector<zv::Ref<zv::ui::Button>>& buttons() const { return m_buttons; }

private:
    zv::ListenerId m_touchListener;
    zv::ui::ScrollView* m_scroll = nullptr;
    // Index i here, in m_icons and in m_buttons refers to the same game.
    std::vector<std::string> m_storeUrls;
    std::vector<std::string> m_icons;
    // Counted references, which keep the buttons alive alongside the scroll view that parents
    // them.
    std::vector<zv::Ref<zv::ui::Button>> m_buttons;
    zv::Vec2 m_lastTouch;
};
