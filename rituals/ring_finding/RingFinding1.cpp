/*
 * Runs the preparation of the bowl as a drag-and-drop chain in which finishing one tool unlocks
 * the next. init() builds the stage and the panel; from then on the touch handlers drive the
 * scene: a hit on an available icon starts a drag, moves test the dragged sprite against a small
 * target, and a lift before the target puts the tool back. Progress lives in sprite opacities
 * instead of a step counter, so changing an opacity also changes what the next touch does. Beside
 * this, a per-frame pass queues idle animations for the two figures. Dropping the petals starts a
 * timed hand-over to the next scene.
 */
#include "rituals/ring_finding/RingFinding1.hpp"

#include "rituals/ring_finding/RingFindingSupport.hpp"

#include <string>

#include "common/HintAnimation.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

using namespace zv;
using namespace ring_finding;

namespace {
// ---- places (design units) ----
constexpr Vec2 kLightsAt{514, 554};
constexpr Vec2 kCarpetAt{535, 222};
constexpr Vec2 kBowlAt{537, 199};
constexpr Vec2 kMilkAt{534, 237};
constexpr Vec2 kPetalsAt{534, 230};
constexpr Vec2 kPetalsInAt{534, 237};
constexpr Vec2 kBowlIconAt{98, 481};
constexpr Vec2 kMilkIconAt{98, 310};
constexpr Vec2 kPetalsIconAt{96, 121};
constexpr Vec2 kMilkMarkerAt{537, 249};
constexpr float kPanelX = 956, kPanelY = 400;
constexpr float kTargetSide = 10;  // the drop targets are 10 × 10 squares at the bowl
constexpr Vec2 kPourAt{620, 360};
constexpr Vec2 kJugAwayAt{900, 410};
constexpr Vec2 kParkedBurst{100000, 100000};

// ---- tool states (opacities) ----
constexpr uint8_t kAvailable = 255;
constexpr uint8_t kDragged = 254;
constexpr uint8_t kUnavailable = 150;
// Differs from the three other states, so a basket at this value is neither held nor on offer.
constexpr uint8_t kUsed = 0;

// ---- timings (seconds) ----
constexpr float kKeyBackDelay = 3.0f;
constexpr float kOpeningVoiceDelay = 1.0f;
constexpr float kFirstHintDelay = 2.0f;
constexpr float kPetalsHintDelay = 4.0f;  // waits out the pour
constexpr int kHintMoveTime = 2;
constexpr int kHintForever = -1;
constexpr float kMarkerDelay = 0.2f;
constexpr float kSparkleDelay = 0.2f;
constexpr float kFailedDropLock = 0.5f;
constexpr float kLightFrame = 0.1f;
constexpr float kPanelWait = 2.0f, kPanelSlide = 0.5f, kShowerDelay = 0.1f, kAfterShower = 2.0f;
constexpr float kHandOverFade = 0.5f;

// ---- figures ----
constexpr int kIdleTrack = 1;
constexpr Vec2 kRelativeAt{117.65f, 166.36f};
constexpr Vec2 kCoupleAt{539.96f, 120.43f};
constexpr float kRelativeScale = 0.6f;

// ---- sounds ----
constexpr const char* kMusic = "KANKOTRI MAKING MUSIC.mp3";
constexpr const char* kOpeningVoice = "Let's have some fun and let's see who wins the Ring finding game.mp3";
constexpr const char* kPetalsVoice = "Some rose petals.mp3";
constexpr const char* kTap = "common tap.mp3";
constexpr const char* kPour = "Milk Pour.mp3";

// The given point is the corner the square grows from, not its centre: targetAt(kBowlAt) covers x
// 537 to 547 and y 199 to 209.
Rect targetAt(Vec2 origin) { return {origin, {kTargetSide, kTargetSide}}; }
}  // namespace

// ---- building ----

