#include "popups/PausingPopup.hpp"

#include <vector>

#include "core/Globals.hpp"
#include "common/NodeFactories.hpp"
#include "common/SceneListeners.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"

namespace {

constexpr float kPopupGlobalZ = 500.0f;
// Room kept between a button's word and the pill's rim, both sides together.
constexpr float kButtonPadX = 36.0f;
constexpr float kButtonPadY = 28.0f;
}  // namespace

void pauseRecursive(zv::Node* node, bool pause) {
    if (!node) return;
    if (pause) node->pause();
    else node->resume();
    const std::vector<zv::Node*> children = node->getChildren();  // a copy, should the list change on the way
    for (zv::Node* child : children) pauseRecursive(child, pause);
}

void PausingPopup::PauseMethod() {
    zv::Node* parent = getParent();
    if (!parent) return;
    pauseRecursive(parent, true);
    parent->pause();
    resume();
}

void PausingPopup::ResumeMethod() {
    zv::Node* parent = getParent();
    if (parent) {
        pauseRecursive(parent, false);
        parent->resume();
    }
    resume();
}

void PausingPopup::PauseAllActivity() { pauseRecursive(getParent(), true); }
void PausingPopup::ResumeAllActivity() { pauseRecursive(getParent(), false); }

void PausingPopup::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void PausingPopup::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }
void PausingPopup::EnabledKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void PausingPopup::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }
void PausingPopup::Tap_Sound() { TapButtonSound(); }

void PausingPopup::registerListeners(std::function<bool(const zv::Touch&)> onBegan,
                                     std::function<void(const zv::Touch&)> onEnded) {
    m_keyListener = addKeyListenerEnabledLater(this, [](int) {}, "EnabledKeyBack");
    m_touchListener = dispatcher().addTouchListener(this, {.swallows = true, .onBegan = std::move(onBegan), .onEnded = std::move(onEnded)});
    dispatcher().setEnabled(true);
}

void PausingPopup::letTouchesThrough() { dispatcher().setListenerSwallows(m_touchListener, false); }

void PausingPopup::releaseAndResume() {
    letTouchesThrough();
    EnableTouch();
    ResumeMethod();
}

void PausingPopup::recordTouch(const zv::Touch& touch) { m_location = convertToNodeSpace(touch.getLocation()); }

bool PausingPopup::idleHit(const zv::Node* button, const zv::Touch& touch) {
    // From the screen straight into the button's parent space: the popup sits on a layer that
    // may be squeezed for wide screens, so the popup's own space is not the screen's.
    const zv::Vec2 local = button->getParent()->convertToNodeSpace(touch.getLocation());
    // A button runs no action of its own but the pop of its last tap, which must end first.
    return button->getBoundingBox().contains(local) && !runsMoreActionsThan(button, 0);
}

zv::Label* PausingPopup::popupLabel(zv::Node* parent, const std::string& english, const std::string& hindi, float x,
                                    float y, float fontSize) {
    zv::Label* label = isHindi
                           ? createLabelSystem(parent, hindi, "Arial Rounded MT Bold", x, y, fontSize,
                                               zv::Color3B::white(), 1)
                           : createLabel(parent, english, "arialbd_0.ttf", x, y, fontSize, zv::Color3B::white(), 1);
    label->setGlobalZOrder(kPopupGlobalZ);
    return label;
}

zv::Label* PausingPopup::buttonLabel(zv::Node* button, const std::string& english, const std::string& hindi) {
    const zv::Size size = button->getContentSize();
    // Centred on the pill's face (its shadow takes the lowest units), in a box that keeps the
    // word clear of the pill's rim; a longer word is drawn smaller rather than touching it.
    zv::Label* label = popupLabel(button, english, hindi, size.width / 2.0f, size.height / 2.0f + 3.0f, 40.0f);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setDimensions(size.width - kButtonPadX, size.height - kButtonPadY);
    label->setAlignment(zv::TextHAlignment::Center, zv::TextVAlignment::Center);
    label->setOverflow(zv::TextOverflow::Shrink);
    label->enableOutline({0, 0, 0, 255}, 2.0f);
    return label;
}

zv::Label* PausingPopup::titleLabel(zv::Node* parent, const std::string& english, const std::string& hindi, float x,
                                    float y, float fontSize) {
    zv::Label* label = popupLabel(parent, english, hindi, x, y, fontSize);
    label->setHorizontalAlignment(zv::TextHAlignment::Center);
    label->enableOutline({4, 107, 137, 255}, 2.0f);
    return label;
}

zv::Sprite* PausingPopup::popupSprite(zv::Node* parent, const std::string& file, zv::Vec2 at) {
    zv::Sprite* sprite = createSprite(parent, file, at);
    sprite->setGlobalZOrder(kPopupGlobalZ);
    return sprite;
}

zv::Sprite* PausingPopup::addDimmer() {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    zv::Sprite* dimmer = popupSprite(this, "Complete_PopupBg.png", {win.width / 2, win.height / 2});
    dimmer->setOpacity(200);
    return dimmer;
}
