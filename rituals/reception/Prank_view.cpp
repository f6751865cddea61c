/*
 * Runs a mini-game against a clock in which taps on two buttons fill two meters, but count only
 * while nobody is watching. Relatives come in three repeating waves: Prank_method walks a wave in,
 * arrive shows it facing front and arms the camera, and the photo tap sends it off through
 * walkOut, whose last step starts the next wave. m_safe decides whether a tap scores or loses;
 * update looks for warnings and the win, and the dial ends the game on time. The rules panel and
 * the photo pause the whole engine, clock and busy delays included, and only the touch that closes
 * them resumes it.
 */
#include "rituals/reception/Prank_view.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "common/AnimationActions.hpp"
#include "common/HintAnimation.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "common/SkeletonUtils.hpp"
#include "common/SoundCues.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SceneFactory.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/text/Label.hpp"
#include "rituals/reception/GameOver_Prank.hpp"

using zv::Vec2;

namespace {
constexpr float W = 1024.0f;
constexpr float H = 768.0f;
constexpr int kTrack = 1;

// ---- the stage ----
constexpr int kOptions = 5;
// The option is kept as a pointer, so the global's value is read when init builds the stage and
// not when this static table is set up.
struct StagePicture {
    const char* pattern;
    const int* option;
    Vec2 at;
    int z;
    bool stretched;  // widened with the background on wide screens
};
const StagePicture kStage[] = {
    {"RDCurtain%d.png", &floor_no, {507, -11}, 2, false},
    {"RDStage%d.png", &Stage_no, {510, 166}, 3, true},
    {"RDBackground%d.png", &Background_no, {497, 533}, 4, false},
    {"RDFlowerpot%d.png", &Flowerpot_no, {521, 355}, 5, false},
    {"RDSofa%d.png", &Sofa_no, {513, 352}, 6, false},
};

// ---- the couple and the camera boy ----
constexpr const char* kCouple = "reception animation";
constexpr Vec2 kCoupleAt{501, -48};
constexpr const char* kKissing = "Kisss";
constexpr Vec2 kKissingAt{528, 217};
constexpr int kCoupleZ = 10;
constexpr const char* kCameraBoy = "camera BOY";
constexpr Vec2 kCameraBoyAt{125, 27};
constexpr int kCameraBoyZ = 13;

// ---- the relatives ----
// x of a start or rest place: `x` plus, when `inset`, minus I5_Width (off the left edge).
struct Place {
    float x, y;
    bool inset;
};
// One relative's whole visit: in from start to stand, a cross-fade to the front view and back,
// then off to leave and a jump to afterOut. The walker marked last must be the slowest to arrive,
// since his arrival allows the photo that sends everybody off: in wave 2 he needs 20 s against 16
// s. Where two walk together both take 14 s to leave, so the stage is clear when the last one's
// reset starts the next wave.
struct WalkerPlan {
    const char* name;
    Place start;
    int z;
    Vec2 scale;  // mirrored: they walk to the right
    const char* walk;
    int wave;
    bool last;  // the wave's last walker arms the camera and ends the wave
    Vec2 stand;
    float inSeconds;
    const char* standing;  // looped on arrival
    Vec2 leave;
    float outSeconds;
    Place afterOut;
    bool restoresCoupleIdle;  // turning to go, the couple goes back to its idle loop
    const char* front;
    Vec2 frontAt;
    float frontScale;
};
// clang-format off
const WalkerPlan kPlans[Prank_view::kWalkers] = {
    {"Boy's Side Father", {-600, 177, true}, 12, {-0.48f, 0.48f}, "Walk", 2, false, {310, 190}, 16, "Idle_EB",
     {1700, 190}, 14, {-700, 190, false}, true, "Boy's_Father_Jan", {330, 329}, 0.42f},
    {"Boy's SideMom_Prank", {-800, 201, true}, 13, {-0.56f, 0.56f}, "Walk", 2, true, {719, 201}, 20, "Idle",
     {1700, 201}, 14, {-700, 201, true}, false, "Boy's_Front_Mom_Jan", {703, 223}, 0.45f},
    {"Girl_Father", {-600, 207, true}, 12, {-0.25f, 0.25f}, "Walk_Step_2_EB", 3, false, {261, 191}, 16, "Idle_EB",
     {1700, 191}, 14, {-700, 191, true}, true, "Girl's Father_Prank", {209, 285}, 0.6f},
    {"Boy's SideMom", {-800, 201, true}, 13, {-0.4f, 0.4f}, "Walk", 3, true, {713, 201}, 20, "Idle_EB",
     {1700, 201}, 14, {-700, 201, true}, false, "Girl Mom Front", {691, 206}, 0.65f},
    {"Dada_Flower", {-700, 174, true}, 11, {-0.58f, 0.58f}, "Walk_Step_2_EB", 1, true, {290, 194}, 14, "Idle_EB",
     {1700, 197}, 7, {-700, 174, true}, true, "grandfather_Front", {313, 226}, 0.45f},
};
// clang-format on
constexpr int kFrontZ = 11;
// Waves count 1, 2, 3 and start again at 1, so walkersOfWave needs a case for each number up to
// this one.
constexpr int kWaves = 3;
// The walkers of each wave, in the order their warnings are looked at.
constexpr Prank_view::Walker kWave1[] = {Prank_view::DadaFlower};
constexpr Prank_view::Walker kWave2[] = {Prank_view::BoysSideFather, Prank_view::BoysSideMomPrank};
constexpr Prank_view::Walker kWave3[] = {Prank_view::GirlFather, Prank_view::BoysSideMom};
// A number outside 1 to 3 gives an empty span, so loops over it do nothing. The spans point into
// the static arrays above and stay valid for the whole run.
std::span<const Prank_view::Walker> walkersOfWave(int wave) {
    switch (wave) {
        case 1:
            return kWave1;
        case 2:
            return kWave2;
        case 3:
            return kWave3;
        default:
            return {};
    }
}
// Just under kFirstPauseAfter (1.0 s against 1.1 s), so the first walker has barely set off when
// the engine stops behind the rules panel.
constexpr float kFirstWaveAfter = 1.0f;
constexpr float kArrivalFadeDelay = 0.2f;
constexpr float kArrivalFade = 0.5f;
constexpr float kBeforeTurning = 2.0f;  // after the photo, and again after the front views go
constexpr float kWalkerStep = 1.0f;     // an arrived walker stands one unit on

// ---- the warning ----
// A walker of the current wave warns once, when it comes past x = -420 (where the band
// (-420, -400) begins; a long frame can jump the whole band).
constexpr float kWarnFromX = -420.0f;
constexpr float kUnsafeAfterWarning = 4.2f;
constexpr Vec2 kSignAt{64, 425};
constexpr int kSignZ = 10;
constexpr int kBandZ = 9;
constexpr float kBandHalfWidth = 110.0f;
constexpr float kSignBeat = 0.5f;
constexpr float kSignJump = 32.0f;  // one big bounce a child cannot miss
constexpr float kSignSmall = 0.8f;
// A bounce is two beats, one shrinking and one growing, so the sign shows for 2 × 2 × 0.5 = 2 s
// before it fades.
constexpr int kSignBounces = 2;
constexpr float kSignFade = 0.1f;

// ---- controls ----
constexpr Vec2 kDoneAt{343, 667};
// With less room than the inset of the 0.8 squeeze (towards 4:3), the top row is too short for
// Done between the info button and the heart meter: it goes under the info button instead.
constexpr Vec2 kDoneNarrowAt{183, 552};
constexpr float kRowInset = 120.0f;
constexpr Vec2 kTimerAt{912, 672};
constexpr Vec2 kDialAt{47, 50};
constexpr int kDialZ = 10;
constexpr Vec2 kLadooAt{912, 567};
constexpr Vec2 kLadooMeterAt{715, 671};
constexpr Vec2 kLadooFillAt{136, 36};
constexpr Vec2 kHeartAt{908, 458};
constexpr Vec2 kHeartMeterAt{424, 671};
constexpr Vec2 kHeartFillAt{138, 35};
constexpr Vec2 kCameraAt{911, 352};
constexpr float kCameraRestScale = 0.9f;
constexpr Vec2 kInfoAt{183, 667};
constexpr int kInfoZ = 50;
constexpr Vec2 kLevelButtonAt{60, 667};
constexpr int kControlsZ = 100;
constexpr float kPulseScale = 1.05f;
constexpr float kPulseBeat = 0.5f;
constexpr float kInfoPulseScale = 1.1f;
constexpr float kInfoPulseBeat = 0.2f;
constexpr uint8_t kUnsafeShade = 120;
constexpr Vec2 kWatchingAt{84, 84};  // the badge's place on a 100 × 100 button

constexpr float kDialStart = 0.36f;
constexpr float kGameSeconds = 300.0f;
constexpr float kMeterStep = 10.0f;
constexpr float kMeterFull = 100.0f;
constexpr float kMeterRise = 1.0f;
constexpr int kFillTag = 4101;
constexpr float kCoupleFade = 0.2f;
constexpr float kCaughtLock = 2.0f;
constexpr float kGameOverAfter = 2.51f;
constexpr Vec2 kOopsAt{512, 520};
constexpr int kOopsZ = 60;
constexpr Vec2 kBurstAt{512, 384};
constexpr float kBurstAfter = 0.5f;
constexpr float kDoneAfter = 1.0f;
constexpr float kDoneSteps = 0.4f;

// ---- rules ----
constexpr int kRulesZ = 100;
constexpr float kRulesGrowAfter = 0.5f;
constexpr float kRulesScaleTime = 0.5f;
// The pause must wait until the panel has finished growing, or it would stay half open. The first
// panel is full size after 0.5 + 0.5 = 1.0 s and the pause comes at 1.1 s; from the info button it
// is 0.5 s and 0.6 s.
constexpr float kFirstPauseAfter = 1.1f;
constexpr float kInfoPauseAfter = 0.6f;
constexpr float kInfoCooldown = 2.0f;
constexpr float kAfterRulesBusy = 2.0f;
constexpr Vec2 kOkAt{520, 129};
// The rules text sits between the title and OK: a box reaching down to OK (as first laid out, at
// y 162) let the last line run under the button.
constexpr zv::Size kRulesBox{700, 350};
constexpr Vec2 kRulesAt{511, 385};
constexpr float kOkPulseAfter = 3.0f;
constexpr float kOkPulseScale = 1.1f;
constexpr float kOkPulseBeat = 0.3f;
// The largest 32-bit count, in effect endless: at 0.6 s a pulse it would last about 80 years.
constexpr unsigned kOkPulseTimes = 4294967295u;
constexpr const char* kRulesEnglish =
    "If you see an exclamation mark, somebody is coming: make sure the couple don't kiss each other or share "
    "sweets in anybody's presence, and finish in the given time. Take the photo when somebody is on the stage.";
constexpr const char* kRulesHindi =
    "अगर आपको लाल चिह्न दिखाई देता है तो मंच पर कोई आ रहा है और सुनिश्चित करें कि दूल्हा और दुल्हन "
    "एक-दूसरे को चुम्बन न करें या किसी की उपस्थिति में मिठाई साझा न करें और इसे दिए गए समय में पूरा करें। "
    "जब कोई व्यक्ति मंच पर आए तो उनके साथ फोटो खिंचवाएँ।";

// ---- the photo ----
constexpr float kPhotoBusy = 2.0f;
constexpr float kPhotoBusyAlongside = 1.2f;
constexpr float kFlashAhead = 0.25f;  // the flash ends as the photo opens
constexpr int kFlashZ = 190000000;
constexpr int kFrameZ = 200000000;
constexpr int kFrameTag = 1;
constexpr Vec2 kFrameCloseAt{738, 550};
constexpr int kFrameCloseZ = 300000000;
constexpr float kFrameCloseScale = 1.5f;
constexpr float kPhotoScale = 0.65f;

// Tags the delayed engine pause, so that closing the panel or losing can take back this one action
// and leave the layer's other actions running.
constexpr int kPendingPauseTag = 4102;
constexpr const char* kShowPhotoKey = "show_Photo";
constexpr const char* kFlashKey = "photo_flash";

// Edge controls move I5_Width outwards on wide screens, but never past what the squeezed layer
// shows: squeezed by s about the centre, it shows 512 (1/s - 1) more units each side.
float edgeInset() {
    if (!isIphone5) return 0.0f;
    // Without a usable scale the room cannot be worked out by the division below, so the full
    // I5_Width is used.
    if (viewScaleXValue <= 0.0f) return static_cast<float>(I5_Width);
    // At a squeeze of 0.8 there are 512 × (1.25 - 1) = 128 more units a side, so the result is
    // I5_Width or 128, whichever is smaller. At 1.0 there is no room and the controls stay where
    // they are.
    return std::min(static_cast<float>(I5_Width), 512.0f * (1.0f / viewScaleXValue - 1.0f));
}
Vec2 fromLeft(Vec2 at) { return {at.x - edgeInset(), at.y}; }
Vec2 fromRight(Vec2 at) { return {at.x + edgeInset(), at.y}; }
// The layer's left edge on screen, in its own units.
float visibleLeft() {
    // Not capped by I5_Width as edgeInset is, because the warning band has to touch the real edge:
    // at 0.8 this gives 512 - 640 = -128.
    return isIphone5 && viewScaleXValue > 0.0f && viewScaleXValue < 1.0f ? 512.0f - 512.0f / viewScaleXValue : 0.0f;
}
// A full-window picture inside the squeezed layer must be widened at least back to the window.
float backgroundStretch() { return std::max(bgScaleXValue, viewScaleXValue > 0.0f ? 1.0f / viewScaleXValue : 1.0f); }
// An inset place lies further left by I5_Width, so that a walker waits out of view on wide screens
// too. Were I5_Width 100, an x of -600 would become -700.
Vec2 placed(Place p) { return {p.x - (p.inset ? static_cast<float>(I5_Width) : 0.0f), p.y}; }

// Out-of-range options still name an existing variant: 0 gives "RDSofa1.png" and 9 gives
// "RDSofa5.png" for the sofa pattern.
std::string numbered(const char* pattern, int option) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, std::clamp(option, 1, kOptions));
    return name;
}