bool RingFinding1::init() {
    // hints() and particles() belong to the base layer, whose setup takes their z orders here, so
    // a failed setup ends init() before anything of this scene is built.
    const zv::Size win = winSize();
    if (!initActivity({.screenName = "Zorvelle : RingFinding1",
                       .background = "RF_bg.png",
                       .levelButton = {leftEdgeX(60), win.height - 90},
                       .skipButton = {rightEdgeX(230), win.height - 90},
                       .keyBackDelay = kKeyBackDelay,
                       .hintZ = 1000,
                       .particlesZ = 10000}))
        return false;
    // A loss in an earlier contest must not leave the overlay dead here.
    frame_open = false;
    auto& audio = AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(kMusic, true);

    // The panel has to exist before the first hint, because showToolHint() reads the bowl icon's
    // position to find where the hint starts.
    buildStage();
    buildPanel();
    showToolHint(m_bowlIcon, kFirstHintDelay);

    // Created once here and restarted by pourMilk(). The pointer may be null, so both places test
    // it before use.
    m_splash = AddParticle(this, "MilkBowlParticle.plist", S(531.97f, 356.05f) + Vec2{0, 30}, true, false, 51);
    if (m_splash) m_splash->setRotation(15);

    scheduleOnce([this](float) { Start_Vocal(); }, kOpeningVoiceDelay, "Start_Vocal");
    return true;
}

void RingFinding1::buildStage() {
    m_lights = createSprite(this, "RF_light_0.png", kLightsAt);
    // Five pictures of 0.1 s make a loop of 0.5 s. If no animate action can be made, the lights
    // simply stay on picture 0.
    Animation* chase = Animation::create(kLightFrame);
    for (int k = 1; k <= 5; ++k) chase->addSpriteFrameWithFile("RF_light_" + std::to_string(k) + ".png");
    if (Animate* animate = chase->createAnimate()) m_lights->runAction(RepeatForever::create(animate));
    createSprite(this, "RF_CARPET.png", kCarpetAt);

    // Repeated names in a pool act as weights. The relative draws each of its two animations in 2
    // of 4 cases; the couple draws "Idle_EB" in 2 of 4 and "Happy" and "Idle" in 1 of 4 each.
    m_idles[0] = {.skeleton = createSkeletonAnimation(this, "MOM copy.json", "MOM copy.atlas", kRelativeScale,
                                                      S(kRelativeAt.x, kRelativeAt.y), 0),
                  .pool = {"Normal_Eb", "Normal", "Normal_Eb", "Normal"},
                  .prefix = "boy_"};
    // Gives the idle track something to play before talk() starts queuing successors on it.
    if (m_idles[0].skeleton) m_idles[0].skeleton->setAnimation(kIdleTrack, "Normal", true);
    m_idles[1] = {.skeleton = createSkeletonAnimation(this, "RING FINDING.json", "RING FINDING.atlas", 1.0f,
                                                      S(kCoupleAt.x, kCoupleAt.y), 0),
                  .pool = {"Idle_EB", "Happy", "Idle", "Idle_EB"},
                  .prefix = "Girl"};
    if (m_idles[1].skeleton) m_idles[1].skeleton->setAnimation(kIdleTrack, "Idle", true);
    // Must follow both assignments above: the listener set here keeps a reference to the array
    // element, so the element has to stay where it is for as long as the skeleton can call back.
    for (TalkingIdle& idle : m_idles) addTalkingIdle(idle);
    schedule([this](float dt) { randoAnimation(dt); }, "randoAnimation");

    // The bowl is two sprites, back and front, so that milk and petals can lie between them. The
    // milk is hidden by scale 0 and not by visibility, because the pour makes it grow to full
    // size.
    m_bowl = createSprite(this, "RF_POT.png", kBowlAt);
    m_bowl->setVisible(false);
    m_milk = createSprite(this, "RF_MILK_USE.png", kMilkAt);
    m_milk->setScale(0);
    m_petals = createSprite(this, "RF_FLOWER_USE.png", kPetalsAt);
    m_petals->setVisible(false);
    m_bowlFront = createSprite(this, "RF_POT_FRONT.png", kBowlAt);
    m_bowlFront->setVisible(false);
}

// The icons are children of the panel and so slide away with it. The jug and the basket are
// children of the layer, because they are dragged across the stage; their starting positions don't
// matter, as they are hidden until a pick-up moves them to the finger.
void RingFinding1::buildPanel() {
    m_panel = createSprite(this, "Common_Panel.png", {kPanelX + (isIphone5 ? float(I5_Width) : 0.0f), kPanelY});
    m_bowlIcon = createSprite(m_panel, "RF_panel_POT.png", kBowlIconAt);
    m_milkIcon = createSprite(m_panel, "RF_panel_MILK.png", kMilkIconAt);
    m_petalsIcon = createSprite(m_panel, "RF_panel_FLOWER.png", kPetalsIconAt);
    m_jug = createSprite(this, "RF_panel_MILK.png", kMilkIconAt);
    m_jug->setVisible(false);
    m_basket = createSprite(this, "RF_panel_FLOWER.png", kPetalsIconAt);
    m_basket->setVisible(false);
    m_bowlIcon->setOpacity(kAvailable);
    m_milkIcon->setOpacity(kUnavailable);
    m_petalsIcon->setOpacity(kUnavailable);
}

