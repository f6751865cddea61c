/*
 * Shows a popup over a darkened background with a replay button and a pulsing level button, and
 * turns a tap on either into a scene change 0.3 s later. init builds the pictures and registers
 * the key and touch listeners; onTouchesBegan picks the button. Each way out has its own lock
 * against further taps: replay switches both listeners off, while toLevelBook keeps an action
 * running on the panel, which onTouchesBegan checks first.
 */
#include "rituals/reception/GameOver_Prank.hpp"

#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/SceneListeners.hpp"
#include "common/SoundCues.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SceneFactory.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"

using namespace zv;

namespace {
constexpr float kTextY = 494.0f;
constexpr float kButtonsY = 323.0f;
constexpr float kButtonOffsetX = 100.0f;
constexpr float kLevelPulseScale = 0.9f;
constexpr float kLevelPulseSeconds = 0.3f;
// The largest 32-bit count serves as endless: at 0.6 s a pulse it lasts more than 80 years.
constexpr unsigned kLevelPulseTimes = 4294967295u;
constexpr float kBeforeLeaving = 0.3f;
constexpr float kLevelBusySeconds = 2.0f;
constexpr float kReplayFade = 1.0f;

bool hit(const Sprite* button, const Touch& touch) {
    // The bounding box is in the parent's space, so the touch is converted to that space before
    // the test.
    return button->getBoundingBox().contains(button->getParent()->convertToNodeSpace(touch.getLocation()));
}
}  // namespace

GameOver_Prank* GameOver_Prank::create() { return createLayer<GameOver_Prank>(); }

Scene* GameOver_Prank::createScene() { return createSceneWithLayer<GameOver_Prank>(); }

bool GameOver_Prank::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Zorvelle : GameOver_Prank");
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre{win.width / 2, win.height / 2};
    createSprite(this, "Complete_PopupBg.png", centre);
    createSprite(this, "Complete_PopupBg.png", centre);  // the second sheet darkens further
    m_panel = createSprite(this, "GameOver_Panel.png", centre);
    m_text = createSprite(this, isHindi ? "Hindi_GameOver_Text.png" : "GameOver_Text.png", {centre.x, kTextY});
    // The buttons stand 100 to either side of the centre, at 412 and 612 on a window 1024 wide;
    // their height is fixed and does not follow the window.
    m_level = createSprite(this, "GameOver_Level.png", {centre.x - kButtonOffsetX, kButtonsY});
    m_level->runAction(Repeat::create(Sequence::create(ScaleTo::create(kLevelPulseSeconds, kLevelPulseScale),
                                                       ScaleTo::create(kLevelPulseSeconds, 1.0f)),
                                      kLevelPulseTimes));
    m_replay = createSprite(this, "GameOver_Replay.png", {centre.x + kButtonOffsetX, kButtonsY});

    m_keyListener = addKeyListenerEnabledLater(
        this, [this](int key) { onKeyReleased(key); }, "EnabledKeyBack");
    // Swallowing: the prank game below must receive none of these touches.
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this, true));
    return true;
}

void GameOver_Prank::EnabledKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }

// Expects the file name of a picture, not the words to show, because the text is a sprite.
void GameOver_Prank::setStringToLabel(const std::string& name) { m_text->setTexture(name); }

bool GameOver_Prank::onTouchesBegan(const Touch& touch) {
    m_location = convertToNodeSpace(touch.getLocation());
    if (m_panel->getNumberOfRunningActions() > 0) return true;  // the level book is on its way
    if (hit(m_replay, touch))
        replay();
    else if (hit(m_level, touch))
        toLevelBook();
    return true;
}

void GameOver_Prank::onTouchesMoved(const Touch& touch) { m_location = convertToNodeSpace(touch.getLocation()); }
void GameOver_Prank::onTouchesEnded(const Touch& touch) { m_location = convertToNodeSpace(touch.getLocation()); }

void GameOver_Prank::replay() {
    TapButtonSound();
    TapEffect(m_replay);
    // With both listeners off, a second tap or the back key cannot start another change during the
    // delay.
    dispatcher().setListenerEnabled(m_keyListener, false);
    dispatcher().setListenerEnabled(m_touchListener, false);
    runAction(Sequence::create(DelayTime::create(kBeforeLeaving),
                               CallFunc::create([] { goToScene("Prank_view", SceneChange::roundFade(kReplayFade)); })));
}

void GameOver_Prank::toLevelBook() {
    TapButtonSound();
    TapEffect(m_level);
    // The delay does nothing but keep the panel busy. Its 2 s outlast the 0.3 s before leaving, so
    // taps stay ignored until the change begins. Any other action run on the panel would block the
    // buttons as well.
    m_panel->runAction(DelayTime::create(kLevelBusySeconds));
    runAction(Sequence::create(DelayTime::create(kBeforeLeaving), CallFunc::create([] { gotoLevelScreen(); })));
}