// Loads name.json with name.atlas and starts the looped animation at once. Returns null when the
// skeleton cannot be created, which callers must check. A transparent figure is already in place
// and animated, and needs only a fade to appear.
zv::SkeletonAnimation* figure(zv::Node* parent, const std::string& name, Vec2 at, int z, Vec2 scale,
                              const char* animation, bool transparent) {
    zv::SkeletonAnimation* skeleton = createSkeletonAnimation(parent, name + ".json", name + ".atlas", 1.0f, at, z);
    if (!skeleton) return nullptr;
    skeleton->setScale(scale.x, scale.y);
    skeleton->setAnimation(kTrack, animation, true);
    if (transparent) skeleton->setOpacity(0);
    return skeleton;
}

void play(const char* file) { zv::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// A timer is an empty node and counts as running while it has an action. Several holds on one
// timer overlap rather than add up, so the longest decides. Being actions, they stand still while
// the engine is paused.
bool running(const zv::Node* timer) { return timer->getNumberOfRunningActions() > 0; }
void hold(zv::Node* timer, float seconds) { timer->runAction(zv::DelayTime::create(seconds)); }
zv::Node* addTimer(zv::Node* parent) {
    zv::Node* timer = zv::Node::create();
    parent->addChild(timer);
    return timer;
}

// Ends each round at scale 1.0 whatever the scale was before, and never stops by itself: whoever
// stops it must also reset the scale, which may be anywhere between the two values.
zv::Action* pulse(float scale, float beat) {
    return zv::RepeatForever::create(
        zv::Sequence::create(zv::ScaleTo::create(beat, scale), zv::ScaleTo::create(beat, 1.0f)));
}

// The target jumps at once while the bar follows within a second, so quick taps are not lost. With
// the bar at 15 on its way to 20, another tap sets the target to 30 and a fresh rise runs from 15
// to 30. Stopping the old rise keeps two of them from pulling at the same bar.
void raiseMeter(zv::ProgressTimer* fill, float& target) {
    target = std::min(kMeterFull, target + kMeterStep);
    fill->stopActionByTag(kFillTag);
    zv::Action* rise = zv::ProgressFromTo::create(kMeterRise, fill->getPercentage(), target);
    rise->setTag(kFillTag);
    fill->runAction(rise);
}
}  // namespace

zv::Scene* Prank_view::createScene() { return createSceneWithLayer<Prank_view>(); }

// Returns true even when a skeleton is missing, with m_built left false so that touches are
// swallowed until the level book takes over. The order matters: setSafe needs the buttons, meters
// and badges from buildControls, and the waves need the figures.
bool Prank_view::init() {
    if (!initActivity({.screenName = "Zorvelle : Prank_view",
                       .background = "Reception_Background.png",
                       .levelButton = fromLeft(kLevelButtonAt),
                       .skipButton = kOutOfSight,  // the last level offers no skip
                       .hintZ = 150}))
        return false;
    // A lost ring contest can leave the flag set, which would silence the overlay here.
    frame_open = false;
    // The layer is squeezed sideways, so the picture must be widened by at least the inverse to
    // cover the window: 1.25 at a squeeze of 0.8.
    if (isIphone5 && background()) background()->setScaleX(backgroundStretch());

    m_sceneBusy = addTimer(this);
    m_heartCooldown = addTimer(this);
    m_infoCooldown = addTimer(this);

    // Without wide-screen room edgeInset is 0, which is below 120, so Done takes the narrow place
    // there as well.
    addDoneButton(fromLeft(edgeInset() < kRowInset ? kDoneNarrowAt : kDoneAt), kControlsZ);
    for (const StagePicture& picture : kStage) {
        zv::Sprite* sprite = createSprite(this, numbered(picture.pattern, *picture.option), picture.at, picture.z);
        if (picture.stretched && isIphone5) sprite->setScaleX(bgScaleXValue);
    }
    if (!buildFigures()) {
        zv::log("Prank_view: a skeleton could not be loaded, back to the level book");
        // Whoever builds this scene runs it once init returns, which would cancel a replacement
        // asked for now: ask on the director's own timers instead.
        static int leaveTimer;
        // The address of the static stands in as the timer's owner, so the call does not depend on
        // this layer being run. The zero delay puts it on a later scheduler pass, after init has
        // returned.
        zv::Director::getInstance()->getScheduler().scheduleOnce([](float) { gotoLevelScreen(); }, &leaveTimer, 0.0f,
                                                                 false, "Prank_view::LevelRedirect");
        return true;
    }
    buildControls();

    m_sign = createSprite(this, "ExclametrySign.png", fromLeft(kSignAt), kSignZ);
    m_sign->setOpacity(0);
    m_band = createSprite(this, "Prank_warning_band.png", {visibleLeft() + kBandHalfWidth, H / 2}, kBandZ);
    m_band->setOpacity(0);

    m_gameActive = true;
    scheduleOnce([this](float) { Prank_method(); }, kFirstWaveAfter, "Prank_method");
    m_wave = 1;
    // Taps are unsafe until the first wave's Prank_method opens the first safe stretch, so the
    // buttons start darkened.
    setSafe(false);

    m_infoButton = createSprite(this, "Prank_info.png", fromLeft(kInfoAt), kInfoZ);
    m_infoButton->runAction(pulse(kInfoPulseScale, kInfoPulseBeat));
    buildRules();
    // Like the info button's panel, the first one keeps the overlay quiet: its level button
    // would otherwise open the exit popup, whose steps the paused engine never runs.
    frame_open = true;
    m_rulesShown = true;
    m_rules->runAction(
        zv::Sequence::create(zv::DelayTime::create(kRulesGrowAfter), zv::ScaleTo::create(kRulesScaleTime, 1.0f)));
    pauseUnlessClosed(kFirstPauseAfter, &Prank_view::rulesStillShown);

    // Updates start only once the figures and meters exist, since update reads the walkers and
    // both fills without checking them.
    scheduleUpdate();
    m_built = true;
    return true;
}

