/*
 * Builds and runs the home screen: decorations, a dancing skeleton, a title that drops in, a
 * settings fan, the Play button, a language popup and the promotions. Touches are handled when
 * they begin, in one fixed order of targets. Running actions double as locks: a node with more
 * actions than it has at rest counts as busy, so the length of an animation also decides when its
 * node can be tapped again. Nodes out of use are parked far off the screen instead of being
 * removed. The language flag is read while the title, labels and sounds are set up, so a change of
 * language rebuilds the title.
 */
#include "menus/MainScreenPostWed.hpp"

#include <string>

#include "core/BuildSettings.hpp"
#include "core/Globals.hpp"
#include "core/PicturePreload.hpp"
#include "core/TransitionRoundFade.hpp"
#include "bridge/demoClass.hpp"
#include "common/DeveloperPageButton.hpp"
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "common/SceneListeners.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/text/Label.hpp"
#include "engine/transitions/TransitionFade.hpp"
#include "core/Navigation.hpp"
#include "common/MoreAppBTNCommon.hpp"
#include "menus/moreGame.hpp"
#include "engine/ui/ScrollView.hpp"
#include "popups/GrownUpGate.hpp"

namespace {
// A parked node is out of view and out of reach of hits() at once, since its bounding box moves
// with it.
constexpr zv::Vec2 kParked{100000, 100000};
// The pivot of the three blades and also the resting place of the Play button, so the fan opens
// around Play.
constexpr zv::Vec2 kFanHinge{170, 340};
constexpr zv::Vec2 kFanStart{-350, 340};
constexpr zv::Vec2 kGearHome{350, 340};
// The angles of the open fan; folded, the blades lie at 0°. The icons on the first two carry the
// opposite tilt, −35° and −70°, and so stand upright when the fan is open.
constexpr float kBladeAngles[3] = {35, 70, 105};
constexpr int kToranWave[10] = {805, 795, 785, 775, 785, 795, 805, 815, 825, 815};
constexpr int kFlowers = 8;
constexpr int kToranPieces = 60;
constexpr int kSeriesAnimations = 7;
// The book's pictures are decoded ahead from a moment after the screen opens (its own first frames
// and the drop after the change into it come first).
constexpr float kPreloadDelay = 0.3f;
// The home screen's own frame takes about 1 ms (the dancer, the flowers, a popup over them): the
// book's pictures get what is left of a 2-ms frame, and are ready a second or two later.
constexpr float kPreloadMsAFrame = 1.0f;
constexpr const char* kButtonSound = "Other button.mp3";
constexpr const char* kWarmSkeletons[] = {"Viday_Dada", "Viday_Fua", "Bade_papa", "Viday_Mom"};
// The skeleton node has no size of its own; a child reaches for the dancer's body.
constexpr zv::Rect kCharacterReach{-140, 0, 280, 430};

// The title group: drop-in pause before and after, per node (root, pieces 2, 3, 4).
struct Drop {
    float before, after;
};
// Each pair plus the 0.5-s fall adds up to 4.5 s, for example 1.75 + 0.5 + 2.25. The root
// therefore stays busy until its pieces have landed too, and titleBusy needs to look at the root
// alone.
constexpr Drop kDrops[4] = {{1.0f, 3.0f}, {1.25f, 2.75f}, {1.5f, 2.5f}, {1.75f, 2.25f}};
constexpr zv::Vec2 kTitleAt{308, 614};
constexpr zv::Vec2 kPieceAt[3] = {{265, 197}, {253, 161}, {257, 58}};
constexpr zv::Vec2 kPiece5At{30, 105};
constexpr zv::Vec2 kPiece6At[2] = {{125, 10}, {410, 10}};
constexpr zv::Vec2 kPiece7At[2] = {{93, 116}, {302, 113}};
// The piece that carries these two lands at 1.5 + 0.5 = 2.0 s, so the first sets off just as its
// parent comes to rest.
constexpr float kPiece7Delay[2] = {2.0f, 2.2f};
constexpr zv::Vec2 kBarAt{207, -13};
constexpr float kDropHeight = 500;
// Written for the reference shape like the edge buttons: it moves out with the left edge.
constexpr zv::Vec2 kPrivacyPillAt{102, 40};

using screen::winSize;
void playEffect(const char* file) { zv::AudioEngine::instance().playEffect(file); }

zv::Action* forever(zv::ActionInterval* action) { return zv::RepeatForever::create(action); }

// Both ends are absolute angles, so the swing cannot drift, whatever rotation the node starts
// from.
zv::Action* swing(float a, float b, float seconds) {
    return forever(zv::Sequence::create(zv::RotateTo::create(seconds, a), zv::RotateTo::create(seconds, b)));
}

// A relative rotation and its reverse, forever; length and direction drawn once per node.
zv::Action* sway(float minSeconds, float maxSeconds, float degrees) {
    // A different length per node lets neighbours fall out of step, so rows of flowers and garland
    // pieces do not move as one.
    const float seconds = minSeconds + (maxSeconds - minSeconds) * zv::Random::next01();
    const float angle = (zv::Random::next32() & 1u) ? degrees : -degrees;
    zv::RotateBy* there = zv::RotateBy::create(seconds, angle);
    return forever(zv::Sequence::create(there, there->reverse()));
}

// 3°, −3°, 0° in 0.2 s each, then a rest of 3, 4 or 5 s; absolute or relative to a fixed tilt.
zv::Action* wiggle(bool relative) {
    // The relative form adds up to 3 − 3 + 0 = 0°, so an icon keeps its fixed tilt over many
    // rounds. The absolute form returns to 0° and suits only nodes that stand upright, here the
    // gear and Play.
    const float rest = static_cast<float>(zv::Random::next32() % 3 + 3);
    zv::ActionInterval* moves = relative
        ? static_cast<zv::ActionInterval*>(zv::Sequence::create(zv::RotateBy::create(0.2f, 3.0f),
                                                                zv::RotateBy::create(0.2f, -3.0f),
                                                                zv::RotateBy::create(0.2f, 0.0f)))
        : zv::Sequence::create(zv::RotateTo::create(0.2f, 3.0f), zv::RotateTo::create(0.2f, -3.0f),
                               zv::RotateTo::create(0.2f, 0.0f));
    return forever(zv::Sequence::create(moves, zv::DelayTime::create(rest)));
}

// The three steps last 0.15 + 0.15 + 0.2 = 0.5 s, as long as the blades take to turn in tapGear.
// Keep the two equal, because the gear's actions are the lock for the whole fan.
zv::ActionInterval* scaleSteps(float a, float b, float c) {
    return zv::Sequence::create(zv::ScaleTo::create(0.15f, a), zv::ScaleTo::create(0.15f, b), zv::ScaleTo::create(0.2f, c));
}

// The bounding box is in the space of the node's parent, so `at` must be in that space as well. A
// null node is never hit.
bool hits(const zv::Node* node, zv::Vec2 at) { return node && node->getBoundingBox().contains(at); }

// The tap guards. Each counts the actions of one node; what it allows for is said beside it.

// The back key waits while the background runs its guard delay (2.0 s from the start, 1.0 s after
// a press); the background runs nothing else.
bool backKeyLocked(const zv::Node* background) { return runsMoreActionsThan(background, 0); }
// The play button always wiggles; anything more is its fly-in (the first 2.0 s) or its press.
bool playButtonBusy(const zv::Node* play) { return runsMoreActionsThan(play, 1); }
// The title root runs its drop-in (until 4.5 s) or the pulse of the last tap (1.0 s and a 4.0-s rest).
bool titleBusy(const zv::Node* root) { return runsMoreActionsThan(root, 0); }
// The dancer runs only the 2.5-s pause a tap starts.
bool characterBusy(const zv::Node* character) { return runsMoreActionsThan(character, 0); }
// The gear always wiggles; anything more is its entrance or a fold or spread under way.
bool gearBusy(const zv::Node* gear) { return runsMoreActionsThan(gear, 1); }
// A switch icon always wiggles; anything more is the press of its last tap.
bool iconBusy(const zv::Node* icon) { return runsMoreActionsThan(icon, 1); }
}  // namespace