// Goes through world space because the icon's position is relative to the panel, which itself sits
// further right when isIphone5 is set.
Vec2 RingFinding1::iconInLayer(const Sprite* icon) const {
    return convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition()));
}

// The hint starts 50 units left of the icon's present place and ends at the bowl's place,
// whichever tool is meant.
void RingFinding1::showToolHint(const Sprite* icon, float delay) {
    const Vec2 from = iconInLayer(icon);
    hints()->OneWayHintAnimation(delay, from.x - 50, from.y, kBowlAt.x, kBowlAt.y, kHintForever, kHintMoveTime);
}

// ---- voices ----

void RingFinding1::Start_Vocal() {
    // m_voiceId holds the current instruction voice and is reused for the petals voice. The flag
    // ends the silence that instructionSounding() imposes before this first voice.
    m_voiceId = playOnce(localizedVoice(kOpeningVoice));
    m_openingStarted = true;
}

// Before the opening voice has started there is no id to ask about, so that time counts as
// sounding too. Afterwards an id of 0 means no voice.
bool RingFinding1::instructionSounding() const {
    return !m_openingStarted || (m_voiceId && AudioEngine::instance().isEffectPlaying(m_voiceId));
}

void RingFinding1::addTalkingIdle(TalkingIdle& idle) {
    if (!idle.skeleton) return;
    idle.skeleton->setAnimationListener([&idle](skeleton::TrackEntry& entry, skeleton::TrackEvent type,
                                                const skeleton::Event*) {
        // Only notes the start; talk() reads and clears the flag on its next pass. Other event
        // types and other tracks are ignored.
        if (type == skeleton::TrackEvent::Start && entry.getTrackIndex() == kIdleTrack) idle.entryStarted = true;
    });
}

void RingFinding1::randoAnimation(float) {
    for (TalkingIdle& idle : m_idles) talk(idle);
}

// Each pass of an idle animation is voiced once, from its start, when its file exists. While an
// instruction voice sounds (or before the opening voice has begun) the figure only moves.
void RingFinding1::talk(TalkingIdle& idle) {
    SkeletonAnimation* figure = idle.skeleton;
    if (!figure) return;
    skeleton::TrackEntry* current = figure->getCurrent(kIdleTrack);
    // Keeps one entry queued behind the running one, so the figure always has a next move. With an
    // empty track the added entry may itself become the current one, hence the second read.
    if (!current || !current->getNext()) {
        const char* next = idle.pool[Random::next32() % idle.pool.size()];
        figure->addAnimation(kIdleTrack, next, false, 0.0f);
        current = figure->getCurrent(kIdleTrack);
    }
    if (!current || !idle.entryStarted) return;
    // Cleared before the checks below, so a pass that begins under an instruction voice stays
    // silent to its end and doesn't start talking halfway through.
    idle.entryStarted = false;
    figure->stopAllActions();
    stopSound(idle.voiceId);
    if (instructionSounding()) return;
    // The underscore is added to whatever the prefix holds: "Girl" and "Happy" give
    // "Girl_Happy.mp3", while "boy_" and "Normal" give "boy__Normal.mp3" with two underscores.
    const std::string file = std::string(idle.prefix) + "_" + current->getAnimationName() + ".mp3";
    if (!FileUtils::instance().isFileExist(file)) return;
    // The delay does nothing itself; it keeps an action running on the figure for the length of
    // the animation. The stopAllActions() above removes it when the next pass starts.
    figure->runAction(DelayTime::create(current->getAnimation().duration()));  // still talking
    idle.voiceId = playOnce(file);
}

// ---- touches ----

void RingFinding1::Touch_Enable() { setTouchEnabled(true); }
// Also cancels a pending switch-on, which would otherwise bring touches back in the middle of the
// pour.
void RingFinding1::Touch_Disable() {
    unschedule("Touch_Enable");
    setTouchEnabled(false);
}
void RingFinding1::Touch_Method(float seconds) {
    setTouchEnabled(false);
    scheduleOnce([this](float) { Touch_Enable(); }, seconds, "Touch_Enable");
}