// Stops at the first figure that fails to load and reports false, which leaves later pointers
// unset. The fronts and the kissing pair are created transparent, because the game shows them by
// fading.
bool Prank_view::buildFigures() {
    m_couple = figure(this, kCouple, kCoupleAt, kCoupleZ, {1, 1}, "Idle_EB", false);
    if (!m_couple) return false;
    // The length of this one animation times both the kiss and the sweet, including how long their
    // buttons stay locked.
    m_prankSeconds = GetAnimationDuration(m_couple, "prank");
    restoreCoupleIdle();
    m_kissing = figure(this, kKissing, kKissingAt, kCoupleZ, {1, 1}, "Idle_EB", true);
    if (!m_kissing) return false;
    // The same index is used for kPlans, m_walkers and m_fronts, so a row's place in kPlans must
    // match its Walker value.
    for (int w = 0; w < kWalkers; ++w) {
        const WalkerPlan& plan = kPlans[w];
        m_walkers[w] = figure(this, plan.name, placed(plan.start), plan.z, plan.scale, plan.walk, false);
        if (!m_walkers[w]) return false;
    }
    HideSlot(m_walkers[BoysSideFather], "Flower_1");
    HideSlot(m_walkers[BoysSideFather], "Flower_2");
    for (int w = 0; w < kWalkers; ++w) {
        const WalkerPlan& plan = kPlans[w];
        m_fronts[w] =
            figure(this, plan.front, plan.frontAt, kFrontZ, {plan.frontScale, plan.frontScale}, "Idle_EB", true);
        if (!m_fronts[w]) return false;
    }
    m_cameraBoy = figure(this, kCameraBoy, kCameraBoyAt, kCameraBoyZ, {1, 1}, "Idle", false);
    return m_cameraBoy != nullptr;
}

void Prank_view::buildControls() {
    m_timerButton = createSprite(this, "Prank_timer_btn.png", fromRight(kTimerAt), kControlsZ);
    m_dial = zv::ProgressTimer::create(zv::Sprite::create("Prank_time_progress.png"));
    m_dial->setType(zv::ProgressType::Radial);
    m_dial->setPosition(kDialAt);
    m_dial->setPercentage(0.0f);
    m_timerButton->addChild(m_dial, kDialZ);

    m_ladooButton = createSprite(this, "Prank_ladoo_btn.png", fromRight(kLadooAt), kControlsZ);
    buildMeter(m_ladooMeter, m_ladooFill, "Prgoress_laddoo.png", fromRight(kLadooMeterAt), kLadooFillAt);
    m_heartButton = createSprite(this, "Prank_heart_btn.png", fromRight(kHeartAt), kControlsZ);
    buildMeter(m_heartMeter, m_heartFill, "Prgoress_Heart.png", fromRight(kHeartMeterAt), kHeartFillAt);
    // Index 0 is the heart and 1 the ladoo; setSafe pairs its buttons with these badges by the
    // same order.
    m_watching = {createSprite(m_heartButton, "Prank_watching.png", kWatchingAt, 1),
                  createSprite(m_ladooButton, "Prank_watching.png", kWatchingAt, 1)};

    m_cameraButton = createSprite(this, "prank_camera_btn.png", fromRight(kCameraAt), kControlsZ);
    m_cameraButton->setScale(kCameraRestScale);
    m_cameraButton->setOpacity(0);
    startDial();
}

// Hands the meter and its fill back through the reference parameters. The back plate and the fill
// share z -1, so the plate has to be added first for the fill to lie over it.
void Prank_view::buildMeter(zv::Sprite*& meter, zv::ProgressTimer*& fill, const char* picture, Vec2 at, Vec2 fillAt) {
    meter = createSprite(this, picture, at, kControlsZ);
    const zv::Size size = meter->getContentSize();
    createSprite(meter, "progress_back.png", {size.width / 2, size.height / 2}, -1);
    fill = zv::ProgressTimer::create(zv::Sprite::create("progress_fill.png"));
    fill->setType(zv::ProgressType::Bar);
    // A midpoint at the left edge with change in x only makes the bar grow from left to right at
    // full height.
    fill->setMidpoint({0.0f, 0.5f});
    fill->setBarChangeRate({1.0f, 0.0f});
    fill->setAnchorPoint({0.5f, 0.5f});
    fill->setPosition(fillAt);
    fill->setPercentage(0.0f);
    meter->addChild(fill, -1);
}