// Order matters here. The decorations come first because later steps use m_background and
// m_developer, and the popup must exist before it is closed or opened. The title is built directly
// and not through SetTitle, which also writes to the privacy label that buildPromotions creates
// later.
bool MainScreenPostWed::init() {
    if (!zv::Layer::init()) return false;
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();
    // A scene left while it had the whole dispatcher off (the book's Play) must not leave this one dead.
    dispatcher().setEnabled(true);

    m_keyListener = addKeyListenerEnabledLater(this, [this](int key) { onKeyReleased(key); }, "EnableKeyBack");
    // All reactions happen at the start of a touch, so moving or lifting the finger has no effect
    // on this screen.
    m_touchListener = dispatcher().addTouchListener(
        this, {.onBegan = [this](const zv::Touch& t) { return onTouchesBegan(t); },
               .onMoved = [](const zv::Touch&) {},
               .onEnded = [](const zv::Touch&) {}});

    m_particles = ParticleSetup::create();
    addChild(m_particles, 100);
    runAction(zv::Sequence::create(zv::DelayTime::create(1.0f), zv::CallFunc::create([] {
                                       demoClass::OmbrelPromotion_ShowHomeScreenPopup(true);
                                       auto& audio = zv::AudioEngine::instance();
                                       audio.stopBackgroundMusic();
                                       audio.playBackgroundMusic("MAIN SCREEN MUSIC.mp3", true);
                                   })));
    isMainScreen = false;

    buildDecorations();
    buildTitle(false);
    buildSettingsFan();
    buildPlayButton();
    scheduleOnce([this](float) { TitleVocal(); }, 1.0f, "TitleVocal");
    squeezeForWideScreen(this, m_background);

    buildLanguagePopup();
    // Closing first brings the popup into a defined state: m_popupOpen is false and the developer
    // button stands in its place, whether or not the popup is opened below.
    CloseChoosScreen();
    auto& store = zv::UserDefault::instance();
    if (!store.getBoolForKey("Ismultifirst")) {
        // The flag is stored before the popup appears, so it opens by itself just once, even if
        // the player leaves without choosing.
        store.setBoolForKey("Ismultifirst", true);
        store.flush();
        OpenChoosScreen();
    }
    buildPromotions();
    warmSkeletonCache();
    // While the home screen idles, the book's pictures are decoded ahead: Play finds them ready.
    std::vector<std::string> book;
    for (const char* picture : picturesOfScene("LevelScreen3", isHindi)) book.emplace_back(picture);
    addChild(PicturePreload::create(std::move(book), kPreloadDelay, kPreloadMsAFrame));
    return true;
}

