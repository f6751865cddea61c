/*
 * Runs the two overlay buttons of an activity: one tap opens the exit popup over the parent layer,
 * the other asks for a rewarded video. That request also starts update, which polls the reward
 * flag each frame until it is set; useSkipReward then clears the flag, ends the polling and moves
 * on after 0.2 s. The layer must stay in the running scene until then, as both the polling and the
 * delayed step belong to it.
 */
#include "common/CommonBotton.hpp"

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SceneFactory.hpp"
#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/SceneListeners.hpp"
#include "common/Toolkit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"

using namespace zv;

namespace {
constexpr const char* kSkipRewardKey = "VideoWatchToSkipLevel";
constexpr int kExitPopupZ = 10000;
constexpr int kExitPopupTag = 555;


// The overlay's buttons run no action but the pop of their last tap (and the skip button its
// 2-s reveal): a tap counts once that has ended.
bool idleHit(const Sprite* button, Vec2 point) {
    return button->getBoundingBox().contains(point) && !runsMoreActionsThan(button, 0);
}
}  // namespace

CommonBotton* CommonBotton::create() { return createLayer<CommonBotton>(); }

Scene* CommonBotton::createScene() { return createSceneWithLayer<CommonBotton>(); }

bool CommonBotton::init() {
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();

    const Size win = Director::getInstance()->getWinSize();
    // With a 1024 × 768 window and an `I5_Width` of 0 this is (944, 688). Both buttons start here
    // until the activity moves them.
    const Vec2 corner{win.width - 80.0f + static_cast<float>(I5_Width), win.height - 80.0f};
    m_skipButton = createSprite(this, "LevelSkipWithVideoButton.png", corner);
    m_skipButton->setVisible(false);
    m_skipButton->runAction(Sequence::create(DelayTime::create(2.0f), Show::create()));
    m_levelButton = createSprite(this, "Level.png", corner);

    m_keyListener = addKeyListenerEnabledLater(this, [](int) {}, "EnabledKeyBack");
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this));
    dispatcher().setEnabled(true);
    return true;
}

bool CommonBotton::onTouchesBegan(const Touch& touch) {
    m_location = convertToNodeSpace(touch.getLocation());
    if (frame_open) return false;
    if (idleHit(m_levelButton, m_location)) openExitPopup();
    else if (idleHit(m_skipButton, m_location) && m_skipButton->isVisible()) requestSkipVideo();
    return true;
}

void CommonBotton::openExitPopup() {
    TapEffect(m_levelButton);
    Node* activity = getParent();
    if (!activity) return;
    ::openExitPopup(activity, {kExitPopupZ, kExitPopupTag, true});
}

void CommonBotton::requestSkipVideo() {
    // The pop runs for 0.4 s and idleHit refuses the button meanwhile, so a quick double tap asks
    // for one video.
    TapEffect(m_skipButton);
    scheduleUpdate();
    demoClass::showVideoAd(kSkipRewardKey);
}

void CommonBotton::update(float) {
    // A reward may come long after the video closed; it still counts.
    if (!demoClass::isItemUnlock(kSkipRewardKey)) return;
    useSkipReward();
}

void CommonBotton::useSkipReward() {
    AudioEngine::instance().stopAllEffects();
    auto& store = UserDefault::instance();
    // The flag is cleared and flushed before the level changes, so that a used reward is not left
    // in the store to skip another level.
    store.setBoolForKey(kSkipRewardKey, false);
    store.flush();
    m_skipButton->setVisible(false);
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([] {
                                   LevelUnlocked();
                                   GlobleNext();
                               })));
    unscheduleUpdate();
}

void CommonBotton::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void CommonBotton::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }

void CommonBotton::TouchMethod(float seconds) {
    DisableTouch();
    scheduleOnce([this](float) { EnableTouch(); }, seconds, "EnableTouch");
}

void CommonBotton::EnabledKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void CommonBotton::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }
