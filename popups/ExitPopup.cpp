/*
 * Builds the exit prompt, freezes the scene it lies over and carries out the answer. init must
 * come first, then the popup is added to a parent, then PauseMethod, which finds what to freeze
 * through that parent and hangs one more button on the panel. A touch goes from onTouchesBegan to
 * one handler, which switches touches off and finishes its work in a delayed action on the popup
 * itself. The global MoreBTNExit is shared with other code, so it is cleared only while it still
 * points at this popup's button.
 */
#include "popups/ExitPopup.hpp"

#include "core/BuildSettings.hpp"
#include "core/Globals.hpp"
#include "core/SceneFactory.hpp"
#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"
#include "core/Navigation.hpp"
#include "common/MoreAppBTNCommon.hpp"
#include "popups/GrownUpGate.hpp"

using namespace zv;

namespace {
constexpr float kGlobalZ = 500.0f;
constexpr Vec2 kYesAt{150.0f, 101.0f};
// No has two places on the panel: x 334 leaves room for the more-apps button, x 415 serves while
// that button does not show. Yes stays at x 150 in both cases.
constexpr Vec2 kNoBesideMoreApp{334.0f, 101.0f};
constexpr Vec2 kNoAlone{415.0f, 101.0f};
constexpr Vec2 kMoreAppAt{476.0f, 103.0f};
constexpr Vec2 kOutOfSight{100000.0f, 100000.0f};
}  // namespace

ExitPopup* ExitPopup::create() { return createLayer<ExitPopup>(); }

Scene* ExitPopup::createScene() { return createSceneWithLayer<ExitPopup>(); }

// Covers a popup destroyed without onExit having run; after a normal exit the second call finds
// nothing of ours in the global and does nothing.
ExitPopup::~ExitPopup() { forgetMoreAppButton(); }

bool ExitPopup::init() {
    const Size win = Director::getInstance()->getWinSize();

    m_dimmer = addDimmer();

    m_content = Layer::create();
    addChild(m_content);
    m_content->setGlobalZOrder(kGlobalZ);

    m_panel = popupSprite(m_content, "Exit_Popup.png", {win.width / 2, win.height / 2});

    titleLabel(m_panel, "Exit!", "बाहर जाएं!", 278 * screenFitX(), 307 * screenFitY(), 50);

    Label* question = popupLabel(m_panel, "Are You Sure You Want To Exit?", "क्या आप सच में बाहर जाना चाहते हैं?",
                                 284 * screenFitX(), 206 * screenFitY(), 30);
    // Centred in the room between the ribbon and the buttons, clear of the frame.
    question->setAnchorPoint({0.5f, 0.5f});
    question->setDimensions(440.0f, 100.0f);
    question->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    question->setOverflow(TextOverflow::Shrink);
    question->setTextColor({35, 0, 112, 255});

    m_yes = popupSprite(m_panel, "Exit_PopupBtn.png", kYesAt);
    m_no = popupSprite(m_panel, "Exit_PopupBtn.png", kNoBesideMoreApp);
    buttonLabel(m_yes, "Yes", "हाँ");
    buttonLabel(m_no, "No", "नहीं");

    m_moreGames = Sprite::create();
    m_moreGames->setPosition(kMoreAppAt);
    m_content->addChild(m_moreGames);
    m_moreGames->setGlobalZOrder(kGlobalZ);
    Label* holder = createLabelSystem(m_moreGames, "Free More Ads", "Arial Rounded MT Bold", 0.0f, 0.0f, 18.0f,
                                      Color3B::white(), 1);
    holder->setDimensions(60.0f, 100.0f);
    holder->setHorizontalAlignment(TextHAlignment::Center);
    holder->enableOutline({0, 0, 0, 255}, 2.0f);
    holder->setGlobalZOrder(kGlobalZ);
    m_moreGames->setPosition(kOutOfSight);

    registerListeners([this](const Touch& t) { return onTouchesBegan(t); });
    // Effects stop sounding as soon as the popup is created, before PauseMethod. No resumes them
    // and Yes drops them.
    AudioEngine::instance().pauseAllEffects();
    return true;
}

void ExitPopup::PauseMethod() {
    // The shared pause walks this popup's children too, so the more-apps layer is made after it
    // and is not caught by the walk.
    PausingPopup::PauseMethod();
    m_moreApp = createLayer<MoreAppBTNCommon>();
    MoreBTNExit = m_moreApp;
    if (m_moreApp) {
        m_panel->addChild(m_moreApp, 100);
        m_moreApp->button()->setPosition(kMoreAppAt);
        m_moreApp->button()->setGlobalZOrder(kGlobalZ);
    }
    scheduleUpdate();
}

void ExitPopup::update(float) {
    // The global can be null or hold another type of node; the cast then gives null and No takes
    // the far place.
    auto* moreApp = dynamic_cast<MoreAppBTNCommon*>(MoreBTNExit);
    m_yes->setPosition(kYesAt);
    if (moreApp && moreApp->button()->isVisible()) {
        m_no->setPosition(kNoBesideMoreApp);
        // The placement is final once the button shows: hiding it later does not move No back to x
        // 415.
        unscheduleUpdate();
        return;
    }
    m_no->setPosition(kNoAlone);
}

void ExitPopup::onExit() {
    // Done while m_moreApp is still a child of the panel, before the base class handles the exit.
    forgetMoreAppButton();
    PausingPopup::onExit();
}

// The global only borrows our button: it must not outlive this popup.
void ExitPopup::forgetMoreAppButton() {
    if (m_moreApp && MoreBTNExit == m_moreApp) MoreBTNExit = nullptr;
}

bool ExitPopup::onTouchesBegan(const Touch& touch) {
    recordTouch(touch);
    if (idleHit(m_yes, touch)) Yes();
    else if (idleHit(m_no, touch)) No();
    else if (idleHit(m_moreGames, touch)) GrownUpGate::ask([this] { MoreGames(); });
    return true;
}

// The delayed steps run on the popup itself: it is the one node the pause left running.
void ExitPopup::Yes() {
    TapEffect(m_yes);
    // Comes before the tap sound, which would otherwise be cut off along with the scene's effects.
    AudioEngine::instance().stopAllEffects();
    TapButtonSound();
    // Blocks a second answer during the 0.4 s in which the button's tap effect plays.
    DisableTouch();
    demoClass::Show_Banner();
    // At 0.4 s the scene is resumed and the ad requested; at 0.5 s the level book opens.
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] {
                                   releaseAndResume();
                                   demoClass::ShowFullScreenAd();
                               }),
                               DelayTime::create(0.1f), CallFunc::create([] { goToLevelBook(); })));
}

void ExitPopup::No() {
    TapEffect(m_no);
    TapButtonSound();
    DisableTouch();
    // Sound returns at the tap, while the scene's nodes stay frozen for another 0.4 s.
    AudioEngine::instance().resumeAllEffects();
    // The resume must precede RemoveSelf: it reaches the scene through getParent, which is null
    // after removal.
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { releaseAndResume(); }),
                               RemoveSelf::create()));
}

void ExitPopup::MoreGames() {
    TapEffect(m_moreGames);
    TapButtonSound();
    DisableTouch();
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] {
                                   // The popup stays open after the link, so its buttons must
                                   // answer again; the scene below remains paused.
                                   EnableTouch();
                                   openUrl(settings::kDeveloperUrl);
                               })));
}