void MainScreenPostWed::buildDecorations() {
    const zv::Size win = winSize();
    m_background = createSprite(this, "MSPostWedBG.png", zv::Vec2{win.width / 2, win.height / 2});
    m_background->runAction(zv::DelayTime::create(2.0f));  // the back key waits for it

    m_developer = addDeveloperPageButton(this, kParked);

    // With the developer-page button and the more-games column it keeps to the right edge, so the
    // three never overlap on narrower screens.
    m_language = createSprite(this, "MS_MultiButton.png", screen::S(967, 589) + zv::Vec2{-50 + screen::edgeShift(), 50}, 5);
    // Before the pot: the pot, added later at the same z, stands in front of the dancer's feet.
    buildCharacter();

    for (int i = 0; i < kFlowers; ++i) {
        // The integer division i / 6 leaves a gap in the row: the first six flowers stand at −65
        // to 360, the last two at 1075 and 1160.
        zv::Sprite* flower = createSprite(this, "MSPostWedFlower.png", {85.0f * i - 65 + 630.0f * (i / 6), 770});
        flower->setAnchorPoint({0.35f, 1.0f});
        flower->runAction(sway(1.0f, 1.5f, 1.0f));
    }
    for (int j = 0; j < kToranPieces; ++j) {
        // The ten heights repeat along the row and give the garland its wave. The 60 pieces run
        // from x = 367 to 367 + 15 · 59 = 1252.
        zv::Sprite* piece = createSprite(this, "MSPostWedToran.png", {367.0f + 15 * j, kToranWave[j % 10] - 30.0f});
        piece->setAnchorPoint({0.5f, 1.0f});
        piece->setScale(0.6f);
        piece->runAction(sway(0.7f, 1.5f, 2.0f));
    }
    std::vector<zv::Ref<zv::RefCounted>> inOrder, halfway;
    zv::Animation* frames = zv::Animation::create(0.1f);
    for (int f = 1; f <= 6; ++f) frames->addSpriteFrameWithFile("MSPostWedSeries" + std::to_string(f) + ".png");
    const auto& list = frames->getFrames();
    for (size_t f = 0; f < list.size(); ++f) inOrder.emplace_back(list[f].get());
    // The same six frames begun three later: 4, 5, 6, 1, 2, 3. Lamps that use this list are half a
    // cycle away from those that use the other.
    for (size_t f = 0; f < list.size(); ++f) halfway.emplace_back(list[(f + 3) % list.size()].get());
    for (int k = 0; k < kSeriesAnimations; ++k) {
        // The two under the middle of the title board only crossed its words.
        if (k == 3 || k == 4) continue;
        // As with the flowers, k / 6 makes a gap: lamps stand at −110, −25, 60 and 315, and the
        // last one at 1120.
        zv::Sprite* lamp = createSprite(this, "MSPostWedSeries1.png", {85.0f * k - 110 + 720.0f * (k / 6), 490});
        const bool shifted = k == 0 || k == 2 || k == 5;
        if (zv::Animate* animate = zv::Animate::create(shifted ? halfway : inOrder, 0.1f))
            lamp->runAction(forever(animate));
    }
    // On the rangoli beside the dancer, no longer in front of her feet.
    createSprite(this, "MSPostWedKalash.png", {505, 120})->setScale(0.85f);
}

// The dancer is optional: without her skeleton m_character stays null, nothing is scheduled, and
// the touch handler passes her over.
void MainScreenPostWed::buildCharacter() {
    m_character = createSkeletonAnimation(this, "Grah Prawesh.json", "Grah Prawesh.atlas", 1.0f, {725, 160}, 0);
    if (!m_character) return;
    m_character->setAnimation(0, "Idle", false);
    schedule([this](float dt) { CharactersAnimation(dt); }, "CharactersAnimation");
}

