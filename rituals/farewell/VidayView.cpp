/*
 * Runs a farewell scene as a chain of taps on a blinking hand, repeated for each of eight
 * relatives. m_relative says whose turn it is and m_phase what the next tap does. Each step starts
 * its animation, sets the next phase, locks touch for a while and arranges for HintIndication to
 * show the hand again. takeLeave closes a turn by raising the counter and sending in the next
 * relative; after the last one completeLevel brings up Done. A skeleton that fails to load leads
 * to LevelRedirect instead.
 */
#include "rituals/farewell/VidayView.hpp"

#include <algorithm>
#include <string>

#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "common/SkeletonUtils.hpp"
#include "common/SoundAction.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/Mp3Decoder.hpp"
#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

namespace {
// One relative's turn: their figures, their tilak voice and where they walk (L() positions).
struct Relative {
    const char* walker;
    const char* withBride;
    const char* hiddenSlot;  // drawn transparent on the walker (spectacles put on at the bride)
    const char* tilakVoice;
    zv::Vec2 start;
    zv::Vec2 walkIn;
    zv::Vec2 beside;
    // A distance for MoveBy, not a place, so takeLeave uses it as it stands, without L().
    zv::Vec2 leaveBy;
    // Sets the walking speed together with leaveBy: 1500 units in 3 s is 500 a second, 1300 in 4 s
    // is 325.
    float leaveSeconds;
};

constexpr zv::Vec2 kUncleStart{-700.0f, -1033.29f};
constexpr zv::Vec2 kWalkIn{-276.87f, -1033.29f};
constexpr zv::Vec2 kBeside{76.2f, -1033.29f};
constexpr zv::Vec2 kLeave{1500.0f, 0.0f};

// Index 0 is no one; 1 to 8 in the order of their turns. 3 and 5 share a voice, as 4 and 6 do.
constexpr Relative kRelatives[] = {
    {},
    {"Bhai_1", "Viday_Bhai", nullptr, "Apply the tilak to Brother.mp3", {-400.0f, -1033.29f}, kWalkIn, kBeside, kLeave, 3.0f},
    {"Viday_Dada", "Dada_SIDE1", nullptr, "Apply the tilak to Grand father.mp3", kUncleStart, kWalkIn, kBeside, kLeave, 3.0f},
    {"Viday_Fua", "Viday_Fua&Bride", nullptr, "Apply the tilak to Maternal uncle.mp3", kUncleStart, kWalkIn, kBeside, kLeave, 3.0f},
    {"Bade_papa", "Viday_Badepapa", nullptr, "Apply the tilak to uncle.mp3", kUncleStart, kWalkIn, kBeside, {1300.0f, 0.0f}, 4.0f},
    {"Viday_mama", "Viday_mamaBride", "chasma", "Apply the tilak to Maternal uncle.mp3", kUncleStart, kWalkIn, kBeside, kLeave, 3.0f},
    {"Viday_kaka", "Viday_KakaBride", nullptr, "Apply the tilak to uncle.mp3", kUncleStart, kWalkIn, kBeside, kLeave, 3.0f},
    {"Viday_papa", "Viday_papaWithBride", "chasma", "Apply the tilak to father.mp3", kUncleStart, kWalkIn, kBeside, kLeave, 5.0f},
    {"Viday_Mom", "Viday_MummyWithBride", nullptr, "Apply the tilak to mother.mp3", {-700.0f, -909.49f}, {0.0f, -909.49f}, {369.0f, -909.49f}, kLeave, 5.0f},
};

constexpr zv::Vec2 kWithBrideAt{752.76f, -1084.21f};
constexpr float kWithBrideScale = 0.9f;
constexpr zv::Vec2 kBrideStart{1277.72f, -1056.26f};  // S(), no shift: she walks in from the right
constexpr zv::Vec2 kBrideStands{777.72f, -1056.26f};
constexpr float kBrideScale = 0.81f;
constexpr float kBrideWalkSeconds = 2.0f;
constexpr float kBrideCrySeconds = 3.5f;

constexpr zv::Vec2 kHandAtLeft{91.69f, 212.28f};   // the relative has arrived
constexpr zv::Vec2 kHandAtBride{811.51f, 246.23f};  // every step beside the bride
constexpr float kHandBlinkSeconds = 0.2f;

constexpr float kShiftWide = 130.0f;
constexpr float kShiftSqueeze = 0.8f;  // the squeeze the wide layout's shift is drawn for
constexpr int kFigureZ = 1;
constexpr int kBrideZ = 3;
constexpr int kControlZ = 5;
constexpr int kBurstZ = 100;
constexpr float kMusicVolume = 0.2f;
constexpr int kTrack = 1;

constexpr float kStartVocalDelay = 1.0f;
constexpr float kFirstEntryDelay = 2.0f;
// Counted from init. Start_Vocal runs at 1 s and sends the first relative in 2 s later, at 3 s, so
// touch opens 2 s into that entrance.
constexpr float kFirstTouchDelay = 5.0f;
constexpr float kLockMargin = 0.5f;
constexpr float kDoneDelay = 1.0f;

constexpr const char* kMusic = "fera and vidai.mp3";
constexpr const char* kGirlCry = "girl cry.mp3";
constexpr const char* kBoyCry = "boy cry.mp3";
constexpr const char* kCompleteSound = "PhaseCompleted.mp3";
constexpr const char* kCompleteBurst = "PhaseCompleted.plist";
constexpr const char* kOpeningVoice = "Let's begin with most emotional ceremony.mp3";
constexpr const char* kHugVoice = "Tap on her for a hug.mp3";
constexpr const char* kComplimentVoice = "Good job you practiced this ritual well, let's move on to the next ritual.mp3";

// Keys of the one-shot callbacks, so that a new request replaces a pending one.
constexpr const char* kEnableTouchKey = "EnableTouch";
constexpr const char* kHintKey = "HintIndication";
constexpr const char* kEntryKey = "CharacterEntry";
constexpr const char* kRemoveKey = "removeAnimation";

// Guards the indexing of kRelatives and m_pairs: the empty entry 0 and the counter's values after
// the last relative are both refused.
bool isRelative(int i) { return i >= VidayView::kFirstRelative && i <= VidayView::kLastRelative; }

using screen::S;
using screen::winSize;


// A figure's queue has run out when track 1 is empty or nothing follows what plays there.
bool queueRanOut(zv::SkeletonAnimation* skeleton) {
    // A looping animation with nothing queued behind it counts as run out too. That is how
    // randomAnimation gets to follow a looped idle with its own variations.
    const zv::skeleton::TrackEntry* current = skeleton->getCurrent(kTrack);
    return !current || !current->getNext();
}

// The first name replaces whatever is on the track, including anything queued there, and the
// others line up behind it. {"Walk_Step_2_EB", "Walk_Step_3"} with "Idle_EB" plays the two steps
// once each and then idles until something replaces it. With an empty list nothing is replaced and
// the loop merely joins the queue.
void playThenLoop(zv::SkeletonAnimation* skeleton, std::initializer_list<const char*> once, const char* loop) {
    bool first = true;
    for (const char* name : once) {
        if (first) skeleton->setAnimation(kTrack, name, false);
        else skeleton->addAnimation(kTrack, name, false);
        first = false;
    }
    skeleton->addAnimation(kTrack, loop, true);
}

zv::SkeletonAnimation* createFigure(zv::Node* parent, const std::string& name, float scale, zv::Vec2 at) {
    return createSkeletonAnimation(parent, name + ".json", name + ".atlas", scale, at, kFigureZ);
}

// The wide layout moves the play 130 units left, into the room a squeezed layer gains on the left.
// An unsqueezed layer (a 4:3 screen) gains none, and the first hand (L(91.69, …)) would sit off the
// screen: the shift grows with the squeeze and is the full 130 from 0.8 on.
float wideShift() {
    // Worked through: a view scale of 1.0 gives no shift, 0.9 gives 0.1 / 0.2 = 0.5 and so 65
    // units, 0.8 gives 130. At 0.7 the ratio is 1.5, which the clamp brings back to 1, so the
    // shift stays at 130.
    if (!isIphone5) return 0.0f;
    const float squeezed = (1.0f - viewScaleXValue) / (1.0f - kShiftSqueeze);
    return kShiftWide * std::clamp(squeezed, 0.0f, 1.0f);
}

// A squeezed layer gets its background stretched so that it covers the whole width, whatever the
// host's stretch; an unsqueezed one shows the picture as drawn.
float backgroundStretch() {
    // Also keeps a zero scale out of the division below. At a view scale of 0.8 the picture needs
    // at least 1.25: a host stretch of 1.1 is raised to 1.25, one of 1.4 is kept.
    if (viewScaleXValue <= 0.0f || viewScaleXValue >= 1.0f) return 1.0f;
    return std::max(bgScaleXValue, 1.0f / viewScaleXValue);
}
}  // namespace

