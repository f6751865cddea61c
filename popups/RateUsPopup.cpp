/*
 * Shows a panel that drops in from above and asks for a rating, with one button to put it off and
 * one to rate. init sets up the listeners and the dimmer, then Create_PlayArea builds everything
 * else on one content layer so that it moves together. onTouchesBegan sends a hit to choose,
 * directly for Later and through the grown-ups' gate for the rating. choose stores the answer in
 * m_choice, and a delayed action reads it, acts on it and removes the popup. An action running on
 * the dimmer serves as the lock against a second answer.
 */
#include "popups/RateUsPopup.hpp"

#include "core/BuildSettings.hpp"
#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/SceneListeners.hpp"
#include "common/SoundAction.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/text/Label.hpp"
#include "popups/BookPrompt.hpp"
#include "popups/GrownUpGate.hpp"
#include "popups/PopupLabels.hpp"

namespace {
using book_prompt::popIn;
using popup_labels::Style;
using zv::TextHAlignment;
using zv::TextVAlignment;
// White on the title ribbon; the rest dark on the cream panel, centred in boxes that keep clear
// of the panel's frame (inner edge about 34 units in), the stars and the buttons.
const Style kTitle{30, {280, 46}, TextHAlignment::Center, TextVAlignment::Center, true, {255, 255, 255, 255},
                   {110, 20, 60, 255}, 3.0f};
// No halo is given here, so the default light one of width 2 applies; kTitle sets its own.
const Style kMessage{34, {540, 110}, TextHAlignment::Center, TextVAlignment::Center, true, {110, 40, 20, 255}};
const Style kLater{30, {150, 60}, TextHAlignment::Center, TextVAlignment::Center, true, {0, 50, 110, 255}};
const Style kRate{30, {150, 60}, TextHAlignment::Center, TextVAlignment::Center, true, {120, 40, 0, 255}};
// Centres on the content layer, which stands at the window's origin once the panel has landed:
// the panel (660 x 430) is centred at (512, 424), its title ribbon across the top border, the
// row of stars under it.
constexpr zv::Vec2 kTitleAt{512, 613};
// The 540 x 110 box covers x 242 to 782 and y 397 to 507. The panel covers x 182 to 842, so 60
// units stay free on each side.
constexpr zv::Vec2 kMessageAt{512, 452};

// Must outlast kCloseDelay: the popup is removed after 0.3 s, long before the 3 s lock would end.
constexpr float kChoiceGuard = 3.0f;
constexpr float kCloseDelay = 0.3f;

}  // namespace

bool RateUsPopup::init() {
    if (!zv::Layer::init()) return false;
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();

    // The key listener starts disabled and is switched on later by the helper, under the given
    // schedule name.
    m_keyListener = addKeyListenerEnabledLater(this, [this](int key) { onKeyReleased(key); }, "EnableKeyBack");
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this, true));

    // Added to the popup and not to the content layer, so it stays in place while the panel
    // slides.
    m_dimmer = book_prompt::addDimmer(this);
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    Create_PlayArea();
    return true;
}