// Runs every frame but acts only when track 0 has nothing current. It then queues one round of
// three clips, none of them looping, so the idle cycle also picks up again by itself after the
// "happy" clip of a tap.
void MainScreenPostWed::CharactersAnimation(float) {
    if (!m_character || m_character->getCurrent(0)) return;
    m_character->addAnimation(0, "Idle_EB", false);
    m_character->addAnimation(0, "Idle", false);
    m_character->addAnimation(0, "Idle", false);
}

void MainScreenPostWed::TitleVocal() { playEffect(isHindi ? "Zorvelle Hindi.mp3" : "Zorvelle.mp3"); }

// Call it only after buildPromotions, since the label texts are set here too, and after parkTitle
// when a title is already up.
void MainScreenPostWed::SetTitle() {
    buildTitle(true);
    showPromotionsLanguage();
}

// Overwrites the pointers to the title nodes, so an earlier title must be parked first; afterwards
// nothing here can reach it. The positions of the pieces are relative to their parent picture,
// which lets them fall along with the root as well as on their own.
void MainScreenPostWed::buildTitle(bool voiceOver) {
    m_titleRoot = createSprite(this, isHindi ? "Hindi_Title_Post.png" : "MSPostWedTitle1.png", kTitleAt);
    for (int i = 0; i < 3; ++i)
        m_titlePieces[i] = createSprite(m_titleRoot, "MSPostWedTitle" + std::to_string(i + 2) + ".png", kPieceAt[i]);
    m_titlePieces[0]->setAnchorPoint({0.5f, 0.0f});
    m_titlePieces[0]->runAction(swing(2.0f, -4.0f, 1.0f));

    zv::Sprite* middle = m_titlePieces[1];
    m_titlePiece5 = createSprite(middle, "MSPostWedTitle5.png", kPiece5At);
    m_titlePiece5->setAnchorPoint({0.5f, 1.0f});
    m_titlePiece5->runAction(swing(-2.0f, 2.0f, 0.5f));
    for (int i = 0; i < 2; ++i) {
        m_titlePiece6[i] = createSprite(middle, "MSPostWedTitle6.png", kPiece6At[i]);
        m_titlePiece6[i]->setAnchorPoint({0.5f, 1.0f});
        m_titlePiece6[i]->runAction(i == 0 ? swing(2.0f, -2.0f, 0.5f) : swing(-2.0f, 2.0f, 0.5f));
        m_titlePiece7[i] = createSprite(middle, "MSPostWedTitle7.png", kPiece7At[i] + zv::Vec2{0, kDropHeight});
        // Starts 500 above its place and comes down in three hops of 50 within 0.5 s, with a
        // bounce at the end.
        m_titlePiece7[i]->runAction(zv::Sequence::create(
            zv::DelayTime::create(kPiece7Delay[i]),
            zv::EaseBounceOut::create(zv::JumpTo::create(0.5f, kPiece7At[i], 50, 3))));
    }

    m_titleBar = zv::ProgressTimer::create(zv::Sprite::create("MSPostWedTitle8.png"));
    m_titleBar->setAnchorPoint({0.5f, 0.0f});
    m_titleBar->setType(zv::ProgressType::Bar);
    m_titleBar->setMidpoint({0, 0});
    // Only the height of the bar changes with the percentage; its width stays full.
    m_titleBar->setBarChangeRate({0, 1});
    m_titleBar->setPercentage(22);
    m_titleBar->setPosition(kBarAt);
    m_titlePieces[2]->addChild(m_titleBar, -1);
    // The piece that holds the bar lands at 1.75 + 0.5 = 2.25 s, so the bar waits until 2.5 s. It
    // then slides from −13 to −63 while it fills from 22 to 100 percent, the same end state that
    // tapTitle returns to.
    m_titleBar->runAction(zv::Sequence::create(
        zv::DelayTime::create(2.5f),
        zv::Spawn::create(zv::MoveBy::create(0.5f, {0, -50}), zv::ProgressTo::create(0.5f, 100))));

    zv::Sprite* dropping[4] = {m_titleRoot, m_titlePieces[0], m_titlePieces[1], m_titlePieces[2]};
    for (int i = 0; i < 4; ++i) {
        // The final place is read back before the node is lifted by 500, and the drop ends exactly
        // there.
        const zv::Vec2 home = dropping[i]->getPosition();
        dropping[i]->setPosition(home + zv::Vec2{0, kDropHeight});
        dropping[i]->runAction(zv::Sequence::create(zv::DelayTime::create(kDrops[i].before),
                                                    zv::EaseIn::create(zv::MoveTo::create(0.5f, home), 0.1f),
                                                    zv::DelayTime::create(kDrops[i].after)));
    }

    // In Hindi only the root picture is shown. The other nodes are still created, because
    // parkTitle and tapTitle use them in either language.
    if (isHindi) {
        zv::Node* english[] = {m_titlePieces[0], m_titlePieces[1], m_titlePieces[2], m_titlePiece5,
                               m_titlePiece6[0], m_titlePiece6[1], m_titlePiece7[0], m_titlePiece7[1], m_titleBar};
        for (zv::Node* node : english) {
            node->stopAllActions();  // their drop-in would bring them back out of the park
            node->setPosition(kParked);
            node->setOpacity(0);
        }
    }
    if (voiceOver) scheduleOnce([this](float) { TitleVocal(); }, 1.0f, "TitleVocal");
}