// Built at scale 0 and grown later by an action, so opening and closing need no rebuilding; okHit
// relies on that zero scale to ignore a closed panel.
void Prank_view::buildRules() {
    m_rules = zv::Layer::create();
    addChild(m_rules, kRulesZ);
    m_rules->setScale(0.0f);
    zv::Sprite* backdrop = createSprite(m_rules, "IntroScreen_BG.png", {W / 2, H / 2});
    if (isIphone5) backdrop->setScaleX(backgroundStretch());
    createSprite(m_rules, "IS_Panel.png", {520, 390});
    m_ok = createSprite(m_rules, "IS_OK.png", kOkAt, 5);
    m_ok->runAction(
        zv::Sequence::create(zv::DelayTime::create(kOkPulseAfter),
                             zv::Repeat::create(zv::Sequence::create(zv::ScaleTo::create(kOkPulseBeat, kOkPulseScale),
                                                                     zv::ScaleTo::create(kOkPulseBeat, 1.0f)),
                                                kOkPulseTimes)));

    zv::Label* title = zv::Label::createWithSystemFont(isHindi ? "रिसेप्शन" : "Reception", "arial.ttf", 80);
    title->setPosition(519, 634);
    title->enableOutline({0, 0, 0, 255}, 2.0f);
    m_rules->addChild(title, 1);
    zv::Label* rules =
        zv::Label::createWithSystemFont(isHindi ? kRulesHindi : kRulesEnglish, "nyala.ttf", 40, kRulesBox,
                                        zv::TextHAlignment::Center, zv::TextVAlignment::Center);
    rules->setTextColor({35, 6, 117, 255});
    // Text too long for the box is drawn smaller instead of running over its edge, which matters
    // because the two languages differ in length.
    rules->setOverflow(zv::TextOverflow::Shrink);
    rules->setPosition(kRulesAt);
    m_rules->addChild(rules, 1);
}

// One sequence on the dial is both the picture of the time and the time limit itself: half the
// dial means 150 s gone, and its end calls time_out. Stopping the dial's actions therefore calls
// the limit off, and an engine pause holds it.
void Prank_view::startDial() {
    m_dial->runAction(zv::Sequence::create(zv::DelayTime::create(kDialStart),
                                           zv::ProgressFromTo::create(kGameSeconds, 0.0f, 100.0f),
                                           zv::CallFunc::create([this] { time_out(); })));
}

// Alternates the two idle animations, each for its own length. It clears every action on the
// couple first, so a second call does not leave two loops changing the animation against each
// other.
void Prank_view::restoreCoupleIdle() {
    m_couple->stopAllActions();
    // Never a zero-length loop, which would spin forever within one frame.
    const float withEyes = std::max(GetAnimationDuration(m_couple, "Idle_EB"), 0.1f);
    const float plain = std::max(GetAnimationDuration(m_couple, "Idle"), 0.1f);
    m_couple->runAction(zv::RepeatForever::create(
        zv::Sequence::create(SetAnimation::create(m_couple, "Idle_EB", true), zv::DelayTime::create(withEyes),
                             SetAnimation::create(m_couple, "Idle", true), zv::DelayTime::create(plain))));
}

// ---- safety and the waves ----

void Prank_view::pulseButtons() {
    // Called when a safe stretch begins. The scale goes back to 1 because a stopped pulse leaves
    // it anywhere up to 1.05, and a button whose meter target is full no longer invites taps.
    const std::pair<zv::Sprite*, float> buttons[] = {{m_ladooButton, m_ladooTarget}, {m_heartButton, m_heartTarget}};
    for (auto [button, meter] : buttons) {
        button->stopAllActions();
        button->setScale(1.0f);
        if (meter < kMeterFull) button->runAction(pulse(kPulseScale, kPulseBeat));
    }
}

// Sets the flag that onTouchesBegan goes by and makes the buttons show it. A button with a full
// target is never darkened, since taps on it are ignored and cannot be caught.
void Prank_view::setSafe(bool safe) {
    m_safe = safe;
    // While a tap would be caught, a button that can still be caught says so plainly: darkened,
    // with someone's eyes on it.
    const std::pair<zv::Sprite*, float> buttons[] = {{m_heartButton, m_heartTarget}, {m_ladooButton, m_ladooTarget}};
    for (size_t i = 0; i < 2; ++i) {
        auto [button, meter] = buttons[i];
        const bool watched = !safe && meter < kMeterFull;
        button->setColor(watched ? zv::Color3B{kUnsafeShade, kUnsafeShade, kUnsafeShade} : zv::Color3B::white());
        m_watching[i]->setVisible(watched);
    }
}

// Starts the wave in m_wave, first from init's delayed call and later from the last walker's
// reset. Taps stay safe until a walker of this wave has warned and the grace time is over.
void Prank_view::Prank_method() {
    setSafe(true);
    pulseButtons();
    for (Walker w : walkersOfWave(m_wave)) {
        // Cleared once per wave, so that a walker standing or leaving to the right of -420 does
        // not warn again.
        m_warned[w] = false;
        const WalkerPlan& plan = kPlans[w];
        m_walkers[w]->runAction(zv::Sequence::create(zv::MoveTo::create(plan.inSeconds, plan.stand),
                                                     zv::CallFunc::create([this, w] { arrive(w); })));
    }
}

void Prank_view::update(float) {
    // The win is judged by the bars as shown, not by the targets, so it comes when the last rise
    // has reached 100, about a second after the final tap. Clearing m_gameActive makes this happen
    // once and stops further scoring.
    if (m_gameActive && m_ladooFill->getPercentage() >= kMeterFull && m_heartFill->getPercentage() >= kMeterFull) {
        m_gameActive = false;
        // Won: the time limit no longer applies.
        m_dial->stopAllActions();
        particles()->ResetParticle(true, kBurstAt, kBurstAfter);
        check_view_done();
        zv::log("done");
    }
    for (Walker w : walkersOfWave(m_wave)) {
        if (m_warned[w] || m_walkers[w]->getPosition().x <= kWarnFromX) continue;
        m_warned[w] = true;
        warn();
    }
}

// In wave 2's first round, with I5_Width at 0, the father passes -420 after about 3.2 s and the
// mother after about 5.0 s. Her warning thus comes while his 2 s sign is still bouncing. Each
// warning keeps its own delay; the later one merely sets unsafe again.
void Prank_view::warn() {
    ++m_warnings;
    runAction(zv::Sequence::create(zv::DelayTime::create(kUnsafeAfterWarning), zv::CallFunc::create([this] {
                                       setSafe(false);
                                       m_ladooButton->stopAllActions();
                                       m_heartButton->stopAllActions();
                                   })));
    // A second walker's warning starts the bounce afresh rather than adding a second one.
    m_sign->stopAllActions();
    // A bounce cut short leaves the sign off its place, part shrunk or part faded, so all three
    // are set back before the new one.
    m_sign->setPosition(fromLeft(kSignAt));
    m_sign->setScale(1.0f);
    m_sign->setOpacity(255);
    auto beat = [](float scale) {
        return zv::Spawn::create(zv::JumpBy::create(kSignBeat, {0, 0}, kSignJump, 1),
                                 zv::ScaleTo::create(kSignBeat, scale));
    };
    m_sign->runAction(
        zv::Sequence::create(zv::Repeat::create(zv::Sequence::create(beat(kSignSmall), beat(1.0f)), kSignBounces),
                             zv::FadeTo::create(kSignFade, 0)));
    m_band->stopAllActions();
    m_band->setOpacity(255);
    // Four flickers of 0.5 s last the same 2 s as the sign, so both fade out together.
    m_band->runAction(zv::Sequence::create(
        zv::Repeat::create(
            zv::Sequence::create(zv::FadeTo::create(kSignBeat / 2, 150), zv::FadeTo::create(kSignBeat / 2, 255)),
            2 * kSignBounces),
        zv::FadeTo::create(kSignFade, 0)));
}

void Prank_view::arrive(Walker w) {
    // A caught tap ends the watching: relatives still walking in arrive but do not turn round.
    if (m_caught) return;
    const WalkerPlan& plan = kPlans[w];
    zv::SkeletonAnimation* walker = m_walkers[w];
    walker->setPositionX(walker->getPosition().x + kWalkerStep);
    if (plan.last) {
        // The couple's idle loop must be stopped first, or its next step would replace the
        // standing animation.
        m_couple->stopAllActions();
        m_couple->setAnimation(kTrack, "Stand_Idle_EB", true);
    }
    // He arrived 4 s earlier and has faded out behind his front view, so the change shows only
    // when he fades back in.
    if (w == BoysSideMom) m_walkers[GirlFather]->setAnimation(kTrack, "Idle", true);
    walker->setAnimation(kTrack, plan.standing, true);
    // The wave now waits here: without a photo nobody leaves and taps stay unsafe, while the clock
    // runs on.
    if (plan.last) armCamera();
    walker->runAction(
        zv::Sequence::create(zv::DelayTime::create(kArrivalFadeDelay), zv::FadeOut::create(kArrivalFade)));
    m_fronts[w]->runAction(
        zv::Sequence::create(zv::DelayTime::create(kArrivalFadeDelay), zv::FadeIn::create(kArrivalFade)));
}

// Full opacity is what makes the camera button answer; onTouchesBegan tests for exactly 255, so a
// partial fade would leave it dead.
void Prank_view::armCamera() {
    m_cameraButton->stopAllActions();
    m_cameraButton->runAction(pulse(kPulseScale, kPulseBeat));
    m_cameraButton->setOpacity(255);
    hints()->ShowTapHintHand(m_cameraButton->getPosition(), 0.0f, 0.2f, 1.0f);
}

void Prank_view::Prank_out_method() {
    // Hiding the button also switches it off, so a wave gives one photo.
    m_cameraButton->setOpacity(0);
    hints()->HideHint();
    for (Walker w : walkersOfWave(m_wave)) walkOut(w);
}

// Counted from the photo tap in engine time: the cross-fade back starts at 2 s, walking off at 4
// s, and the reset follows outSeconds later, at 18 s for a 14 s exit. The callbacks can keep a
// reference to plan because kPlans is static.
void Prank_view::walkOut(Walker w) {
    const WalkerPlan& plan = kPlans[w];
    zv::SkeletonAnimation* walker = m_walkers[w];
    zv::SkeletonAnimation* front = m_fronts[w];
    auto turnBack = [walker, front] {
        walker->runAction(
            zv::Sequence::create(zv::DelayTime::create(kArrivalFadeDelay), zv::FadeIn::create(kArrivalFade)));
        front->runAction(
            zv::Sequence::create(zv::DelayTime::create(kArrivalFadeDelay), zv::FadeOut::create(kArrivalFade)));
    };
    // The last walker opens the next safe stretch as he turns to go, not when he is out of sight.
    // It runs through the start of the following wave, so after wave 1 the player has the 7 s exit
    // and the next warning's lead time.
    auto walkOff = [this, &plan, walker] {
        if (plan.restoresCoupleIdle) restoreCoupleIdle();
        walker->setAnimation(kTrack, plan.walk, true);
        if (plan.last) {
            pulseButtons();
            setSafe(true);
        }
    };
    auto reset = [this, &plan, walker] {
        walker->setAnimation(kTrack, plan.walk, true);
        walker->setPosition(placed(plan.afterOut));
        if (plan.last) {
            // Steps 1 to 2, 2 to 3, and 3 back to 1, since 3 % 3 + 1 is 1. It has to change before
            // Prank_method, which reads it to choose the walkers.
            m_wave = m_wave % kWaves + 1;
            Prank_method();
        }
    };
    walker->runAction(zv::Sequence::create(
        zv::DelayTime::create(kBeforeTurning), zv::CallFunc::create(turnBack), zv::DelayTime::create(kBeforeTurning),
        zv::CallFunc::create(walkOff), zv::MoveTo::create(plan.outSeconds, plan.leave), zv::CallFunc::create(reset)));
}

// ---- touches ----

bool Prank_view::isBusy() const { return running(m_sceneBusy); }
// True from the photo tap until show_Photo runs. This can outlast the busy time: a click animation
// of 3.4 s shows the photo at 3 s, while the busy delay ends at 2 s.
bool Prank_view::photoWaiting() const { return isScheduled(kShowPhotoKey); }

// The bounding box is in the parent's units, so this works for direct children of the layer; OK
// and the photo's close button sit deeper and are tested in other ways.
bool Prank_view::hits(const zv::Node* node, Vec2 layerPoint) const {
    return node && node->isVisible() && node->getBoundingBox().contains(layerPoint);
}

// OK's box is in the panel's units and is carried into the layer's by the panel's transform, so it
// can be hit correctly even while the panel is still growing. At scale 0 there is nothing to hit.
bool Prank_view::okHit(Vec2 layerPoint) const {
    if (m_rules->getScaleX() <= 0.0f || m_rules->getScaleY() <= 0.0f) return false;
    return m_rules->getNodeToParentTransform().apply(m_ok->getBoundingBox()).contains(layerPoint);
}

// Claims every touch and handles it in order of priority: photo, rules, busy or covered screen,
// Done, info, camera and last the two scoring buttons.
bool Prank_view::onTouchesBegan(const zv::Touch& touch) {
    const Vec2 at = layerPoint(touch);
    m_location = at;
    // After a failed build the controls and the panel do not exist, so nothing below may run.
    if (!m_built) return true;
    // The photo's close and the rules' OK come before the busy check: a busy delay that a pause
    // has frozen would otherwise keep them from ever answering.
    if (m_frame && frame_open && m_frame->isVisible() && m_frame->getScale() > 0.0f &&
        m_frameClose->getBoundingBox().contains(m_frame->convertToNodeSpace(touch.getLocation()))) {
        closePhoto();
        return true;
    }
    if (m_rulesShown && okHit(at)) {
        closeRules();
        return true;
    }
    if (isBusy() || frame_open) return true;
    if (doneHit(touch)) {
        // Not while a photo is on its way: it would pause the engine inside Done's steps.
        if (!photoWaiting()) finishLevel(kDoneSteps, kDoneSteps, true);
        return true;
    }
    // Once the game is lost the info button stays shut: its pause would freeze the delay that
    // brings up the game-over popup.
    const bool over = m_caught || m_timedOut;
    if (hits(m_infoButton, at) && !running(m_infoCooldown) && !m_rulesShown && !photoWaiting() && !over) {
        TapButtonSound();
        hold(m_infoCooldown, kInfoCooldown);
        openRules(kInfoPauseAfter);
        return true;
    }
    if (m_rulesShown) return true;
    if (hits(m_cameraButton, at) && m_cameraButton->getOpacity() == 255 && !over) {
        takePhoto();
        return true;
    }
    // Tests the target rather than the bar, so taps beyond the tenth are refused even while the
    // bar is still rising. The heart has its own cooldown, which leaves the ladoo button usable
    // during a kiss.
    if (m_heartTarget < kMeterFull && hits(m_heartButton, at) && !running(m_heartCooldown) && m_gameActive &&
        !m_caught) {
        if (m_safe)
            kiss();
        else
            caught(m_heartCooldown);
    }
    // A caught heart tap has already set m_caught, so one touch cannot lose twice. The sweet uses
    // the scene's busy timer, so until it is over the heart, camera and info buttons are shut as
    // well.
    if (m_ladooTarget < kMeterFull && hits(m_ladooButton, at) && !isBusy() && m_gameActive && !m_caught) {
        if (m_safe)
            shareSweet();
        else
            caught(m_sceneBusy);
    }
    return true;
}

void Prank_view::onTouchesMoved(const zv::Touch& touch) { m_location = layerPoint(touch); }
void Prank_view::onTouchesEnded(const zv::Touch& touch) { m_location = layerPoint(touch); }

// ---- the rules panel ----

void Prank_view::pauseUnlessClosed(float after, bool (Prank_view::*stillOpen)() const) {
    zv::Action* pause = zv::Sequence::create(zv::DelayTime::create(after), zv::CallFunc::create([this, stillOpen] {
                                                 // Closed in the meantime: a late pause would
                                                 // freeze the busy delays for good.
                                                 if ((this->*stillOpen)()) zv::Director::getInstance()->pause();
                                             }));
    // The tag must be set before the action runs, since closing the panel finds the pending pause
    // by it.
    pause->setTag(kPendingPauseTag);
    runAction(pause);
}

void Prank_view::openRules(float pauseAfter) {
    m_rulesShown = true;
    frame_open = true;
    m_rules->stopAllActions();
    m_rules->runAction(zv::ScaleTo::create(kRulesScaleTime, 1.0f));
    pauseUnlessClosed(pauseAfter, &Prank_view::rulesStillShown);
}

// The pending pause is removed before the engine resumes; this covers both an OK tapped while the
// panel is growing and one tapped after the pause took hold.
void Prank_view::closeRules() {
    frame_open = false;
    m_rulesShown = false;
    TapButtonSound();
    stopActionByTag(kPendingPauseTag);
    zv::Director::getInstance()->resume();
    // Started after the resume so that it can run down, it keeps the buttons shut while the panel
    // shrinks away.
    hold(m_sceneBusy, kAfterRulesBusy);
    m_rules->stopAllActions();
    m_rules->runAction(zv::ScaleTo::create(kRulesScaleTime, 0.0f));
}

// ---- playing ----

void Prank_view::kiss() {
    // The couple is swapped for the separate kissing pair by a cross-fade and swapped back after
    // m_prankSeconds. Stopping both figures first lets a kiss take over from whatever they were
    // doing.
    hold(m_heartCooldown, m_prankSeconds);
    TapButtonSound();
    m_couple->stopAllActions();
    m_kissing->stopAllActions();
    m_couple->runAction(zv::FadeTo::create(kCoupleFade, 0));
    m_kissing->runAction(zv::Sequence::create(
        zv::FadeTo::create(kCoupleFade, 255), SetAnimation::create(m_kissing, "Kiss", false),
        zv::DelayTime::create(m_prankSeconds),
        zv::CallFunc::create([this] { m_couple->runAction(zv::FadeTo::create(kCoupleFade, 255)); }),
        zv::FadeTo::create(kCoupleFade, 0)));
    raiseMeter(m_heartFill, m_heartTarget);
}

// The couple plays this itself, so it may have to be faded in again after an interrupted kiss.
// Stopping the kissing pair also drops its waiting callback, which would otherwise start another
// fade on the couple.
void Prank_view::shareSweet() {
    hold(m_sceneBusy, m_prankSeconds);
    m_couple->stopAllActions();
    m_kissing->stopAllActions();
    TapButtonSound();
    m_couple->runAction(zv::Sequence::create(zv::FadeTo::create(kCoupleFade, 255),
                                             SetAnimation::create(m_couple, "prank", false),
                                             AddAnimation::create(m_couple, "Idle_EB", true)));
    m_kissing->runAction(zv::FadeTo::create(kCoupleFade, 0));
    raiseMeter(m_ladooFill, m_ladooTarget);
}

// The lock belongs to the button that was tapped. m_caught is what really ends play: it blocks
// further taps and keeps walkers who are still coming in from turning to the front.
void Prank_view::caught(zv::Node* lock) {
    hold(lock, kCaughtLock);
    TapButtonSound();
    m_caught = true;
    level_fail();
}

void Prank_view::check_view_done() { showDone(kDoneAfter); }

// Both the photo and the rules panel pause the engine after a delay. If one did so after the game
// was lost, the popup's own delay and actions would stand still.
void Prank_view::cancelPendingPauses() {
    unschedule(kShowPhotoKey);
    unschedule(kFlashKey);
    stopActionByTag(kPendingPauseTag);
}