// The shift is taken off after S() has converted the point, so it is in layer units. It reads
// m_shift, which init must therefore set before the first call.
zv::Vec2 VidayView::L(float x, float y) const { return S(x, y) - zv::Vec2{m_shift, 0.0f}; }

// Null outside the range of relatives, so callers may pass m_relative even after the last turn, as
// long as they check the result.
zv::SkeletonAnimation* VidayView::walker(int i) const { return isRelative(i) ? m_pairs[i].walker : nullptr; }
zv::SkeletonAnimation* VidayView::withBride(int i) const { return isRelative(i) ? m_pairs[i].withBride : nullptr; }

bool VidayView::init() {
    const zv::Size win = winSize();
    m_shift = wideShift();
    if (!initActivity({.screenName = "Zorvelle : VidayView",
                       .background = "Viday_BG.png",
                       .levelButton = {70.0f - m_shift, win.height - 70.0f},
                       .skipButton = {rightEdgeX(80.0f), win.height - 90.0f}}))
        return false;
    if (isIphone5 && background()) background()->setScaleX(backgroundStretch());

    auto& audio = zv::AudioEngine::instance();
    if (isPlayBackgroundMusic) audio.setBackgroundMusicVolume(kMusicVolume);
    m_relative = kFirstRelative;
    m_phase = Phase::BeforeEntrance;
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(kMusic, true);

    addDoneButton({190.0f - m_shift, win.height - 70.0f}, kControlZ);
    m_level = createSprite(this, "Level.png", {70.0f - m_shift, win.height - 70.0f}, kControlZ);
    m_level->setPosition(kOutOfSight);
    m_next = zv::Sprite::create("Next.png");
    m_next->setPosition(kOutOfSight);
    addChild(m_next, kControlZ);
    m_previous = zv::Sprite::create("Previous.png");
    m_previous->setPosition(kOutOfSight);
    addChild(m_previous, kControlZ);

    m_hand = createSprite(this, "Indication Hand.png", {70.0f, win.height / 2}, kControlZ);
    m_hand->setVisible(false);
    // The tag marks whether the hand may still be used. showHandAt and onTouchesBegan both check
    // it, and LevelRedirect changes it for good.
    m_hand->setTag(kHandLive);
    // The blink changes opacity alone. Whether a tap counts depends on the visible flag, so the
    // hand can be tapped at the faded end of its 0.4 s cycle as well.
    m_hand->runAction(zv::RepeatForever::create(
        zv::Sequence::create(zv::FadeIn::create(kHandBlinkSeconds), zv::FadeOut::create(kHandBlinkSeconds))));

    const bool brotherMade = createPair(kFirstRelative);
    const zv::Vec2 brideAt = S(kBrideStart.x, kBrideStart.y);
    m_bride = createSkeletonAnimation(this, "Viday_Bride.json", "Viday_Bride.atlas", kBrideScale, brideAt, kBrideZ);
    if (!brotherMade || !m_bride) {
        LevelRedirect();
        return false;
    }
    m_bride->setAnimation(kTrack, "Idle_EB", true);

    schedule([this](float dt) { randomAnimation(dt); }, "randomAnimation");
    TouchMethod(kFirstTouchDelay);
    scheduleOnce([this](float) { Start_Vocal(); }, kStartVocalDelay, "Start_Vocal");

    // Parsed now so that each relative's turn finds its figure in the skeleton-data cache.
    for (int i = kFirstRelative + 1; i <= kLastRelative; ++i) {
        // The loop starts at the second relative because createPair has just made the first. It
        // covers the figures drawn with the bride, not the walkers; the animation created here is
        // dropped.
        const std::string name = kRelatives[i].withBride;
        (void)CachedSkeletonAnimation::create(name + ".json", name + ".atlas", 1.0f);
    }
    return true;
}

// Returns false if either figure is missing, and both callers answer that with LevelRedirect. On
// success the walker stands at its start and the joint figure is already idling at the bride's
// place, hidden until meetBride.
bool VidayView::createPair(int i) {
    const Relative& r = kRelatives[i];
    Pair& pair = m_pairs[i];
    // The brother's pair is made with the stage, with-bride figure first; later ones walker first.
    if (i == kFirstRelative) {
        pair.withBride = createFigure(this, r.withBride, kWithBrideScale, L(kWithBrideAt.x, kWithBrideAt.y));
        pair.walker = createFigure(this, r.walker, 1.0f, L(r.start.x, r.start.y));
    } else {
        pair.walker = createFigure(this, r.walker, 1.0f, L(r.start.x, r.start.y));
        pair.withBride = createFigure(this, r.withBride, kWithBrideScale, L(kWithBrideAt.x, kWithBrideAt.y));
    }
    if (!pair.walker || !pair.withBride) return false;
    // Mirrors the walker so that it faces the other way; its height is unchanged.
    pair.walker->setScaleX(-1.0f);
    if (r.hiddenSlot) HideSlot(pair.walker, r.hiddenSlot);
    pair.withBride->setAnimation(kTrack, "Idle_EB", true);
    pair.withBride->setVisible(false);
    return true;
}