// Takes the old title away before a new one is built. The nodes stay children of their parents;
// they are only moved out of sight, and null entries are skipped.
void MainScreenPostWed::parkTitle() {
    zv::Node* group[] = {m_titleRoot,      m_titlePieces[0], m_titlePieces[1], m_titlePieces[2], m_titlePiece5,
                         m_titlePiece6[0], m_titlePiece6[1], m_titlePiece7[0], m_titlePiece7[1], m_titleBar};
    for (zv::Node* node : group) {
        if (!node) continue;
        node->stopAllActions();  // a drop-in still under way would bring it back out of the park
        node->setPosition(kParked);
    }
}

void MainScreenPostWed::buildSettingsFan() {
    for (int k = 0; k < 3; ++k) {
        zv::Sprite* blade = createSprite(this, "SettingButton.png", kFanStart);
        // A negative anchor puts the pivot 1.22 widths to the left of the picture, so turning a
        // blade carries it along an arc around the hinge instead of spinning it on the spot.
        blade->setAnchorPoint({-1.22f, 0.5f});
        blade->setRotation(kBladeAngles[k]);
        blade->setOpacity(0);
        m_blades[k] = blade;
    }
    m_gear = createSprite(this, "SettingButton.png", kFanStart);
    m_gear->setScale(0.8f);
    m_gear->runAction(wiggle(false));

    // The fan flies in open and folds up on arrival. The last blade is done at 0.7 + 1.0 + 0.5 =
    // 2.2 s and the gear at 0.8 + 1.0 + 0.5 = 2.3 s, so m_fanOpen turns false only when all blades
    // are folded.
    m_fanOpen = true;
    for (int k = 0; k < 3; ++k) {
        m_blades[k]->runAction(zv::Sequence::create(zv::DelayTime::create(0.4f + 0.1f * (k + 1)),
                                                    zv::EaseBackOut::create(zv::MoveTo::create(1.0f, kFanHinge)),
                                                    zv::RotateTo::create(0.5f, 0.0f)));
    }
    m_gear->runAction(zv::Sequence::create(zv::DelayTime::create(0.8f),
                                           zv::EaseBackOut::create(zv::MoveTo::create(1.0f, kGearHome)),
                                           zv::ScaleTo::create(0.5f, 1.0f),
                                           zv::CallFunc::create([this] { m_fanOpen = false; })));

    const auto iconOn = [](zv::Sprite* blade, const std::string& file, float tilt) {
        const zv::Size size = blade->getContentSize();
        zv::Sprite* icon = createSprite(blade, file, {size.width / 2, size.height / 2});
        icon->setScale(0.8f);
        icon->setRotation(tilt);
        icon->runAction(wiggle(true));
        return icon;
    };
    // The pictures follow the current sound settings, so the icons are right when the screen is
    // built again after a change.
    m_musicIcon = iconOn(m_blades[0], isPlayBackgroundMusic ? "Setting_MusicOn.png" : "Setting_MusicOff.png", -35);
    m_voiceIcon = iconOn(m_blades[1], isPlayVocal ? "Setting_VocalOn.png" : "Setting_VocalOff.png", -70);
}

// The fly-in ends at 1.0 + 1.0 = 2.0 s. Until then Play has a second action beside its wiggle, and
// playButtonBusy keeps taps away.
void MainScreenPostWed::buildPlayButton() {
    m_play = createSprite(this, "MSPostWedPlay.png", {-530, 340});
    m_play->runAction(wiggle(false));
    m_play->runAction(zv::Sequence::create(zv::DelayTime::create(1.0f),
                                           zv::EaseBackOut::create(zv::MoveTo::create(1.0f, kFanHinge))));
}

// The parts are made once and parked; OpenChoosScreen and CloseChoosScreen only move them. At
// equal z the later ones lie on top, so the dimmer comes first, then the panel, then the buttons.
void MainScreenPostWed::buildLanguagePopup() {
    m_popupBackground = createSprite(this, "Complete_PopupBg.png", kParked, 10);
    // Stretched like the background, so that the dimmer still covers the window when the layer
    // is squeezed.
    stretchForWideScreen(m_popupBackground);
    // The choice sits on a panel that names it in both languages.
    m_languagePanel = createSprite(this, "MS_LanguagePanel.png", kParked, 10);
    m_english = createSprite(this, "MS_Choose1.png", kParked, 10);
    m_hindi = createSprite(this, "MS_Choose2.png", kParked, 10);
    m_close = createSprite(this, "MS_Close.png", kParked, 10);
}

