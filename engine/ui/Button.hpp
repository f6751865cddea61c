#pragma once
// A pressable picture with normal, pressed and disabled looks.
#include <string>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Node.hpp"
#include "engine/ui/TextureResType.hpp"
#include "engine/ui/TouchEventType.hpp"

namespace zv::ui {

class ScrollView;

/// A button: anchor (0.5, 0.5), content size = the normal picture's size. Shows the pressed
/// picture while a finger holds it (the normal one when there is no pressed picture) and the
/// disabled picture while disabled. Its pictures are drawn with the button's own global z,
/// colour and opacity. A press claims and swallows the touch and reports BEGAN, MOVED, then
/// ENDED when released on the button or CANCELED when released off it. Inside a ScrollView,
/// a press that turns into a drag scrolls the view and reports CANCELED at once.
class Button : public Node {
public:
    /// A new autoreleased button; an empty name leaves that look unset. A missing picture is
    /// logged by the loader and leaves that look empty (an empty normal look has no size).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::Local);
    ~Button() override;
    [[nodiscard]] const char* typeName() const override { return "Button"; }

    /// Replaces the three looks (empty names clear pressed and disabled); resizes the button.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);

    /// A disabled button shows its disabled look and reports nothing; a press in progress ends
    /// silently. Default enabled.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    /// Off: touches pass through the button. Default on.
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    /// True while a finger holds the button and is over it.
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }

    /// An extra integer for the game's handlers (separate from the node tag); default 0.
    void setActionTag(int tag) { m_actionTag = tag; }
    [[nodiscard]] int getActionTag() const { return m_actionTag; }

    /// The one callback for every stage of a press; replaces the previous one.
    void addTouchEventListener(TouchEventCallback callback) { m_callback = std::move(callback); }

    /// The picture sprite of each look (borrowed; not in the scene graph; may be empty).
    [[nodiscard]] Sprite* getNormalRenderer() const { return m_normal.get(); }
    [[nodiscard]] Sprite* getPressedRenderer() const { return m_pressed.get(); }
    [[nodiscard]] Sprite* getDisabledRenderer() const { return m_disabled.get(); }

    void onEnter() override;
    /// A press in progress ends silently (and lets go of the enclosing scroll view).
    void onExit() override;
    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;

protected:
    Button();
    bool init() override;

private:
    [[nodiscard]] Sprite* currentLook() const;
    [[nodiscard]] bool hit(Vec2 worldPoint) const;
    [[nodiscard]] ScrollView* enclosingScrollView() const;
    void listen();
    void notify(TouchEventType type);
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch, bool cancelled);

    Ref<Sprite> m_normal, m_pressed, m_disabled;
    bool m_enabled = true;
    bool m_touchEnabled = true;
    bool m_highlighted = false;
    bool m_pressing = false;    // a press is being reported
    Ref<ScrollView> m_scroll;   // the enclosing scroll view the touch is passed on to
    Touch m_lastTouch;          // the press's latest event, to let the scroll view go
    int m_touchId = 0;
    int m_actionTag = 0;
    TouchEventCallback m_callback;
    ListenerId m_listener;
};

}  // namespace zv::ui