void VidayView::Start_Vocal() {
    playOnce(localizedVoice(kOpeningVoice));
    m_bride->setAnimation(kTrack, "Walk", false);
    m_bride->addAnimation(kTrack, "Idle_EB", true);
    m_bride->runAction(zv::Sequence::create(zv::MoveTo::create(kBrideWalkSeconds, L(kBrideStands.x, kBrideStands.y)),
                                            SoundAction::create(kGirlCry, kBrideCrySeconds, 0)));
    // Set while the first relative is still off stage, because HintIndication reads it at the end
    // of his walk to decide where the hand goes.
    m_phase = Phase::Arrived;
    scheduleOnce([this](float) { CharacterEntry(); }, kFirstEntryDelay, kEntryKey);
}

// The move lasts exactly as long as the first walking animation, so the figure stops travelling
// when that step ends. Once the counter has passed the last relative there is no walker and
// nothing happens, which makes the entry timer left by the final takeLeave harmless.
void VidayView::CharacterEntry() {
    zv::SkeletonAnimation* figure = walker(m_relative);
    if (!figure) return;
    const Relative& r = kRelatives[m_relative];
    playThenLoop(figure, {"Walk_Step_2_EB", "Walk_Step_3"}, "Idle_EB");
    figure->runAction(zv::Sequence::create(
        zv::MoveTo::create(GetAnimationDuration(figure, "Walk_Step_2_EB"), L(r.walkIn.x, r.walkIn.y)),
        zv::CallFunc::create([this] { HintIndication(); })));
}