void MainScreenPostWed::buildPromotions() {
    // For parents, not for the child: small dark words on a light pill in the lower left corner,
    // where nothing of the play is. The pill is the target, so it is a finger high.
    m_privacyPill = createSprite(this, "MS_PrivacyPill.png", {kPrivacyPillAt.x - static_cast<float>(I5_Width), kPrivacyPillAt.y}, 1);
    m_privacy = zv::Label::createWithSystemFont("", "Arial Rounded MT Bold", 24);
    m_privacy->enableBold(true);
    m_privacy->setTextColor({74, 36, 16, 255});
    m_privacy->setPosition(m_privacyPill->getContentSize().width / 2, m_privacyPill->getContentSize().height / 2);
    m_privacyPill->addChild(m_privacy, 1);

    m_moreApp = createLayer<MoreAppBTNCommon>();
    if (m_moreApp) {
        addChild(m_moreApp, 900);
        m_moreApp->button()->setPosition(0 - screen::edgeShift(), 100);
    }
    m_moreGames = createLayer<moreGame>();
    if (m_moreGames) {
        addChild(m_moreGames, 100);
        m_moreGames->setGlobalZOrder(5000);
        m_moreGames->setPosition(m_moreGames->getPosition() + zv::Vec2{40 + screen::edgeShift(), -50});
        // The column's name under it: other games, not levels.
        const zv::ui::ScrollView* view = m_moreGames->scrollView();
        // The tab is a child of this screen and not of the column, so the positions of the
        // column's layer and of its scroll view are added up. This has to come after the column
        // has been moved to its final place.
        const zv::Vec2 foot = m_moreGames->getPosition() + view->getPosition() +
                              zv::Vec2{view->getContentSize().width / 2, -34};
        m_moreGamesTab = createSprite(this, "MoreGames_Tab.png", foot, 100);
        m_moreGamesTab->setScale(0.8f);
    }
    showPromotionsLanguage();
}

// Needs the privacy label; the tab may be missing, when the more-games column could not be
// created.
void MainScreenPostWed::showPromotionsLanguage() {
    m_privacy->setString(isHindi ? "गोपनीयता नीति" : "Privacy Policy");
    if (m_moreGamesTab) m_moreGamesTab->setTexture(isHindi ? "Hindi_MoreGames_Tab.png" : "MoreGames_Tab.png");
}

void MainScreenPostWed::warmSkeletonCache() {
    for (const char* name : kWarmSkeletons) {
        const std::string stem = name;
        // Each skeleton is created and removed again within the same call, so it is never drawn.
        // One that cannot be created is skipped.
        zv::SkeletonAnimation* skeleton =
            createSkeletonAnimation(this, stem + ".json", stem + ".atlas", 1.0f, kParked, 0);
        if (!skeleton) continue;
        skeleton->setScale(0.0f);
        skeleton->removeFromParent();
    }
}

void MainScreenPostWed::OpenChoosScreen() {
    const zv::Size win = winSize();
    // The touch handler tests the developer button before it looks at the popup, so the button has
    // to leave its place while the popup is open.
    m_developer->setPosition(kParked);
    m_developer->setScale(0.0f);
    demoClass::OmbrelPromotion_HideMoreButton();
    // Full opacity marks a button as ready to be tapped. The last choice left some at 254, and
    // without this reset they would stay dead when the popup opens again.
    for (zv::Sprite* button : {m_english, m_hindi, m_close}) button->setOpacity(255);
    m_popupOpen = true;
    m_close->setPosition(70 - I5_Width, win.height - 90);
    m_english->setPosition(win.width / 2, win.height / 2 + 100);
    m_hindi->setPosition(win.width / 2, win.height / 2 - 100);
    m_popupBackground->setPosition(win.width / 2, win.height / 2);
    m_languagePanel->setPosition(win.width / 2, win.height / 2 + 46);
}

// Only sets places and flags, so a second call, such as the delayed one after the back key has
// already closed the popup, changes nothing more.
void MainScreenPostWed::CloseChoosScreen() {
    m_developer->setPosition(developerPageButtonPlace());
    m_developer->setScale(1.0f);
    m_popupOpen = false;
    for (zv::Sprite* node : {m_close, m_english, m_hindi, m_popupBackground, m_languagePanel}) node->setPosition(kParked);
}

// The order decides who gets a touch: the gated buttons first, even over the open popup, then the
// popup, which swallows everything else, then the gear and switches, and last Play, the title, the
// language button and the dancer.
bool MainScreenPostWed::onTouchesBegan(const zv::Touch& touch) {
    const zv::Vec2 at = convertToNodeSpace(touch.getLocation());
    // Ways out of the game wait behind the grown-ups' gate; the rest of this touch is theirs.
    if (hits(m_developer, at)) {
        GrownUpGate::ask([this] {
            tapDeveloperPageButton(this, m_developer, [this](bool on) { on ? EnableTouch() : DisableTouch(); });
        });
        return true;
    }
    if (hits(m_privacyPill, at)) {
        GrownUpGate::ask([] { zv::openUrl(settings::kPrivacyPolicyUrl); });
        return true;
    }

    if (m_popupOpen) {
        tapLanguageChoice(at);
        return true;
    }
    if (tapGear(at) || tapSwitchIcon(at, true) || tapSwitchIcon(at, false)) return true;
    if (hits(m_play, at) && !playButtonBusy(m_play)) {
        tapPlay();
    } else if (hits(m_titleRoot, at) && !titleBusy(m_titleRoot)) {
        tapTitle();
    } else if (hits(m_language, at)) {
        playEffect(kButtonSound);
        ScaleInOutEffectOnce(m_language);
        OpenChoosScreen();
    } else if (m_character && !characterBusy(m_character) &&
               kCharacterReach.contains(at - m_character->getPosition())) {
        tapCharacter();
    }
    return true;
}

