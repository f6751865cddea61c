/*
 * Builds a two-button prompt that drops in over the scene beneath and takes its touches. init
 * makes the panel first, then starts the entrance, and adds the listeners last, because the touch
 * handler reads the panel and its buttons. A tap on Yes reaches choose through GrownUpGate's
 * callback, while a tap on No goes there directly. choose locks touch, plays the tap effect and
 * removes the popup after a short delay, opening the store page just before that for Yes.
 */
#include "popups/UpdateAppPopup.hpp"

#include "core/BuildSettings.hpp"
#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/SceneListeners.hpp"
#include "common/SoundCues.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"
#include "popups/BookPrompt.hpp"
#include "popups/GrownUpGate.hpp"
#include "popups/PopupLabels.hpp"

namespace {
using book_prompt::popIn;
using popup_labels::Style;
using zv::TextHAlignment;
using zv::TextVAlignment;
// White on the title ribbon; the message dark on the cream panel, centred in a box that keeps
// clear of the frame (inner edge about 30 units in), the ribbon and the buttons.
const Style kTitle{45, {270, 64}, TextHAlignment::Center, TextVAlignment::Center, true, {255, 255, 255, 255},
                   {120, 20, 10, 255}, 3.0f};
// Centred at kMessageAt, this box spans 50 to 430 across and 131 to 281 up the panel. The title's
// box, 64 high around 342, begins at 310, which leaves 29 units between the two.
const Style kMessage{36, {380, 150}, TextHAlignment::Center, TextVAlignment::Center, true, {110, 40, 20, 255}};
const Style kYes{35, {150, 60}, TextHAlignment::Center, TextVAlignment::Center, true, {120, 40, 0, 255}};
const Style kNo{35, {150, 60}, TextHAlignment::Center, TextVAlignment::Center, true, {0, 50, 110, 255}};
// On the panel (480 x 420, from its lower-left corner): the ribbon's middle, and the room
// between the ribbon and the buttons.
constexpr zv::Vec2 kTitleAt{235, 342};
constexpr zv::Vec2 kMessageAt{240, 206};

// Longer than kCloseDelay: the popup goes at 0.4 s, before touch would come back at 0.5 s. With a
// shorter pause a second tap could start another choice.
constexpr float kTouchPause = 0.5f;
constexpr float kCloseDelay = 0.4f;
constexpr float kPopInDelay = 0.3f;


// The label is a child of the button, so it moves and scales with it. Its place is in the button's
// own units: on a 160 x 80 button it sits at (80, 44), 4 above the middle.
void addButtonLabel(zv::Sprite* button, const std::string& english, const std::string& hindi, const Style& style) {
    zv::Label* label = popup_labels::make(english, hindi, style);
    const zv::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2 + 4);
    button->addChild(label, 1);
}
}  // namespace

bool UpdateAppPopup::init() {
    if (!zv::Layer::init()) return false;
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();

    m_dimmer = book_prompt::addDimmer(this);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    // Has to come before PauseMethod, which runs actions on the nodes made here.
    Create_PlayArea();
    PauseMethod();

    m_keyListener = addKeyListenerEnabledLater(this, [this](int key) { onKeyReleased(key); }, "EnabledKeyBack");
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this));
    dispatcher().setEnabled(true);
    // Keeps a touch claimed here from reaching the listeners below; choose turns this off again
    // before the popup goes.
    dispatcher().setListenerSwallows(m_touchListener, true);
    return true;
}

void UpdateAppPopup::Create_PlayArea() {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    m_panel = zv::Sprite::create("Update_Popup.png");
    m_panel->setPosition(win.width / 2, win.height + 1000);
    addChild(m_panel);

    m_title = popup_labels::make("UPDATE", "अपडेट", kTitle);
    m_title->setPosition(kTitleAt);
    m_panel->addChild(m_title);
    m_yes = book_prompt::addButton(m_panel, "Update_BtnYes.png", {342, 65});
    m_no = book_prompt::addButton(m_panel, "Update_BtnNo.png", {129, 65});
    addButtonLabel(m_yes, "Yes", "हाँ", kYes);
    addButtonLabel(m_no, "No", "नहीं", kNo);
    m_message = popup_labels::make("Please Download New Version Available From Play Store.",
                                   "कृपया प्ले स्टोर से नया संस्करण डाउनलोड करें।", kMessage);
    m_message->setPosition(kMessageAt);
    // Invisible at scale zero until the popIn action started in PauseMethod brings it up.
    m_message->setScale(0.0f);
    m_panel->addChild(m_message);
}

// The drop ends after 1.1 s (0.1 s wait, 1 s move), 50 units above the middle: in a window 768
// high the panel goes from 1768 to 434. The back easing overshoots, so the panel swings slightly
// past that place before it settles.
void UpdateAppPopup::PauseMethod() {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    m_panel->runAction(zv::Sequence::create(
        zv::DelayTime::create(0.1f),
        zv::EaseBackInOut::create(zv::MoveTo::create(1.0f, {win.width / 2, win.height / 2 + 50}))));
    m_title->runAction(popIn(kPopInDelay, 1.5f));
    m_message->runAction(popIn(kPopInDelay, 1.5f));
    m_yes->runAction(popIn(kPopInDelay, 2.0f));
    m_no->runAction(popIn(kPopInDelay, 2.0f));
}

bool UpdateAppPopup::onTouchesBegan(const zv::Touch& touch) {
    // The buttons' boxes are in the panel's units, so the touch is converted to those. This keeps
    // the test right while the panel is still moving.
    const zv::Vec2 at = m_panel->convertToNodeSpace(touch.getLocation());
    m_lastTouch = convertToNodeSpace(touch.getLocation());
    if (m_yes->getBoundingBox().contains(at)) GrownUpGate::ask([this] { choose(m_yes, true); });
    else if (m_no->getBoundingBox().contains(at)) choose(m_no, false);
    return true;
}

void UpdateAppPopup::choose(zv::Sprite* button, bool openStore) {
    TapSound();
    Touch_Method(kTouchPause);
    TapEffect(button);
    button->runAction(zv::Sequence::create(zv::DelayTime::create(kCloseDelay), zv::CallFunc::create([this, openStore] {
                                               if (openStore) zv::openUrl(settings::kStoreUrl);
                                               dispatcher().setListenerSwallows(m_touchListener, false);
                                               // Comes last, because leaving the parent may free
                                               // the popup and with it the members used above.
                                               removeFromParent();
                                           })));
}

void UpdateAppPopup::Touch_Method(float seconds) {
    Touch_Disable();
    scheduleOnce([this](float) { Touch_Enable(); }, seconds, "Touch_Enable");
}

void UpdateAppPopup::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void UpdateAppPopup::onTouchesEnded(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void UpdateAppPopup::EnabledKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void UpdateAppPopup::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }
void UpdateAppPopup::Touch_Enable() { dispatcher().setListenerEnabled(m_touchListener, true); }
void UpdateAppPopup::Touch_Disable() { dispatcher().setListenerEnabled(m_touchListener, false); }
void UpdateAppPopup::Tap_Sound() { zv::AudioEngine::instance().playEffect("otherbutton.mp3"); }