// Shows the hand for the step that m_phase says is due, so the phase must be set before this runs.
// In BeforeEntrance it does nothing.
void VidayView::HintIndication() {
    switch (m_phase) {
        case Phase::Arrived:
            stopSound(m_girlCryId);
            m_girlCryId = playOnce(kGirlCry);
            showHandAt(L(kHandAtLeft.x, kHandAtLeft.y));
            break;
        case Phase::TilakDue:
            showHandAt(L(kHandAtBride.x, kHandAtBride.y));
            if (isRelative(m_relative)) playVoice(kRelatives[m_relative].tilakVoice);
            break;
        case Phase::HugDue:
            showHandAt(L(kHandAtBride.x, kHandAtBride.y));
            playVoice(kHugVoice);
            break;
        case Phase::Hugging:
        case Phase::ReadyToLeave:
            showHandAt(L(kHandAtBride.x, kHandAtBride.y));
            break;
        default:
            break;
    }
}

void VidayView::showHandAt(zv::Vec2 at) {
    if (m_hand->getTag() != kHandLive) return;  // retired on the way back to the level book
    m_hand->setPosition(at);
    m_hand->setVisible(true);
}

// Cuts off the previous voice line first, so one prompt never talks over another and m_voiceId
// refers to the latest.
void VidayView::playVoice(const char* englishFile) {
    stopSound(m_voiceId);
    m_voiceId = playOnce(localizedVoice(englishFile));
}

void VidayView::scheduleHint(float seconds) {
    scheduleOnce([this](float) { HintIndication(); }, seconds, kHintKey);
}

// Runs after the counter has gone up. The first relative is left out because init made that pair,
// and a counter beyond the last has no pair to make.
void VidayView::createAnimation() {
    if (m_relative <= kFirstRelative || m_relative > kLastRelative) return;
    if (!createPair(m_relative)) LevelRedirect();
}

// Clears the pair before the current one, so it relies on takeLeave having raised the counter: at
// 3 it removes pair 2. After the last relative the counter is out of range, so her figures stay in
// the layer. Emptying the entry stops later code from using removed nodes.
void VidayView::removeAnimation() {
    if (m_relative <= kFirstRelative || m_relative > kLastRelative) return;
    Pair& previous = m_pairs[m_relative - 1];
    for (zv::SkeletonAnimation* figure : {previous.walker, previous.withBride})
        if (figure) figure->removeFromParent();
    previous = {};
}

// Runs every frame but adds animations only when a queue has run out. For the bride, Idle_EB has
// nothing behind it, so two drops are queued; while Idle_Drop plays there is a follower and
// nothing is added; once Idle_Drop_Eb is playing, two more follow. The joint figure gets no
// additions while hugging, so the hug's loop is left alone.
void VidayView::randomAnimation(float) {
    if (m_bride && queueRanOut(m_bride)) {
        m_bride->addAnimation(kTrack, "Idle_Drop", false);
        m_bride->addAnimation(kTrack, "Idle_Drop_Eb", false);
    }
    // After the mother the counter stands at 9 or 10: no one is beside the bride any more.
    zv::SkeletonAnimation* pair = withBride(m_relative);
    if (!pair || !queueRanOut(pair)) return;
    if (m_phase == Phase::TilakDue) {
        pair->addAnimation(kTrack, "Idle", false);
        pair->addAnimation(kTrack, "Idle_EB", false);
    } else if (m_phase == Phase::HugDue || m_phase == Phase::ReadyToLeave) {
        pair->addAnimation(kTrack, "Tilak_Idle", false);
        pair->addAnimation(kTrack, "Tilak_Idle_Eb", false);
    }
}

// Locks touch at once and starts the wait afresh: an earlier pending unlock is removed, or it
// could open touch in the middle of the new step.
void VidayView::TouchMethod(float seconds) {
    DisableTouch();
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchKey);
}

void VidayView::EnableTouch() { setTouchEnabled(true); }
void VidayView::DisableTouch() { setTouchEnabled(false); }

