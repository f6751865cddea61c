/*
 * Turns one finger's touch into press reports and picks which of three sprites to draw. The
 * dispatcher's listener feeds touchBegan, touchMoved and touchEnded, which follow a single touch
 * id and tell the handler through notify. The touch is also forwarded to the nearest ScrollView,
 * held in m_scroll, which may turn the press into a drag. m_pressing and m_scroll end separately:
 * after a drag cancels the press, the scroll view still receives the touch until it ends.
 */
#include "engine/ui/Button.hpp"

#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/ui/HitTest.hpp"
#include "engine/ui/ScrollView.hpp"

namespace zv::ui {

namespace {

EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }

Sprite* loadLook(const std::string& name, TextureResType type) {
    if (name.empty()) return Sprite::create();
    return type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

// An empty name yields a sprite without a texture, so a non-null look is not enough to draw.
bool hasPicture(const Sprite* sprite) { return sprite && sprite->getTexture(); }

}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    auto* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->loadTextures(normal, pressed, disabled, type);
    button->autorelease();
    return button;
}

Button::Button() { setAnchorPoint({0.5f, 0.5f}); }

Button::~Button() { events().removeListener(m_listener); }

bool Button::init() {
    listen();
    return true;
}

void Button::onEnter() {
    Node::onEnter();
    // A cleanup on the way out dropped the listener; a button that comes back listens again.
    listen();
}

void Button::onExit() {
    Node::onExit();
    m_pressing = m_highlighted = false;
    if (Ref<ScrollView> scroll = std::move(m_scroll)) {
        m_scroll.reset();
        scroll->interceptChildTouch(TouchPhase::Cancelled, m_lastTouch);
    }
}

void Button::listen() {
    // Both init and onEnter call this, so a live listener is kept rather than doubled.
    if (events().isListenerAlive(m_listener)) return;
    m_listener = events().addTouchListener(this, {
        .swallows = true,
        .onBegan = [this](const Touch& t) { return touchBegan(t); },
        .onMoved = [this](const Touch& t) { touchMoved(t); },
        .onEnded = [this](const Touch& t) { touchEnded(t, false); },
        .onCancelled = [this](const Touch& t) { touchEnded(t, true); },
    });
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    m_normal = loadLook(normal, type);
    m_pressed = loadLook(pressed, type);
    m_disabled = loadLook(disabled, type);
    setContentSize(m_normal->getContentSize());
}

void Button::setEnabled(bool enabled) {
    m_enabled = enabled;
    // m_scroll and m_touchId stay set, so the finger's later events still reach the scroll view
    // and release it.
    if (!enabled) m_pressing = m_highlighted = false;
}

Sprite* Button::currentLook() const {
    if (!m_enabled && hasPicture(m_disabled.get())) return m_disabled.get();
    if (m_enabled && m_highlighted && hasPicture(m_pressed.get())) return m_pressed.get();
    return m_normal.get();
}

bool Button::hit(Vec2 worldPoint) const {
    return isShownInTree(*this) && insideContent(*this, worldPoint) && insideClippingAncestors(*this, worldPoint);
}

ScrollView* Button::enclosingScrollView() const {
    // The nearest view wins; with nested scroll views the outer ones are not told of the touch.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    return nullptr;
}

void Button::notify(TouchEventType type) {
    if (!m_callback) return;
    // The handler may remove the button or replace its callback.
    Ref<Button> keep(this);
    TouchEventCallback callback = m_callback;
    callback(this, type);
}

bool Button::touchBegan(const Touch& touch) {
    // m_scroll is tested besides m_pressing because a finger that is now dragging the view still
    // belongs to this button, and a second finger must not overwrite its id.
    if (!m_enabled || !m_touchEnabled || m_pressing || m_scroll || !hit(touch.location)) return false;
    m_touchId = touch.id;
    m_lastTouch = touch;
    m_pressing = m_highlighted = true;
    m_scroll = enclosingScrollView();
    if (m_scroll) m_scroll->interceptChildTouch(TouchPhase::Began, touch);
    notify(TouchEventType::BEGAN);
    return true;
}

void Button::touchMoved(const Touch& touch) {
    if (touch.id != m_touchId) return;
    m_lastTouch = touch;
    // Forwarded before the m_pressing check, so the view keeps scrolling after the press has been
    // cancelled.
    const bool dragging = m_scroll && m_scroll->interceptChildTouch(TouchPhase::Moved, touch);
    if (!m_pressing) return;
    if (dragging) {
        m_pressing = m_highlighted = false;
        notify(TouchEventType::CANCELED);
        return;
    }
    // Sliding off the button only drops the highlight; the press goes on, and sliding back
    // restores it.
    m_highlighted = hit(touch.location);
    notify(TouchEventType::MOVED);
}

void Button::touchEnded(const Touch& touch, bool cancelled) {
    if (touch.id != m_touchId) return;
    // The view lets go before the handler runs, and the local reference keeps it alive during the
    // call.
    if (Ref<ScrollView> scroll = std::move(m_scroll)) {
        m_scroll.reset();
        scroll->interceptChildTouch(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, touch);
    }
    if (!m_pressing) return;
    m_pressing = m_highlighted = false;
    // Tested afresh at release, so a button hidden during the press reports CANCELED even with the
    // finger over it.
    notify(!cancelled && hit(touch.location) ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Button::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    const Sprite* look = currentLook();
    if (!hasPicture(look)) return;
    // Looks of another size than the normal one sit centred on the button.
    const Size box = getContentSize();
    const Size own = look->getContentSize();
    // A 110x44 look on a 100x40 button is shifted by (-5, -2), overhanging equally on opposite
    // sides.
    const Mat4 at = nodeToWorld * Mat4::translation((box.width - own.width) * 0.5f, (box.height - own.height) * 0.5f, 0.0f);
    DrawCommand cmd = look->makeDrawCommand(at);
    cmd.globalZ = getGlobalZOrder();
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    for (Vertex& v : cmd.vertices) v.color = tint;
    renderer.submit(std::move(cmd));
}

}  // namespace zv::ui