// An opacity of 254 looks like 255 but means that the button has been used. This blocks a second
// tap during the 0.4 s in which the popup is still in view.
bool MainScreenPostWed::tapLanguageChoice(zv::Vec2 at) {
    if (hits(m_english, at) && m_english->getOpacity() == 255) {
        chooseLanguage(m_english, false);
    } else if (hits(m_hindi, at) && m_hindi->getOpacity() == 255) {
        chooseLanguage(m_hindi, true);
    } else if (hits(m_close, at) && m_close->getOpacity() == 255) {
        playEffect(kButtonSound);
        ScaleInOutEffectOnce(m_close);
        m_close->setOpacity(254);
        runAction(zv::Sequence::create(zv::DelayTime::create(0.4f), zv::CallFunc::create([this] {
                                           auto& store = zv::UserDefault::instance();
                                           // Closing without a choice sets up the banner once; the
                                           // stored flag keeps later closings, also after a
                                           // restart, from doing it again.
                                           if (!store.getBoolForKey("Initialize_AdmobBanner")) {
                                               store.setBoolForKey("Initialize_AdmobBanner", true);
                                               store.flush();
                                               demoClass::Initialize_AdmobBanner();
                                               demoClass::LoadOmbrelPromotion();
                                           }
                                           CloseChoosScreen();
                                       })));
    } else {
        return false;
    }
    return true;
}

void MainScreenPostWed::chooseLanguage(zv::Sprite* button, bool hindi) {
    playEffect(kButtonSound);
    ScaleInOutEffectOnce(button);
    m_english->setOpacity(254);
    m_hindi->setOpacity(254);
    // Must be set before SetTitle, which picks the title picture and the label texts by this flag;
    // the vocal follows it a second later.
    isHindi = hindi;
    parkTitle();
    SetTitle();
    runAction(zv::Sequence::create(zv::DelayTime::create(0.4f), zv::CallFunc::create([this] { CloseChoosScreen(); })));
}

bool MainScreenPostWed::tapGear(zv::Vec2 at) {
    if (!hits(m_gear, at)) return false;
    // A tap on the busy gear is used up here, so it does not fall through to whatever lies behind.
    if (gearBusy(m_gear)) return true;
    playEffect(kButtonSound);
    m_fanOpen = !m_fanOpen;
    // The gear ends at 0.8 with the fan open and at 1.0 with it folded. m_fanOpen already holds
    // the new state while the blades still move; gearBusy covers those 0.5 s.
    m_gear->runAction(m_fanOpen ? scaleSteps(0.9f, 0.7f, 0.8f) : scaleSteps(0.75f, 0.8f, 1.0f));
    for (int k = 0; k < 3; ++k) m_blades[k]->runAction(zv::RotateTo::create(0.5f, m_fanOpen ? kBladeAngles[k] : 0.0f));
    return true;
}

bool MainScreenPostWed::iconsTappable(zv::Sprite* icon) const {
    return !gearBusy(m_gear) && m_fanOpen && !iconBusy(icon);
}

// Returns false when the icon is missed or cannot be used at the moment, so the touch goes on to
// the next target.
bool MainScreenPostWed::tapSwitchIcon(zv::Vec2 at, bool music) {
    zv::Sprite* icon = music ? m_musicIcon : m_voiceIcon;
    // The icon hangs from a turned blade, so the point goes from the layer through world space
    // into the blade's own space before it is tested.
    const zv::Vec2 inBlade = icon->getParent()->convertToNodeSpace(convertToWorldSpace(at));
    if (!hits(icon, inBlade) || !iconsTappable(icon)) return false;
    playEffect(kButtonSound);
    icon->runAction(zv::Sequence::create(zv::ScaleTo::create(0.15f, 0.75f), zv::ScaleTo::create(0.15f, 0.8f)));
    auto& audio = zv::AudioEngine::instance();
    if (music) {
        isPlayBackgroundMusic = !isPlayBackgroundMusic;
        // The music is muted through its volume and not stopped, so it runs on and is heard again
        // when switched back.
        audio.setBackgroundMusicVolume(isPlayBackgroundMusic ? volume::kMusic : 0.0f);
        icon->setTexture(isPlayBackgroundMusic ? "Setting_MusicOn.png" : "Setting_MusicOff.png");
    } else {
        isPlayVocal = !isPlayVocal;
        audio.setEffectsVolume(isPlayVocal ? volume::kEffects : 0.0f);
        icon->setTexture(isPlayVocal ? "Setting_VocalOn.png" : "Setting_VocalOff.png");
    }
    return true;
}

