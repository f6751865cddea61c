/*
 * Shows the level-complete panel, saves the next level's unlock and leads on to the next screen.
 * init does the saving, so the unlock does not depend on which button is tapped. A tap goes from
 * onTouchesBegan to Replay or Next, which disable touch and then run a short delayed sequence on
 * the popup itself; that running sequence is also what blocks further taps. Effects paused in init
 * are stopped by Replay and resumed by Next.
 */
#include "popups/CompletePopup.hpp"

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SceneFactory.hpp"
#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "common/CapturePhoto.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/text/Label.hpp"

using namespace zv;

namespace {
constexpr Vec2 kReplayAt{150.0f, 151.0f};
constexpr Vec2 kNextAt{403.0f, 151.0f};
// The saved level photo in its frame, pinned to the panel's lower part under the buttons.
constexpr Vec2 kPhotoAt{285.0f, 8.0f};
// In the frame's own coordinates, as the photo is the frame's child and so tilts with it.
constexpr Vec2 kPhotoInFrame{116.0f, 94.0f};
constexpr float kPhotoWidth = 200.0f;

}  // namespace

CompletePopup* CompletePopup::create() { return createLayer<CompletePopup>(); }

Scene* CompletePopup::createScene() { return createSceneWithLayer<CompletePopup>(); }

bool CompletePopup::init() {
    const Size win = Director::getInstance()->getWinSize();

    m_dimmer = addDimmer();

    m_content = Layer::create();
    addChild(m_content);

    m_panel = popupSprite(m_content, "Complete_Popup.png", {win.width / 2, win.height / 2});

    titleLabel(m_panel, "Level Completed", "स्तर पूर्ण", 281 * screenFitX(), 305 * screenFitY(), 40);

    m_replay = popupSprite(m_panel, "Complete_PopupBtn.png", {150.0f, 101.0f});
    m_next = popupSprite(m_panel, "Complete_PopupBtn.png", {403.0f, 101.0f});
    buttonLabel(m_replay, "Replay", "फिर से खेलें");
    // Uses the same last-level test as Next(), so the words match where the button leads; change
    // both together.
    if (RunningLevel == kLastLevel) buttonLabel(m_next, "Level", "स्तर");
    else buttonLabel(m_next, "Next Level", "अगला स्तर");
    // Lifts both buttons from y 101 to 151, which leaves the lower part of the panel to the photo.
    m_replay->setPosition(kReplayAt);
    m_next->setPosition(kNextAt);
    showLevelPhoto();

    auto& store = UserDefault::instance();
    // With RunningLevel 3 this sets "Level_4_Unlocked". The flush writes it out now instead of
    // waiting for a button.
    store.setBoolForKey(getFormatedString("Level_%d_Unlocked", RunningLevel + 1), true);
    store.flush();

    registerListeners([this](const Touch& t) { return onTouchesBegan(t); },
                      [this](const Touch& t) { onTouchesEnded(t); });
    AudioEngine::instance().pauseAllEffects();
    return true;
}

// Each early return before the sprite exists leaves m_photo null and the panel without a frame.
void CompletePopup::showLevelPhoto() {
    const std::string path = FileUtils::instance().getWritablePath() + kLevelPhotoFile;
    if (!FileUtils::instance().isFileExist(path)) return;  // no photo taken: the panel as it was
    // Read afresh (the file is written again at the end of every level), and not kept in the
    // cache afterwards: the sprite holds the only reference.
    TextureCache& cache = TextureCache::instance();
    cache.removeTextureForKey(path);
    Texture* photo = cache.addImage(path);
    if (!photo) return;
    m_photo = Sprite::createWithTexture(photo);
    // Must come after the sprite is created: until then the cache entry is what keeps the texture
    // alive.
    cache.removeTextureForKey(path);
    if (!m_photo) return;
    Sprite* frame = popupSprite(m_panel, "Complete_PhotoFrame.png", kPhotoAt);
    frame->setRotation(-3.0f);
    m_photo->setPosition(kPhotoInFrame);
    // Scales by width alone, so the height follows the photo's proportions: a picture 800 wide
    // gets 0.25.
    m_photo->setScale(kPhotoWidth / m_photo->getContentSize().width);
    // Matches the frame's global order, so that the parent-child order decides and the photo draws
    // over its frame.
    m_photo->setGlobalZOrder(frame->getGlobalZOrder());
    frame->addChild(m_photo);
}

bool CompletePopup::onTouchesBegan(const Touch& touch) {
    // A chosen button's delayed steps run on the popup itself, and nothing else does: while they
    // run the popup claims no touch.
    if (runsMoreActionsThan(this, 0)) return false;
    recordTouch(touch);
    // Replay is tested first and at most one button acts; a touch that hits neither is still
    // claimed.
    if (idleHit(m_replay, touch)) Replay();
    else if (idleHit(m_next, touch)) Next();
    return true;
}

void CompletePopup::onTouchesEnded(const Touch& touch) {
    const Vec2 at = convertToNodeSpace(touch.getLocation());
    log("%f,%f", at.x, at.y);
}

void CompletePopup::Replay() {
    TapEffect(m_replay);
    // Stopping comes before the tap sound, which would otherwise be cut off with the rest.
    AudioEngine::instance().stopAllEffects();
    TapButtonSound();
    DisableTouch();
    // releaseAndResume runs at 0.4 s and the scene change at 0.5 s, so the popup has let go before
    // the introduction is opened.
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { releaseAndResume(); }),
                               DelayTime::create(0.1f),
                               CallFunc::create([] { goToIntroduction(); })));
}

void CompletePopup::Next() {
    TapEffect(m_next);
    TapButtonSound();
    DisableTouch();
    // Undoes the pauseAllEffects made in init before leaving the popup.
    AudioEngine::instance().resumeAllEffects();
    // On the last level there is no next introduction: the ad is requested, the level book follows
    // after 0.1 s, and the return keeps GlobalNext from being scheduled too.
    if (RunningLevel == kLastLevel) {
        demoClass::ShowFullScreenAd();
        runAction(Sequence::create(DelayTime::create(0.1f),
                                   CallFunc::create([] { goToLevelBook(); })));
        return;
    }
    runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([] { GlobalNext(); })));
}