// The icons' boxes are in panel space, so the layer point is converted first. The opacity test is
// what enforces the order of the tools.
bool RingFinding1::iconHit(const Sprite* icon, Vec2 at) const {
    const Vec2 inPanel = m_panel->convertToNodeSpace(convertToWorldSpace(at));
    return icon->getOpacity() == kAvailable && icon->getBoundingBox().contains(inPanel);
}

// At most one icon is at 255 at any time, since each tool is unlocked only after the one before it
// is done, so the order of these tests doesn't decide anything.
bool RingFinding1::onTouchesBegan(const Touch& touch) {
    m_touch = layerPoint(touch);
    if (iconHit(m_bowlIcon, m_touch)) pickUpBowl(m_touch);
    else if (iconHit(m_milkIcon, m_touch)) pickUpMilk(m_touch);
    else if (iconHit(m_petalsIcon, m_touch)) pickUpPetals(m_touch);
    return true;
}

// The stage bowl doubles as the dragged copy: it gets another texture and a high z for the drag,
// and putBowlDown() turns both back. Its own opacity, not the icon's, marks the drag.
void RingFinding1::pickUpBowl(Vec2 at) {
    playOnce(kTap);
    m_bowl->setTexture("RF_POTshedow.png");
    m_bowl->setPosition(at);
    m_bowl->setVisible(true);
    m_bowl->setOpacity(kDragged);
    m_bowl->setLocalZOrder(50);
    hints()->HideHint();
    hints()->RoundHint(kBowlAt, kMarkerDelay);
}

// Here the icon carries the dragged state, which leaves the jug's own opacity free for the fade at
// the end of the pour.
void RingFinding1::pickUpMilk(Vec2 at) {
    playOnce(kTap);
    m_jug->setPosition(at);
    m_jug->setVisible(true);
    m_jug->setLocalZOrder(50);
    m_milkIcon->setOpacity(kDragged);
    hints()->HideHint();
    hints()->RoundHint(kMilkMarkerAt, kMarkerDelay);
}

void RingFinding1::pickUpPetals(Vec2 at) {
    // Cuts an opening voice that is still playing, or this same voice from an earlier attempt, so
    // that two instructions don't overlap.
    stopSound(m_voiceId);
    m_voiceId = playOnce(localizedVoice(kPetalsVoice));
    hints()->HideHint();
    hints()->RoundHint(kMilkMarkerAt, kMarkerDelay);
    playOnce(kTap);
    m_basket->setPosition(at);
    m_basket->setVisible(true);
    m_basket->setOpacity(kDragged);
    m_basket->setLocalZOrder(50);
}

// The drop happens as soon as the boxes meet, without waiting for the finger to lift. Each drop
// ends the dragged state or switches touches off, so later moves of the same finger don't repeat
// it.
void RingFinding1::onTouchesMoved(const Touch& touch) {
    m_touch = layerPoint(touch);
    if (m_bowl->getOpacity() == kDragged) {
        m_bowl->setPosition(m_touch);
        if (m_bowl->getBoundingBox().intersects(targetAt(kBowlAt))) putBowlDown();
    } else if (m_milkIcon->getOpacity() == kDragged) {
        m_jug->setPosition(m_touch);
        if (m_jug->getBoundingBox().intersects(targetAt(kMilkAt))) pourMilk();
    } else if (m_basket->getOpacity() == kDragged) {
        m_basket->setPosition(m_touch);
        if (m_basket->getBoundingBox().intersects(targetAt(kMilkAt))) throwPetals();
    }
}

// Ends the drag by setting the bowl back to 255, so the lift that follows finds nothing held and
// changes nothing. Unlocks the milk.
void RingFinding1::putBowlDown() {
    m_bowl->setTexture("RF_POT.png");
    m_bowl->setOpacity(kAvailable);
    m_bowl->setPosition(kBowlAt);
    m_bowl->setLocalZOrder(1);
    m_bowlFront->setVisible(true);
    m_bowlFront->setLocalZOrder(1);
    m_bowlIcon->setOpacity(kUnavailable);
    m_milkIcon->setOpacity(kAvailable);
    hints()->HideHint();
    particles()->ResetParticle(false, m_bowl->getPosition(), kSparkleDelay);
    showToolHint(m_milkIcon, kFirstHintDelay);
}