// Without updates there are no more warnings and the win can no longer be reached. The popup comes
// 2.51 s later through an action, which the calls that clear scheduled callbacks do not touch.
void Prank_view::level_fail() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    cancelPendingPauses();
    play("level fail.mp3");
    // The caught moment is a gentle "Oops!", not a shock.
    m_oops = createSprite(this, isHindi ? "Hindi_Prank_oops.png" : "Prank_oops.png", kOopsAt, kOopsZ);
    m_oops->setScale(0.0f);
    m_oops->runAction(zv::EaseBackOut::create(zv::ScaleTo::create(0.35f, 1.0f)));
    runAction(zv::Sequence::create(zv::DelayTime::create(kGameOverAfter), zv::CallFunc::create([this] {
                                       if (GameOver_Prank* popup = GameOver_Prank::create())
                                           addChild(popup, GameOver_Prank::kZOrder, GameOver_Prank::kTag);
                                   })));
    // Otherwise the time limit could still run out during the wait for the popup.
    m_dial->stopAllActions();
}

void Prank_view::time_out() {
    // Keeps a second popup from being added when a caught tap has already ended the game or the
    // time is already up.
    if (m_caught || m_timedOut) return;
    m_timedOut = true;
    cancelPendingPauses();
    if (GameOver_Prank* popup = GameOver_Prank::create()) {
        addChild(popup, GameOver_Prank::kZOrder, GameOver_Prank::kTag);
        popup->setStringToLabel(isHindi ? "Hindi_Times_up.png" : "Times_up.png");
    }
    m_dial->stopAllActions();
}

// ---- the photo ----

void Prank_view::takePhoto() {
    // This and the shorter hold below run side by side on one timer, so the scene is busy for 2.0
    // s and not for 3.2 s.
    hold(m_sceneBusy, kPhotoBusy);
    TapButtonSound();
    play("Camara_Boy_click.mp3");
    m_cameraBoy->setAnimation(kTrack, "click", false);
    m_cameraBoy->addAnimation(kTrack, "Idle", true);
    hold(m_sceneBusy, kPhotoBusyAlongside);

    // So that the photo file is read anew when it is shown. Sprites keep their own textures.
    zv::TextureCache::instance().removeAllTextures();

    // The photo shows the stage and the guests, not the game's controls (nor the hint hand).
    zv::Node* const leftOut[] = {m_cameraButton, m_cameraBoy,   m_timerButton, m_heartMeter, m_ladooMeter, m_dial,
                                 m_infoButton,   m_ladooButton, m_heartButton, m_ladooFill,  hints()};
    // The earlier visibility is remembered rather than assumed, so a control that was already
    // hidden stays hidden afterwards.
    bool wasVisible[std::size(leftOut)];
    for (size_t i = 0; i < std::size(leftOut); ++i) {
        wasVisible[i] = leftOut[i]->isVisible();
        leftOut[i]->setVisible(false);
    }
    // The squeeze is taken off for the drawing, so that the layer's 1024 by 768 units fill the
    // target without distortion, and put back before the next frame is shown.
    const float squeeze = getScaleX();
    setScaleX(1.0f);
    if (zv::RenderTexture* target = zv::RenderTexture::create(static_cast<int>(W), static_cast<int>(H))) {
        target->setPosition(W / 2, H / 2);
        target->begin();
        target->visit(this);
        target->end();
        target->saveToFile(kPhotoFile, false);
    }
    for (size_t i = 0; i < std::size(leftOut); ++i) leftOut[i]->setVisible(wasVisible[i]);
    setScaleX(squeeze);

    // Rounded down to whole seconds: a click of 1.6 s gives the photo at 1 s and the flash at 0.75
    // s. Under one second both are due at once, as the flash delay is held at 0.
    const float photoAfter = std::floor(GetAnimationDuration(m_cameraBoy, "click"));
    scheduleOnce(
        [this](float) {
            zv::Sprite* flash = createSprite(this, "Prank_flash.png", {W / 2, H / 2}, kFlashZ);
            flash->setScaleX(backgroundStretch());
            flash->runAction(zv::Sequence::create(zv::FadeOut::create(kFlashAhead), zv::RemoveSelf::create()));
        },
        std::max(0.0f, photoAfter - kFlashAhead), kFlashKey);
    scheduleOnce([this](float) { show_Photo(); }, photoAfter, kShowPhotoKey);
    // The relatives' way out starts with the tap, but its steps are actions and wait while the
    // open photo pauses the engine.
    Prank_out_method();
}

// Runs with the engine paused, so the frame is placed at its final size with no opening action.
// Touches still arrive, and the close button is the way on.
void Prank_view::show_Photo() {
    frame_open = true;
    zv::Director::getInstance()->pause();
    zv::log("abc::1");
    play("camera click.mp3");

    m_frame = createSprite(this, "Prank_photo_frame.png", {W / 2, H / 2}, kFrameZ);
    m_frame->setTag(kFrameTag);
    const zv::Size size = m_frame->getContentSize();
    const Vec2 middle{size.width / 2, size.height / 2};
    m_frameClose = createSprite(m_frame, "Common_Close.png", kFrameCloseAt, kFrameCloseZ);
    m_frameClose->setScale(kFrameCloseScale);
    m_frameBackdrop = createSprite(m_frame, "Complete_PopupBg.png", middle, -1);
    m_frameBackdrop->setScale(3.0f, 5.0f);
    // Created after the backdrop at the same z, so that it lies over it.
    zv::Sprite* photo = createSprite(m_frame, zv::FileUtils::instance().getWritablePath() + kPhotoFile, middle, -1);
    photo->setRotation(0.0f);
    photo->setScale(kPhotoScale);
}

void Prank_view::closePhoto() {
    TapButtonSound();
    // Zero scale and hidden, the frame stays a child and m_frame stays set; onTouchesBegan checks
    // both states so that a closed photo cannot be closed again.
    m_frame->setScale(0.0f);
    m_frame->setVisible(false);
    m_frameBackdrop->setVisible(false);
    m_frameBackdrop->setScale(0.0f);
    frame_open = false;
    zv::Director::getInstance()->resume();
}

std::vector<zv::Node*> Prank_view::photoControls() const {
    // Starts from the base class's list, so whatever it names is kept and the hint hand is added
    // to it.
    std::vector<zv::Node*> controls = ActivityLayer::photoControls();
    controls.push_back(hints());
    return controls;
}
