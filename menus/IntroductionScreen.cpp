#include "menus/IntroductionScreen.hpp"

#include <string>
#include <vector>

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/PicturePreload.hpp"
#include "core/TransitionRoundFade.hpp"
#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/ParticleSetup.hpp"
#include "common/SceneListeners.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundAction.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"
#include "menus/StoryTable.hpp"

namespace {
struct OkDelay {
    int level;
    bool hindi;
    float seconds;
};
// Mostly the sum of the voice parts; level 39 in English waits 0.2 s longer than its reading.
constexpr OkDelay kOkDelays[] = {
    {38, false, 38.08f}, {38, true, 31.78f}, {39, false, 29.3f}, {39, true, 23.95f},
    {40, false, 22.97f}, {40, true, 20.31f}, {41, false, 38.52f}, {41, true, 31.64f},
};
constexpr float kUnknownLevelOkDelay = 5.0f;
constexpr float kMusicUnderVoice = 0.2f;
constexpr float kKeyBackDelay = 1.0f;
constexpr float kHomeLock = 2.0f;
constexpr float kButtonDelay = 0.3f;
constexpr float kLevelFade = 1.0f;
// A constant squeeze in this scene, not the host's value.
constexpr float kWideScaleX = 0.8f;
constexpr const char* kButtonSound = "Other button.mp3";
// The preloading starts after the first frame, which the switch into this scene pays for, and
// takes 1.5 ms of each frame: the story's frames (about 0.2 ms of their own) stay within 2 ms.
constexpr float kPreloadDelay = 0.05f;
constexpr float kPreloadMsAFrame = 1.5f;

const story_data::Story* findStory(int level, bool hindi) {
    for (const story_data::Story& s : story_data::kStories)
        if (s.level == level && s.hindi == hindi) return &s;
    return nullptr;
}

float findOkDelay(int level, bool hindi) {
    for (const OkDelay& d : kOkDelays)
        if (d.level == level && d.hindi == hindi) return d.seconds;
    return kUnknownLevelOkDelay;
}

using screen::S;
using screen::winSize;

// The story panel and the home node wait while the background runs the 2.0-s lock a tap on the
// home node starts; the background runs nothing else.
bool homeLocked(const zv::Node* background) { return runsMoreActionsThan(background, 0); }

zv::ActionInterval* pressPulse() {
    return zv::Sequence::create(zv::ScaleTo::create(0.2f, 0.9f), zv::ScaleTo::create(0.2f, 1.0f));
}
}  // namespace

bool IntroductionScreen::init() {
    if (!zv::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Zorvelle : IntroductionScreen");
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();

    m_keyListener =
        addKeyListenerEnabledLater(this, [this](int key) { onKeyReleased(key); }, "EnableKeyBack", kKeyBackDelay);
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this));
    // A scene replaced while an earlier one had the whole dispatcher off must not start dead.
    dispatcher().setEnabled(true);

    if (isPlayBackgroundMusic) zv::AudioEngine::instance().setBackgroundMusicVolume(kMusicUnderVoice);

    const zv::Size win = winSize();
    addChild(ParticleSetup::create(), 100);
    m_background = zv::Sprite::create("IntroScreen_BG.png");
    m_background->setPosition(win.width / 2, win.height / 2);
    addChild(m_background, 0);
    // Given the level book's Home picture, so that a child sees the way out where it always is.
    m_home = zv::Sprite::create("Home.png");
    m_home->setPosition(60, win.height - 60);
    addChild(m_home, 100);

    Create_PlayArea();
    squeezeForWideScreen(this, m_background, kWideScaleX);
    // While the story is read, the pictures of the level's first scene (and the mask of the round
    // fade that opens it) are decoded ahead, so that OK leads into the level without a long frame.
    if (const LevelEntry* level = findLevel(RunningLevel)) {
        std::vector<std::string> pictures = {"RoundFadeMask.png"};
        for (const char* picture : picturesOfScene(level->firstScene, isHindi)) pictures.emplace_back(picture);
        addChild(PicturePreload::create(std::move(pictures), kPreloadDelay, kPreloadMsAFrame));
    }
    return true;
}

void IntroductionScreen::Create_PlayArea() {
    const story_data::Story* story = findStory(RunningLevel, isHindi);
    m_okDelay = findOkDelay(RunningLevel, isHindi);
    if (story) {
        std::vector<zv::ActionInterval*> voice;
        for (size_t i = 0; i < story->partCount; ++i)
            voice.push_back(SoundAction::create(story->parts[i].file, story->parts[i].seconds, false));
        runAction(zv::Sequence::create(voice));
    }

    m_panel = zv::Sprite::create("IS_Panel.png");
    m_panel->setPosition(S(520, 440) - zv::Vec2{0, 50});
    addChild(m_panel, 0);

    m_ok = zv::Sprite::create("IS_OK.png");
    m_ok->setPosition(S(520, 149) - zv::Vec2{0, 20});
    addChild(m_ok, 5);
    m_ok->runAction(zv::Sequence::create(
        zv::DelayTime::create(m_okDelay),
        zv::Repeat::create(zv::Sequence::create(zv::ScaleTo::create(0.3f, 1.1f), zv::ScaleTo::create(0.3f, 1.0f)),
                           zv::kRepeatForever)));

    m_title = zv::Label::createWithSystemFont(ViewName(), "arial.ttf", 65);
    m_title->enableOutline(zv::Color4B{0, 0, 0, 255}, 2);
    m_title->setPosition(S(519, 684) - zv::Vec2{0, 50});
    addChild(m_title, 0);

    // The story fills the panel from under the title ribbon to just above OK (y 560 to 190): a
    // long story in the round face is drawn a little smaller rather than running under OK.
    m_story = zv::Label::createWithSystemFont(story ? story->text : "", "arial.ttf", 30, zv::Size{700, 370});
    m_story->setTextColor(zv::Color4B{35, 6, 117, 255});
    m_story->setOverflow(zv::TextOverflow::Shrink);
    m_story->setPosition(S(527, 425) - zv::Vec2{0, 50});
    addChild(m_story, 0);
}

bool IntroductionScreen::onTouchesBegan(const zv::Touch& touch) {
    const zv::Vec2 at = convertToNodeSpace(touch.getLocation());
    m_lastTouch = at;
    if (homeLocked(m_background)) return true;
    m_home->stopAllActions();
    if (m_home->getBoundingBox().contains(at)) {
        openExitPopup();
    } else if (m_ok->getBoundingBox().contains(at)) {
        startLevel();
    }
    return true;
}

void IntroductionScreen::openExitPopup() {
    Tap_Sound();
    m_home->runAction(pressPulse());
    m_background->runAction(zv::DelayTime::create(kHomeLock));
    runAction(zv::Sequence::create(zv::DelayTime::create(kButtonDelay), zv::CallFunc::create([this] {
                                       ::openExitPopup(this, {1000, -1, true});
                                   })));
}

void IntroductionScreen::startLevel() {
    m_ok->stopAllActions();
    zv::AudioEngine::instance().stopAllEffects();
    stopAllActions();  // ends the voice
    unscheduleAllCallbacks();
    Tap_Sound();
    m_ok->setScale(1.0f);
    m_ok->runAction(pressPulse());
    setListenersEnabled(false);
    if (isPlayBackgroundMusic) zv::AudioEngine::instance().setBackgroundMusicVolume(volume::kMusic);
    demoClass::OmbrelPromotion_HideMoreButton();
    const int level = RunningLevel;
    scheduleOnce(
        [level](float) {
            goToFirstSceneOfLevel(level, SceneChange::roundFade(kLevelFade));
        },
        kButtonDelay, "OpenLevel");
}

void IntroductionScreen::setListenersEnabled(bool enabled) {
    dispatcher().setListenerEnabled(m_touchListener, enabled);
    dispatcher().setListenerEnabled(m_keyListener, enabled);
}

void IntroductionScreen::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void IntroductionScreen::onTouchesEnded(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void IntroductionScreen::onKeyReleased(int) {}
void IntroductionScreen::EnableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void IntroductionScreen::Tap_Sound() { zv::AudioEngine::instance().playEffect(kButtonSound); }