// The level book is called up after 0.15 + 0.15 + 1.0 = 1.3 s. All input is off from the tap on,
// and the action that turns it on again is due at 2.0 s, after the change has begun.
void MainScreenPostWed::tapPlay() {
    demoClass::OmbrelPromotion_HideMoreButton();
    dispatcher().setEnabled(false);
    runAction(zv::Sequence::create(zv::DelayTime::create(2.0f), zv::CallFunc::create([] {
                                       dispatcher().setEnabled(true);
                                       demoClass::OmbrelPromotion_ShowMoreButton();
                                   })));
    DisableTouch();
    DisableKeyBack();
    // Drops the timers of this screen, among them a title vocal still waiting, which would
    // otherwise start during the change.
    unscheduleAllCallbacks();
    // Must come before the button sound, or it would cut that off too.
    zv::AudioEngine::instance().stopAllEffects();
    playEffect(kButtonSound);
    // Ends the wiggle, whose absolute turns would work against the full spin started next.
    m_play->stopAllActions();
    m_play->runAction(zv::Spawn::create(
        zv::Sequence::create(zv::ScaleTo::create(0.15f, 0.9f), zv::ScaleTo::create(0.15f, 1.0f),
                             zv::DelayTime::create(1.0f), zv::CallFunc::create([this] { goToLevelBook(); })),
        zv::EaseBackOut::create(zv::RotateBy::create(2.0f, 360.0f))));
    m_particles->ResetParticle(false, m_play->getPosition(), 0.2f);
}

// The leading :: is needed for the free function: inside this method the plain name would mean the
// method itself, which takes no argument.
void MainScreenPostWed::goToLevelBook() {
    if (isshowFullAdAtLevelScreenFromService) {
        demoClass::ShowFullScreenAd();
        ::goToLevelBook(SceneChange::fade(0.1f));
    } else {
        ::goToLevelBook(SceneChange::roundFade(0.1f));
    }
}

void MainScreenPostWed::tapTitle() {
    // The pulse and its rest last 5.0 s. The pieces and the bar are done after 2.0 s, so the lock
    // on the root covers them as well.
    m_titleRoot->runAction(zv::Sequence::create(zv::ScaleTo::create(0.5f, 0.7f),
                                                zv::EaseBounceOut::create(zv::ScaleTo::create(0.5f, 1.0f)),
                                                zv::DelayTime::create(4.0f)));
    constexpr float kPieceWaits[3] = {0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        m_titlePieces[i]->runAction(zv::Sequence::create(zv::DelayTime::create(kPieceWaits[i]),
                                                         zv::ScaleTo::create(0.5f, 1.1f),
                                                         zv::EaseBounceOut::create(zv::ScaleTo::create(0.5f, 1.0f))));
    }
    // Returns to the starting place at 22 percent, then drops and refills in two stages. In Hindi
    // this moves the bar out of its own park, but it stays unseen: its parent is still parked and
    // its opacity is 0.
    m_titleBar->runAction(zv::Sequence::create(
        zv::DelayTime::create(0.75f),
        zv::Spawn::create(zv::MoveTo::create(0.5f, kBarAt), zv::ProgressTo::create(0.5f, 22)),
        zv::EaseBackOut::create(
            zv::Spawn::create(zv::MoveTo::create(0.5f, {207, -43}), zv::ProgressTo::create(0.5f, 80))),
        zv::Spawn::create(zv::MoveTo::create(0.25f, {207, -63}), zv::ProgressTo::create(0.25f, 100))));
    TitleVocal();
}

void MainScreenPostWed::tapCharacter() {
    // Without clearing the track first, "happy" would wait behind the idle clips already queued.
    // The 2.5-s delay moves nothing; it is only the lock that characterBusy checks.
    m_character->clearTracks();
    m_character->runAction(zv::DelayTime::create(2.5f));
    m_character->addAnimation(0, "happy", false);
}

void MainScreenPostWed::onKeyReleased(int keyCode) {
    if (keyCode != zv::kKeyBack) return;
    if (backKeyLocked(m_background)) return;
    // Starts the next lock before acting, so a repeated press within a second does nothing. An
    // open popup takes the key first.
    m_background->runAction(zv::DelayTime::create(1.0f));
    if (m_popupOpen) CloseChoosScreen();
    else demoClass::getInstance();
}

void MainScreenPostWed::EnableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void MainScreenPostWed::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }
// Switches only this screen's own touch listener, unlike tapPlay, which turns off the whole
// dispatcher. The developer page uses this pair as well, through the callback given to it.
void MainScreenPostWed::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void MainScreenPostWed::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }
