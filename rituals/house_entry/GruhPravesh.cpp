/*
 * Plays a tap-driven scene on two layers: a decorated entrance, and a close-up that starts
 * shrunken and is zoomed to full size. init builds both and starts the voice and hint timers;
 * after that, onTouchesBegan reads the stage from the kalash sprite's tag and starts the step that
 * stage allows. Each step moves the tag on and clears the current hint, and the first two queue
 * the next one. Hint delays run as actions on the hints() node, so its old actions must be stopped
 * before a new hint is queued. From the kick on, timers alone lead to the compliment and the Done
 * button.
 */
#include "rituals/house_entry/GruhPravesh.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/Effects.hpp"
#include "common/HintAnimation.hpp"
#include "common/NodeChangeActions.hpp"
#include "common/NodeFactories.hpp"
#include "common/SoundCues.hpp"
#include "common/ParticleSetup.hpp"
#include "common/ScreenFit.hpp"
#include "common/SkeletonUtils.hpp"
#include "common/Toolkit.hpp"
#include "core/Globals.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

namespace {
constexpr float W = 1024.0f;
constexpr float H = 768.0f;

// ---- the entrance ----
constexpr int kFlowers = 6;
constexpr int kGarlandPieces = 53;
// Heights of one full wave, indexed with j % 10 in buildEntrance, so that divisor and the array
// size must agree. The last height, 815, is one step of 10 from the first, 805, so the wave
// repeats without a jump.
constexpr int kGarlandWave[10] = {805, 795, 785, 775, 785, 795, 805, 815, 825, 815};
constexpr int kLightStrings = 8;
constexpr zv::Vec2 kBrideAt{535, 160};

// The amplitude of a swing, the shortest time for one way and the width of the random addition to
// it. kGarlandSwing gives 0.7 to 1.5 s one way, so at most 3 s there and back.
struct Swing {
    float degrees, baseSeconds, spreadSeconds;
};
constexpr Swing kFlowerSwing{1.0f, 1.0f, 0.5f};
constexpr Swing kGarlandSwing{2.0f, 0.7f, 0.8f};

// ---- the close-up ----
constexpr zv::Vec2 kCloseUpStart{-9, -230};
constexpr float kCloseUpStartScale = 0.16f;
constexpr zv::Vec2 kEntranceZoomedAt{55, 1385};
constexpr float kEntranceZoomedScale = 6.0f;
constexpr float kZoomSeconds = 1.0f;
constexpr zv::Vec2 kLegRAt{632, 543};
constexpr zv::Vec2 kLegLAt{521, 768};
constexpr zv::Vec2 kKalashAt{512, 355};
constexpr zv::Vec2 kKalashTippedAt{518, 354};
constexpr zv::Vec2 kSpilledRiceAt{510, 365};
constexpr zv::Vec2 kRiceFlowAt{510, 160};
constexpr zv::Vec2 kRiceParticlesAt{515, 272};
// The bride's foot answers here, in the scene layer's (and the settled close-up's) space.
constexpr zv::Rect kFoot{400, 530, 125, 175};
// A fingertip's reach: the kalash is a tiny picture on the entrance, so it answers in at least
// this much of the screen around it.
constexpr float kKalashReach = 128.0f;
// The close-up counts as settled at scale 1 within this.
constexpr float kScaleTolerance = 1e-4f;

// ---- hints and voices ----
constexpr zv::Vec2 kKalashHint{502, 150};
constexpr float kKalashHintRotation = -70.0f;
constexpr zv::Vec2 kFootHint{459, 590};
constexpr float kHintDelay = 0.2f;
constexpr float kFirstHintAfter = 4.3f;
constexpr float kCloseUpHintAfter = 2.0f;
constexpr float kLiftedHintAfter = 1.0f;
constexpr float kStartVocalAfter = 1.0f;

constexpr const char* kOpeningVoice = "Let's perform Griha Pravesha rituals.mp3";
// The busy times are constants, not read from the recordings, so a voice replaced by a longer one
// needs its own time raised too.
constexpr float kOpeningBusy = 3.25f;
constexpr const char* kKalashVoice = "Tap on the Kalash.mp3";
constexpr float kKalashBusy = 2.0f;
constexpr const char* kFootVoice = "Help the bride to tilt a Kalash (pot) laden with rice using her right foot .mp3";
constexpr float kFootBusy = 5.5f;
constexpr const char* kComplimentVoice = "Well done you helped her to practice this ritual nicely.mp3";
constexpr const char* kTapSound = "main panel tap.mp3";
constexpr const char* kRicePour = "rice pour.mp3";

// ---- the kick ----
constexpr float kLegFrameSeconds = 0.5f;
constexpr float kRiceFrameSeconds = 0.2f;
constexpr int kRiceFrames = 5;
constexpr zv::Vec2 kLiftSparkle{505, 695};
constexpr float kLiftSparkleAfter = 0.7f;
constexpr zv::Vec2 kKickSparkle{512, 324};
constexpr float kKickSparkleAfter = 1.0f;
// Counted from the kick. The leg's three frames take 1.5 s and the five rice frames 1.0 s, so both
// have ended when ViewComplete runs.
constexpr float kCompleteAfter = 2.0f;

// ---- the ending ----
constexpr zv::Vec2 kDoneAt{190, H - 70};
constexpr float kDoneAfter = 1.0f;
constexpr float kDoneRecheck = 0.1f;  // Done waits this long again while the compliment still sounds
constexpr float kFinishDelay = 0.4f;

constexpr int kZoomActionTag = 39;


zv::Action* forever(zv::ActionInterval* action) { return zv::RepeatForever::create(action); }

// A rotation by ±A over d seconds and back, forever; d and the sign are drawn once per node.
zv::Action* swing(const Swing& s) {
    // Dividing by the largest 32-bit value maps the draw to 0 to 1, both ends included. For a
    // garland piece, u = 0.5 gives 0.7 + 0.8 * 0.5 = 1.1 s. Differing times keep neighbouring
    // pieces from moving in step.
    const float u = static_cast<float>(zv::Random::next32()) / 4294967295.0f;
    const float seconds = s.baseSeconds + s.spreadSeconds * u;
    const float angle = (zv::Random::next32() & 1u) ? s.degrees : -s.degrees;
    zv::RotateBy* there = zv::RotateBy::create(seconds, angle);
    return forever(zv::Sequence::create(there, there->reverse()));
}

// Loads the pictures through a temporary Animation and takes references to its frames, so callers
// can reorder them or share them between sprites without loading the files again.
std::vector<zv::Ref<zv::RefCounted>> framesOf(const std::vector<std::string>& files) {
    zv::Animation* animation = zv::Animation::create();
    for (const std::string& file : files) animation->addSpriteFrameWithFile(file);
    std::vector<zv::Ref<zv::RefCounted>> frames;
    for (const auto& frame : animation->getFrames()) frames.emplace_back(frame.get());
    return frames;
}

zv::ActionInterval* frameAnimation(const std::vector<std::string>& files, float secondsPerFrame) {
    return zv::Animate::create(framesOf(files), secondsPerFrame);  // ends on its last frame
}

// `box` (in `space`) as a box on screen.
zv::Rect toWorld(const zv::Node* space, const zv::Rect& box) {
    // All four corners are converted because a rotated or mirrored space can put a different
    // corner at each extreme. The result is the upright box around them.
    const zv::Vec2 corners[4] = {space->convertToWorldSpace({box.minX(), box.minY()}),
                                 space->convertToWorldSpace({box.maxX(), box.minY()}),
                                 space->convertToWorldSpace({box.minX(), box.maxY()}),
                                 space->convertToWorldSpace({box.maxX(), box.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const zv::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// ---- building ----

bool GruhPravesh::init() {
    if (!initActivity({.screenName = "Zorvelle : gruh pravesh",
                       .background = nullptr,
                       .levelButton = {leftEdgeX(60.0f), H - 70.0f},
                       .skipButton = {rightEdgeX(80.0f), H - 90.0f},
                       .squeeze = false}))
        return false;
    addDoneButton({leftEdgeX(kDoneAt.x), kDoneAt.y});

    // The builders come before the fitting calls below, which take the backgrounds created here,
    // and before the first touch, since stage() reads the kalash made by buildCloseUp.
    buildEntrance();
    buildCloseUp();

    scheduleOnce([this](float) { Start_Vocal(); }, kStartVocalAfter, "Start_Vocal");
    // Runs on the hint node so that an early tap on the kalash cancels it through stopAllActions.
    // Otherwise the kalash hand would appear over the close-up.
    hints()->runAction(zv::Sequence::create(zv::DelayTime::create(kFirstHintAfter),
                                            zv::CallFunc::create([this] { ShowHint(1); })));

    squeezeForWideScreen(this, m_entranceBg);
    stretchForWideScreen(m_closeUpBg);
    return true;
}

void GruhPravesh::buildEntrance() {
    m_entrance = zv::Layer::create();
    m_entrance->setPosition({0, 0});
    addChild(m_entrance, 0);

    m_entranceBg = createSprite(m_entrance, "GrahPraweshBG.png", {W / 2, H / 2}, 0);

    for (int i = 0; i < kFlowers; ++i) {
        // The integer division i / 3 splits the flowers into two groups: x is -65, 20 and 105 at
        // the left, then 915, 1000 and 1085 at the right.
        const float x = static_cast<float>(85 * i + 725 * (i / 3) - 65);
        zv::Sprite* flower = createSprite(m_entrance, "MSPostWedFlower.png", {x, 770}, 0);
        // Hung by the top edge, so the rotation swings the flower from its upper end instead of
        // turning it about its middle.
        flower->setAnchorPoint({0.35f, 1.0f});
        flower->runAction(swing(kFlowerSwing));
    }
    for (int j = 0; j < kGarlandPieces; ++j) {
        // The pieces run from x = 122 to 122 + 15 * 52 = 902. The first hangs at 805 - 40 = 765.
        const float x = static_cast<float>(122 + 15 * j);
        zv::Sprite* piece = createSprite(m_entrance, "MSPostWedToran.png", {x, kGarlandWave[j % 10] - 40.0f}, 2);
        piece->setAnchorPoint({0.5f, 1.0f});
        piece->setScale(0.6f);
        piece->runAction(swing(kGarlandSwing));
    }

    std::vector<std::string> series;
    for (int f = 1; f <= 6; ++f) series.push_back("MSPostWedSeries" + std::to_string(f) + ".png");
    const auto inOrder = framesOf(series);
    std::vector<zv::Ref<zv::RefCounted>> halfway;
    // Starts the cycle three frames later: for six pictures the order is 4, 5, 6, 1, 2, 3. With no
    // frames the loop does not run, so the modulo never sees a zero.
    for (size_t f = 0; f < inOrder.size(); ++f) halfway.push_back(inOrder[(f + 3) % inOrder.size()]);
    for (int k = 0; k < kLightStrings; ++k) {
        // Gives -110, -20, 70 and 160 for the left four and 864, 954, 1044 and 1134 for the right
        // four, mirrored about the middle of the 1024-wide stage.
        const float x = static_cast<float>(614 * (k / 4) + 90 * k - 110);
        zv::Sprite* lights = createSprite(m_entrance, "MSPostWedSeries1.png", {x, 490}, 0);
        // The shifted strings mirror each other too, 0 with 7 and 2 with 5, and within each side
        // neighbours are half a cycle apart.
        const bool shifted = k == 0 || k == 2 || k == 5 || k == 7;
        if (zv::Animate* animate = zv::Animate::create(shifted ? halfway : inOrder, 0.1f))
            lights->runAction(forever(animate));
    }

    m_bride = createSkeletonAnimation(m_entrance, "Grah Prawesh.json", "Grah Prawesh.atlas", 1.0f, kBrideAt, 1);
    if (!m_bride) return;  // the entrance goes on without her
    m_bride->setAnimation(0, "Idle", false);
    const float idle = GetAnimationDuration(m_bride, "Idle");
    const float eb = GetAnimationDuration(m_bride, "Idle_EB");
    const float happy = GetAnimationDuration(m_bride, "happy");
    if (idle + eb + happy <= 0.0f) return;  // no lengths: a loop of nothing would never yield
    zv::SkeletonAnimation* bride = m_bride;
    // The callback falls at the end of each Idle and queues the next three animations; the
    // remaining delays wait for the first two. With lengths 2, 1 and 3 s it runs at 2, 8 and 14 s,
    // so the queue neither runs dry nor grows.
    m_bride->runAction(forever(zv::Sequence::create(
        zv::DelayTime::create(idle), zv::CallFunc::create([bride] {
            bride->addAnimation(0, "Idle_EB", false);
            bride->addAnimation(0, "happy", false);
            bride->addAnimation(0, "Idle", false);
        }),
        zv::DelayTime::create(eb), zv::DelayTime::create(happy))));
}

void GruhPravesh::buildCloseUp() {
    m_closeUp = zv::Layer::create();
    m_closeUp->setPosition(kCloseUpStart);
    m_closeUp->setScale(kCloseUpStartScale);
    addChild(m_closeUp, 0);

    m_closeUpBg = createSprite(m_closeUp, "GrahPraweshBG2.png", {W / 2, H / 2}, 0);
    // The background and the legs stay transparent until ZoomView; of the close-up's main pictures
    // only the kalash shows on the entrance from the start.
    m_closeUpBg->setOpacity(0);
    m_legR = createSprite(m_closeUp, "GrahPraweshLegR.png", kLegRAt, 0);
    m_legR->setOpacity(0);
    m_legL = createSprite(m_closeUp, "GrahPraweshLegL1.png", kLegLAt, 0);
    m_legL->setAnchorPoint({0.5f, 1.0f});
    m_legL->setOpacity(0);
    m_kalash = createSprite(m_closeUp, "GrahPraweshKalash.png", kKalashAt, 1);
    // stage() casts this tag straight to Stage, so the tag must not be used for anything else.
    m_kalash->setTag(Untouched);
    m_spilledRice = createSprite(m_closeUp, "GrahPraweshChokha.png", kSpilledRiceAt, 1);
    m_spilledRice->setVisible(false);
    // Has no picture yet; the frame animation in kick supplies them.
    m_riceFlow = zv::Sprite::create();
    m_riceFlow->setPosition(kRiceFlowAt);
    m_closeUp->addChild(m_riceFlow, 1);
    m_riceParticles = AddParticle(m_closeUp, "ChokaDhoday.plist", kRiceParticlesAt, true, false, 1);
}

// ---- the narrator and the hints ----

void GruhPravesh::playVoice(const char* englishFile, float busySeconds) {
    // The id marks the narrator as busy until the timer clears it, whether or not the sound has
    // ended by then.
    m_narratorBusy = playOnce(localizedVoice(englishFile));
    scheduleOnce([this](float) { ResetNarrator(); }, busySeconds, "ResetNarrator");
}

void GruhPravesh::Start_Vocal() { playVoice(kOpeningVoice, kOpeningBusy); }

void GruhPravesh::ResetNarrator() { m_narratorBusy = 0; }

// Type 1 points at the kalash, type 2 at the foot with a voice, and type 3 at the foot in silence.
// Any other value only hides the current hint. A voice that finds the narrator busy is skipped,
// not postponed.
void GruhPravesh::ShowHint(int type) {
    hints()->HideHint();
    switch (type) {
        case 1:
            hints()->ShowTapHintHand(kKalashHint, kKalashHintRotation, kHintDelay, 1.0f);
            if (m_narratorBusy == 0) playVoice(kKalashVoice, kKalashBusy);
            break;
        case 2:
            hints()->ShowTapHintHand(kFootHint, 0.0f, kHintDelay, 1.0f);
            if (m_narratorBusy == 0) playVoice(kFootVoice, kFootBusy);
            break;
        case 3:
            hints()->ShowTapHintHand(kFootHint, 0.0f, kHintDelay, 1.0f);
            break;
        default:
            break;
    }
}

// ---- the steps of the ritual ----

GruhPravesh::Stage GruhPravesh::stage() const { return static_cast<Stage>(m_kalash->getTag()); }

zv::Rect GruhPravesh::kalashReach() const {
    const zv::Rect box = toWorld(m_closeUp, m_kalash->getBoundingBox());
    // The reach is centred on the picture and fixed in screen units, whatever the layer's scale. A
    // box of 30 by 40 answers in 128 by 128, one of 200 by 100 in 200 by 128.
    const zv::Rect reach{box.midX() - kKalashReach / 2, box.midY() - kKalashReach / 2, kKalashReach, kKalashReach};
    return box.united(reach);
}

// Guards the foot steps. The stage becomes CloseUp as soon as the zoom starts, so without this
// check a tap during that second could already lift the foot.
bool GruhPravesh::closeUpSettled() const {
    // The close-up runs nothing but its zoom: any action means it is still zooming.
    return !runsMoreActionsThan(m_closeUp, 0) && std::fabs(m_closeUp->getScaleX() - 1.0f) < kScaleTolerance &&
           std::fabs(m_closeUp->getScaleY() - 1.0f) < kScaleTolerance;
}

// Moves both layers over the same second, so the entrance grows away while the close-up arrives at
// position 0 and scale 1, where its coordinates match the scene layer's. The foot hint follows one
// second after the zoom ends.
void GruhPravesh::ZoomView() {
    auto* entranceZoom = zv::Spawn::create(zv::MoveTo::create(kZoomSeconds, kEntranceZoomedAt),
                                           zv::ScaleTo::create(kZoomSeconds, kEntranceZoomedScale));
    entranceZoom->setTag(kZoomActionTag);
    m_entrance->runAction(entranceZoom);
    auto* closeUpZoom =
        zv::Spawn::create(zv::MoveTo::create(kZoomSeconds, {0, 0}), zv::ScaleTo::create(kZoomSeconds, 1.0f));
    closeUpZoom->setTag(kZoomActionTag);
    m_closeUp->runAction(closeUpZoom);
    // A fade of zero length shows the pictures at once, so they are visible throughout the zoom.
    for (zv::Sprite* picture : {m_closeUpBg, m_legR, m_legL}) picture->runAction(zv::FadeIn::create(0.0f));
    hints()->runAction(zv::Sequence::create(zv::DelayTime::create(kCloseUpHintAfter),
                                            zv::CallFunc::create([this] { ShowHint(2); })));
}

void GruhPravesh::liftFoot() {
    playOnce(kTapSound);
    m_kalash->setTag(FootLifted);
    hints()->stopAllActions();
    hints()->HideHint();
    hints()->runAction(zv::Sequence::create(zv::DelayTime::create(kLiftedHintAfter),
                                            zv::CallFunc::create([this] { ShowHint(3); })));
    m_legL->setTexture("GrahPraweshLegL2.png");
    particles()->ResetParticle(false, kLiftSparkle, kLiftSparkleAfter);
}

void GruhPravesh::kick() {
    playOnce(kTapSound);
    m_kalash->setTag(KalashTipped);
    hints()->stopAllActions();
    hints()->HideHint();

    m_legL->setTexture("GrahPraweshLegL3.png");
    // Lifts the leg above the kalash, which is at 1, for the first frame. The sequence below puts
    // it back to 0 after 0.5 s, when the second frame begins.
    m_legL->setLocalZOrder(2);
    m_legL->runAction(zv::Spawn::create(
        frameAnimation({"GrahPraweshLegL3.png", "GrahPraweshLegL2.png", "GrahPraweshLegL1.png"}, kLegFrameSeconds),
        zv::Sequence::create(zv::DelayTime::create(kLegFrameSeconds), ZorderLocal::create(0))));

    m_kalash->setTexture("GrahPraweshKalash2.png");  // takes the tipped picture's own size
    m_kalash->setPosition(kKalashTippedAt);
    m_spilledRice->setVisible(true);
    std::vector<std::string> rice;
    for (int f = 1; f <= kRiceFrames; ++f) rice.push_back("GrahPraweshChokha" + std::to_string(f) + ".png");
    m_riceFlow->runAction(frameAnimation(rice, kRiceFrameSeconds));
    if (m_riceParticles) m_riceParticles->resetSystem();
    playOnce(kRicePour);
    particles()->ResetParticle(false, kKickSparkle, kKickSparkleAfter);
    scheduleOnce([this](float) { ViewComplete(); }, kCompleteAfter, "ViewComplete");
}

void GruhPravesh::ViewComplete() {
    particles()->ResetParticle(true, {W / 2, H / 2}, 0.1f);
    // Cuts off an instruction still within its busy time so that it does not sound over the
    // compliment.
    if (m_narratorBusy != 0) zv::AudioEngine::instance().stopEffect(m_narratorBusy);
    m_compliment = playOnce(localizedVoice(kComplimentVoice));
    // Done grows in once the compliment has ended: the popup it opens pauses every effect.
    scheduleOnce([this](float) { growDoneAfterCompliment(); }, kDoneAfter, "GrowDone");
}

// Polls every 0.1 s until the compliment counts as stopped. The first look comes 1 s after
// ViewComplete, 3 s after the kick.
void GruhPravesh::growDoneAfterCompliment() {
    if (zv::AudioEngine::instance().getEffectState(m_compliment) != zv::EffectState::Stopped) {
        scheduleOnce([this](float) { growDoneAfterCompliment(); }, kDoneRecheck, "GrowDone");
        return;
    }
    showDone(0.0f);
}

// ---- touches ----

bool GruhPravesh::onTouchesBegan(const zv::Touch& touch) {
    m_lastTouch = touch.getLocation();
    if (doneHit(touch)) finishLevel(kFinishDelay, kFinishDelay);

    const zv::Vec2 atLayer = layerPoint(touch);
    // The foot is tested in the layer's space in one stage and in the close-up's in the other. The
    // two agree only once the close-up has settled, which both cases require.
    const zv::Vec2 closeUpPoint = m_closeUp->convertToNodeSpace(touch.getLocation());
    switch (stage()) {
        case Untouched:
            if (kalashReach().contains(touch.getLocation())) {
                playOnce(kTapSound);
                m_kalash->setTag(CloseUp);
                hints()->stopAllActions();
                hints()->HideHint();
                // Must follow stopAllActions, because ZoomView queues the foot hint on the same
                // node and would lose it in the reverse order.
                ZoomView();
            }
            break;
        case CloseUp:
            if (kFoot.contains(atLayer) && closeUpSettled()) liftFoot();
            break;
        case FootLifted:
            if (kFoot.contains(closeUpPoint) && closeUpSettled()) kick();
            break;
        case KalashTipped:
            break;
    }
    return true;
}

void GruhPravesh::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = touch.getLocation(); }

void GruhPravesh::onTouchesEnded(const zv::Touch& touch) { m_lastTouch = touch.getLocation(); }