bool VidayView::onTouchesBegan(const zv::Touch& touch) {
    m_touchPoint = layerPoint(touch);
    if (doneHit(touch)) {
        finishLevel();
        return true;
    }
    if (!m_hand->isVisible() || m_hand->getTag() != kHandLive || !m_hand->getBoundingBox().contains(m_touchPoint))
        return true;
    // Hidden before the step runs, so a quick second tap finds no hand and cannot advance the
    // phase twice.
    m_hand->setVisible(false);
    // Taken as a copy because takeLeave raises m_relative while it is still working on this
    // relative's pair.
    const int i = m_relative;
    if (!isRelative(i)) return true;
    switch (m_phase) {
        case Phase::Arrived: bringToBride(i); break;
        case Phase::TilakDue: applyTilak(i); break;
        case Phase::HugDue: startHug(i); break;
        case Phase::Hugging: endHug(i); break;
        case Phase::ReadyToLeave: takeLeave(i); break;
        default: break;
    }
    return true;
}

void VidayView::onTouchesMoved(const zv::Touch& touch) { m_touchPoint = layerPoint(touch); }
void VidayView::onTouchesEnded(const zv::Touch& touch) { m_touchPoint = layerPoint(touch); }

// The phase moves on at the start of the walk, and touch stays locked until after it. With a 2 s
// walk, meetBride swaps the figures and shows the hand at 2 s, and touch opens at 2.5 s.
void VidayView::bringToBride(int i) {
    const Relative& r = kRelatives[i];
    Pair& pair = m_pairs[i];
    const float walk = GetAnimationDuration(pair.walker, "Walk_Step_2_EB");
    playThenLoop(pair.walker, {"Walk_Step_2_EB", "Walk_Step_3"}, "Idle_EB");
    pair.walker->runAction(zv::Sequence::create(zv::MoveTo::create(walk, L(r.beside.x, r.beside.y)),
                                                zv::CallFunc::create([this, i] { meetBride(i); })));
    m_phase = Phase::TilakDue;
    TouchMethod(walk + kLockMargin);
}

void VidayView::meetBride(int i) {
    // From here until the farewell the two are drawn as one figure.
    m_pairs[i].walker->setVisible(false);
    m_bride->setVisible(false);
    m_pairs[i].withBride->setVisible(true);
    HintIndication();
}

void VidayView::applyTilak(int i) {
    zv::SkeletonAnimation* pair = m_pairs[i].withBride;
    playThenLoop(pair, {"Tilak"}, "Tilak_Idle");
    m_phase = Phase::HugDue;
    const float lock = GetAnimationDuration(pair, "Tilak") + kLockMargin;
    TouchMethod(lock);
    scheduleHint(lock);
}

void VidayView::startHug(int i) {
    zv::SkeletonAnimation* pair = m_pairs[i].withBride;
    // The hug voice (long in Hindi) must not talk over the crying.
    stopSound(m_voiceId);
    // An earlier cry still sounding would lose its id here and could never be stopped.
    stopSound(m_girlCryId);
    // The last relative, the mother, cries with the girl's sound and the others with the boy's.
    // Both ids are kept so that endHug can stop the two cries separately.
    m_boyCryId = playOnce(i == kLastRelative ? kGirlCry : kBoyCry);
    m_girlCryId = playOnce(kGirlCry);
    playThenLoop(pair, {"Viday_Step1", "Viday_Step3"}, "Viday_Step3_2");
    m_phase = Phase::Hugging;
    const float step1 = GetAnimationDuration(pair, "Viday_Step1");
    TouchMethod(step1 + kLockMargin);
    // Later than the unlock above, but the hand is still hidden in between, so a tap cannot end
    // the hug before this hint.
    scheduleHint(step1 + GetAnimationDuration(pair, "Viday_Step2") + kLockMargin);
}