void RateUsPopup::Create_PlayArea() {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    m_content = zv::Layer::create();
    // In a 1024 x 768 window the panel's centre starts at y 424 + 800 = 1224, its lower edge at
    // 1009, so it is wholly out of view.
    m_content->setPosition(0, 800);
    addChild(m_content, 1);

    m_panel = zv::Sprite::create("RateUs_Popup.png");
    // Gives the (512, 424) that the fixed positions count on when the window is 1024 x 768. Those
    // positions do not follow the window size, so moving the panel means moving them too.
    m_panel->setPosition(win.width / 2, win.height / 2 + 40);
    m_content->addChild(m_panel);
    m_later = book_prompt::addButton(m_content, "Update_BtnNo.png", {408, 292});
    m_rate = book_prompt::addButton(m_content, "Update_BtnYes.png", {617, 292});

    m_title = popup_labels::make("Like The Game?", "खेल पसंद आया?", kTitle);
    m_title->setPosition(kTitleAt);
    m_content->addChild(m_title);
    m_message = popup_labels::make("Then Please Rate Us & Give Your Precious Review!",
                                   "तो कृपया हमें रेटिंग दें और अपनी अनमोल राय लिखें!", kMessage);
    m_message->setPosition(kMessageAt);
    m_content->addChild(m_message);
    m_laterLabel = popup_labels::make("Later", "बाद में", kLater);
    // In the button's own space: the word is its child and follows its pop-in and tap effect.
    m_laterLabel->setPosition(94, 42);
    m_later->addChild(m_laterLabel);
    m_rateLabel = popup_labels::make("5 Star", "5 स्टार", kRate);
    m_rateLabel->setPosition(94, 42);
    m_rate->addChild(m_rateLabel);

    // The squash is taken relative to the present scale and ends on it: from 1, the layer goes to
    // 1.1 by 0.9, then 0.9 by 1.1, then back to 1 by 1.
    const float sx = m_content->getScaleX(), sy = m_content->getScaleY();
    // The panel lands at 0.5 s. The second move has the same target and only holds it there until
    // 0.9 s; after the pause the squash runs from 1.9 s to 2.5 s.
    m_content->runAction(zv::Sequence::create(
        zv::DelayTime::create(0.1f), zv::MoveTo::create(0.4f, {0, 0}), zv::MoveTo::create(0.4f, {0, 0}),
        zv::DelayTime::create(1.0f), zv::ScaleTo::create(0.2f, sx + 0.1f, sy - 0.1f),
        zv::ScaleTo::create(0.2f, sx - 0.1f, sy + 0.1f), zv::ScaleTo::create(0.2f, sx, sy)));
    // A separate action, so the sound starts at 0.4 s, just before the panel lands.
    m_content->runAction(zv::Sequence::create(zv::DelayTime::create(0.4f),
                                              SoundAction::create("level popup up in.mp3", 0.52f, 0)));
    m_title->runAction(popIn(1.0f, 1.5f));
    m_message->runAction(popIn(1.2f, 1.5f));
    m_later->runAction(popIn(1.5f, 2.0f));
    m_rate->runAction(popIn(1.7f, 2.0f));
}

bool RateUsPopup::onTouchesBegan(const zv::Touch& touch) {
    m_lastTouch = convertToNodeSpace(touch.getLocation());
    // A choice starts a 3-s delay on the dimmer, which runs nothing else: no second choice.
    if (runsMoreActionsThan(m_dimmer, 0)) return true;
    // The buttons live on the content layer, which moves and squashes during the entrance.
    const zv::Vec2 at = m_content->convertToNodeSpace(touch.getLocation());
    // Later needs no gate, as it leads nowhere outside. For the rating, choose runs only once the
    // gate is passed; if the gate is closed early, no lock is set and both buttons still answer.
    if (m_later->getBoundingBox().contains(at)) choose(1, m_later);
    else if (m_rate->getBoundingBox().contains(at)) GrownUpGate::ask([this] { choose(2, m_rate); });
    return true;
}

void RateUsPopup::choose(int choice, zv::Sprite* button) {
    TapSound();
    // Set before anything else can take a touch: while it runs, onTouchesBegan ignores both
    // buttons.
    m_dimmer->runAction(zv::DelayTime::create(kChoiceGuard));
    m_choice = choice;
    TapEffect(button);
    m_content->runAction(zv::Sequence::create(zv::DelayTime::create(kCloseDelay), zv::CallFunc::create([this] {
                                                  // Choice 1 skips this block and only closes the
                                                  // popup, so nothing is stored.
                                                  if (m_choice == 2) {
                                                      // Counted as rated even if the store cannot be opened.
                                                      auto& store = zv::UserDefault::instance();
                                                      store.setBoolForKey("UserRatingDone", true);
                                                      // Written out before the store opens, since the app
                                                      // may be sent to the background and ended there.
                                                      store.flush();
                                                      zv::openUrl(settings::kStoreUrl);
                                                  }
                                                  // Comes last, because removal takes away the layer
                                                  // whose action is running this callback.
                                                  removeFromParent();
                                              })));
}

// Kept in the popup's space; the button test makes its own conversion to the content layer and
// does not use m_lastTouch.
void RateUsPopup::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void RateUsPopup::onTouchesEnded(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void RateUsPopup::EnableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void RateUsPopup::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }
void RateUsPopup::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void RateUsPopup::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }
void RateUsPopup::Tap_Sound() { zv::AudioEngine::instance().playEffect("otherbutton.mp3"); }