// The jug pours by itself; no touch reaches the scene until it is back out of the way (3.75 s),
// not even the lifting of the finger that brought it, which would count as a failed drop.
void RingFinding1::pourMilk() {
    m_jug->setLocalZOrder(1);
    hints()->HideHint();
    Touch_Disable();
    for (Sprite* part : {m_bowl, m_milk, m_bowlFront}) part->setLocalZOrder(1);
    // The milk starts to grow and the sound begins at 0.2 + 0.2 + 1.0 = 1.4 s; the sound is cut
    // 0.95 s later, at 2.35 s, as the jug turns upright. milkPoured() runs last, so the petals
    // can't be picked up before the jug is gone.
    m_jug->runAction(Sequence::create(
        MoveTo::create(0.2f, kPourAt), RotateTo::create(0.2f, -45.0f), DelayTime::create(1.0f),
        CallFunc::create([this] {
            m_milk->runAction(ScaleTo::create(0.5f, 1.0f));
            if (m_splash) m_splash->resetSystem();
            m_pourId = playOnce(kPour);
        }),
        DelayTime::create(0.95f), CallFunc::create([this] { stopSound(m_pourId); }), RotateTo::create(0.3f, 0.0f),
        MoveTo::create(0.5f, kJugAwayAt), FadeTo::create(0.0f, 0), DelayTime::create(0.6f),
        CallFunc::create([this] { milkPoured(); })));
    showToolHint(m_petalsIcon, kPetalsHintDelay);
}

// The milk icon has stayed at 254 throughout the pour. It must leave that value before touches
// return, or the next move would take the jug for dragged and pour again.
void RingFinding1::milkPoured() {
    m_milkIcon->setOpacity(kUnavailable);
    Touch_Enable();
    m_petalsIcon->setOpacity(kAvailable);
    particles()->ResetParticle(false, m_bowl->getPosition(), kSparkleDelay);
}

// The last tool: the panel slides away and the contest follows, whatever the player does now.
void RingFinding1::throwPetals() {
    // From here on the three icons are at 150 and the basket is at 0, so no touch can start or end
    // a drag while the timed sequence runs.
    hints()->HideHint();
    m_basket->setVisible(false);
    m_basket->setOpacity(kUsed);
    m_petals->setPosition(kPetalsInAt);
    m_petals->setVisible(true);
    m_petalsIcon->setOpacity(kUnavailable);
    particles()->ResetParticle(false, m_petals->getPosition(), kSparkleDelay);
    m_bowl->setLocalZOrder(1);
    m_milk->setLocalZOrder(1);
    m_petals->setLocalZOrder(1);
    // The front of the bowl goes one level above the petals and the milk, so both appear to lie
    // inside it.
    m_bowlFront->setLocalZOrder(2);
    const float panelAwayX = winSize().width + 500;
    // The panel leaves after 2 s and is gone at 2.5 s, the shower is started then, and the scene
    // changes 2 s later, 4.5 s after the drop. The sequence runs on the panel, so stopping the
    // panel's actions would also stop the change of scene.
    m_panel->runAction(Sequence::create(
        DelayTime::create(kPanelWait), MoveTo::create(kPanelSlide, {panelAwayX, kPanelY}),
        CallFunc::create([this] { particles()->ResetParticle(true, kParkedBurst, kShowerDelay); }),
        DelayTime::create(kAfterShower),
        CallFunc::create([this] { handOver("RingFinding2", SceneChange::fade(kHandOverFade)); })));
}

// Reached with a tool still held only when it missed its target. The tool goes back to available
// and its hint returns at once; otherwise the lift does nothing.
void RingFinding1::onTouchesEnded(const Touch& touch) {
    m_touch = layerPoint(touch);
    if (m_bowl->getOpacity() == kDragged) {
        m_bowl->setVisible(false);
        m_bowl->setOpacity(kAvailable);
        m_bowl->setLocalZOrder(1);
        hints()->HideHint();
        showToolHint(m_bowlIcon, 0);
    } else if (m_milkIcon->getOpacity() == kDragged) {
        // Touches pause for 0.5 s after a failed drop of the jug or the basket; a failed bowl can
        // be picked up again immediately.
        Touch_Method(kFailedDropLock);
        m_jug->setVisible(false);
        m_milkIcon->setOpacity(kAvailable);
        m_milkIcon->setLocalZOrder(1);
        m_jug->setLocalZOrder(1);
        hints()->HideHint();
        showToolHint(m_milkIcon, 0);
    } else if (m_basket->getOpacity() == kDragged) {
        Touch_Method(kFailedDropLock);
        m_basket->setVisible(false);
        m_basket->setOpacity(kAvailable);
        m_basket->setLocalZOrder(1);
        hints()->HideHint();
        showToolHint(m_petalsIcon, 0);
    }
}