// Silences both cries before the parting animations. Touch returns 0.5 s after Viday_Step4, while
// the hand waits for Viday_Step5 as well: with 3 s and 1 s that is 3.5 s and 4.5 s.
void VidayView::endHug(int i) {
    zv::SkeletonAnimation* pair = m_pairs[i].withBride;
    stopSound(m_boyCryId);
    stopSound(m_girlCryId);
    playThenLoop(pair, {"Viday_Step4", "Viday_Step5"}, "Tilak_Idle");
    m_phase = Phase::ReadyToLeave;
    const float step4 = GetAnimationDuration(pair, "Viday_Step4");
    TouchMethod(step4 + kLockMargin);
    scheduleHint(step4 + GetAnimationDuration(pair, "Viday_Step5") + kLockMargin);
}

// Splits the joint figure again: the walker reappears where it stopped beside the bride and walks
// off from there. The phase goes back to Arrived for the next relative.
void VidayView::takeLeave(int i) {
    const Relative& r = kRelatives[i];
    Pair& pair = m_pairs[i];
    pair.withBride->setVisible(false);
    pair.walker->setVisible(true);
    m_bride->setVisible(true);
    pair.walker->setAnimation(kTrack, "Walk_Step_2", true);
    pair.walker->runAction(zv::MoveBy::create(r.leaveSeconds, r.leaveBy));
    m_phase = Phase::Arrived;
    const float leave = GetAnimationDuration(pair.walker, "Walk_Step_2") + kLockMargin;
    if (m_relative <= kLastRelative) {
        ++m_relative;
        createAnimation();
        // The next relative enters while this one is still leaving. If Walk_Step_2 lasts 1.5 s,
        // leave is 2 s: the entry comes at 0.5 s, touch opens at 2 s and the old pair is removed
        // at 2.5 s, always 2 s after the entry.
        scheduleOnce([this](float) { CharacterEntry(); }, leave * 0.5f - 0.5f, kEntryKey);
        scheduleOnce([this](float) { removeAnimation(); }, leave * 0.5f + 1.5f, kRemoveKey);
    }
    if (m_relative == kAfterLast) completeLevel();
    TouchMethod(leave);
}

// Moves the counter past kAfterLast first, so no pair is looked up from here on. Done waits for
// the compliment but at least 1 s: a 4.2 s voice gives 4.2 s, a length of zero gives 1 s.
void VidayView::completeLevel() {
    m_relative = kLevelComplete;
    const std::string compliment = localizedVoice(kComplimentVoice);
    playOnce(compliment);
    ++TotalViewPlay;
    const zv::Size win = winSize();
    AddParticle(this, kCompleteBurst, {win.width / 2, win.height / 2}, false, true, kBurstZ);
    playOnce(kCompleteSound);
    // Done grows in once the compliment has been heard out: the popup it opens pauses the effects.
    showDone(std::max(kDoneDelay, soundSeconds(compliment)));
}

// Acts once, however many skeletons fail. Retiring the hand by its tag matters because a hint may
// still be pending, and showHandAt would otherwise bring the hand back.
void VidayView::LevelRedirect() {
    if (m_redirected) return;
    m_redirected = true;
    if (m_hand) {
        m_hand->stopAllActions();
        m_hand->setTag(kHandRetired);
        m_hand->setVisible(false);
        m_hand->setPosition(kOutOfSight);
        m_hand->setOpacity(0);
    }
    zv::log("VidayView: a skeleton could not be loaded, back to the level book");
    // With a parent the layer is already in a scene and can leave at once; without one init is
    // still running.
    if (getParent()) {
        gotoLevelScreen();
        return;
    }
    // Failing in init, the scene is not shown yet: whoever is building it replaces the running
    // scene with it once init returns, which would cancel a replacement asked for now. The level
    // book is asked for once that has happened, on the director's own timers (this layer is gone).
    static int redirectTimer;
    // The static's address serves only as the timer's key, and the callback captures nothing, so
    // neither depends on this layer still existing.
    zv::Director::getInstance()->getScheduler().scheduleOnce([](float) { gotoLevelScreen(); }, &redirectTimer, 0.0f,
                                                             false, "VidayView::LevelRedirect");
}
