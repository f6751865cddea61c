// The contest scene: its stage, and the preparation of the bowl (ring, kanku, stirring). The side
// choice, the contest and the result are in RingFinding2Contest.cpp.
#include "rituals/ring_finding/RingFinding2.hpp"

#include <algorithm>
#include <string>

#include "common/CommonBotton.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "core/Globals.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "rituals/ring_finding/RingFindingSupport.hpp"

using namespace zv;
using namespace ring_finding;

namespace {
// ---- places (design units) ----
constexpr Vec2 kKankuBowlAt{938, 484};
constexpr Vec2 kRingBoxAt{892, 650};
constexpr Vec2 kRingAt{905, 638};
constexpr Vec2 kBrideHandAt{50, -25};
constexpr Vec2 kGroomHandAt{894, -3};
constexpr float kRingReach = 30;        // a touch this close to the ring picks it up
constexpr float kRingAboveFinger = 70;  // the dragged ring rides above the finger
// With the next offset this keeps the kanku at {-30, -40} from the spoon during the drag, so the
// two sprites move as one.
constexpr Vec2 kSpoonFromFinger{-100, -80};
constexpr Vec2 kKankuFromFinger{-130, -120};
Vec2 spoonHome() { return S(960.26f, 516.78f); }
Vec2 bowlArea0() { return S(261.86f, 212.4f); }
// Used as a generous drop area: a dragged sprite counts as dropped when its box first overlaps
// this rectangle, and the drop then moves it to a fixed point.
Rect bowlArea() { return {bowlArea0(), {530, 540}}; }

// ---- tool states (opacities) ----
constexpr uint8_t kReady = 255;
// The ring, the spoon and the milk surface keep their state in their own opacity, and 255, 254 and
// 253 look nearly alike on screen. A fade on one of them therefore also changes its state.
constexpr uint8_t kHeld = 254;
constexpr uint8_t kDone = 253;
constexpr uint8_t kNotYet = 150;

// ---- timings (seconds) ----
constexpr float kKeyBackDelay = 3.0f;
constexpr float kFailedDropLock = 0.6f;
constexpr float kStirHandAgain = 3.0f;
constexpr float kChoiceAfterStirring = 2.0f;

// ---- stirring: the picture of the milk and the sounds at the counts of moves ----
constexpr int kStirFrameEvery = 20;  // a new picture every 20 moves
constexpr int kStirSoundAt[] = {20, 80};

// ---- sounds ----
constexpr const char* kPanelTap = "main panel tap.mp3";
constexpr const char* kRingDrop = "ring drop.mp3";
constexpr const char* kStirSound = "water stir with hand 1.mp3";
constexpr const char* kStirVoice = "Stir it properly.mp3";

// Picture 0 is the milk before the kanku, picture 1 follows the drop of the kanku, and the later
// ones come from stirring.
std::string kankuFrame(int k) { return "RF_kankuFram_" + std::to_string(k) + ".png"; }

ActionInterval* forever(ActionInterval* action) { return Repeat::create(action, kRepeatForever); }
}  // namespace

// ---- building ----

bool RingFinding2::init() {
    const zv::Size win = winSize();
    if (!initActivity({.screenName = "Zorvelle : RingFinding2",
                       .background = "RF2_bg.png",
                       .levelButton = {leftEdgeX(60), win.height - 70},
                       .skipButton = {rightEdgeX(80), win.height - 70},
                       .keyBackDelay = kKeyBackDelay,
                       .hintZ = 1000,
                       .particlesZ = 10000}))
        return false;
    // A lost contest leaves the overlay dead only while its result panel is up.
    frame_open = false;
    addDoneButton({leftEdgeX(190), win.height - 70});
    // The bowl comes before the indicators because the pointing hand takes its place from the
    // ring.
    buildBowl();
    buildIndicators();
    // Eight points for each hand. All the bride's points lie left of all the groom's: hers reach x
    // 503.02 at most, his begin at 515.99, matching the sides on which the two hands are placed.
    m_brideTargets = {S(217.49f, 213.28f), S(360.25f, 330.06f), S(376.22f, 98.47f), S(503.02f, 119.44f),
                      S(483.05f, 294.15f), S(369.24f, 218.27f), S(252.43f, 312.12f), S(369.24f, 78.5f)};
    m_groomTargets = {S(761.59f, 167.36f), S(565.91f, 330.04f), S(515.99f, 207.29f), S(609.84f, 217.27f),
                      S(596.86f, 115.44f), S(596.86f, 330.07f), S(742.62f, 223.26f), S(626.81f, 83.49f)};
    buildProgress();
    return true;
}

// The milk surface starts at ready, yet it can't be stirred until m_stirringAllowed is set as
// well. The spoon starts at not yet and is released by the ring.
void RingFinding2::buildBowl() {
    const zv::Size win = winSize();
    const Vec2 bowlAt{win.width / 2, win.height / 2 + 50};
    m_milkBowl = createSprite(this, "RF_main_bowl.png", bowlAt);
    m_milkSurface = createSprite(this, kankuFrame(0), bowlAt);
    m_milkSurface->setOpacity(kReady);
    m_kankuBowl = createSprite(this, "RF_kanku_bowl.png", kKankuBowlAt);
    m_ringBox = createSprite(this, "RF_Ring_BOX.png", kRingBoxAt);
    m_ring = createSprite(this, "RF_Ring_Boy.png", kRingAt);
    m_ring->setOpacity(kReady);
    m_spoon = createSprite(this, "RF_Spoon.png", spoonHome());
    m_spoon->setOpacity(kNotYet);
    m_kankuSpoon = createSprite(this, "RF_Spoon_Kanku.png", kKankuBowlAt);
    m_brideHand = createSprite(this, "RF_girlhand_0.png", kBrideHandAt);
    m_brideHand->setOpacity(kReady);
    m_groomHand = createSprite(this, "RF_boyhand_0.png", kGroomHandAt);
    m_groomHand->setOpacity(kReady);
}

void RingFinding2::buildIndicators() {
    // The anchor is the top left corner of the picture, so positions given to this hand are where
    // that corner lies.
    m_pointerHand = createSprite(this, "HandCommon.png", m_ring->getPosition() - Vec2{50, 0}, 50);
    m_pointerHand->setAnchorPoint({0, 1});
    m_pointerHand->setOpacity(0);
    // The blinking starts here and never ends. The rest of the code only shows, hides or moves the
    // indicators, so none of them needs its action restarted.
    m_pointerHand->runAction(forever(Sequence::create(FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 0),
                                                      FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 0))));

    m_roundMarker = createSprite(this, "Common_Indication_Round.png", S(354.26f, 552.72f), 50);
    m_roundMarker->setOpacity(0);
    m_roundMarker->setVisible(false);
    m_roundMarker->setColor({255, 0, 0});
    m_roundMarker->runAction(forever(Sequence::create(FadeTo::create(0.2f, 255), ScaleTo::create(0.2f, 0.9f),
                                                      ScaleTo::create(0.2f, 1.1f), FadeTo::create(0.2f, 0),
                                                      DelayTime::create(0.5f))));

    m_stirHand = createSprite(this, "HandCommon.png", S(354.26f, 552.72f), 50);
    m_stirHand->setOpacity(0);
    m_stirHand->setVisible(false);
    // One round takes 0.2 + 4 × 0.5 + 0.2 + 2.0 = 4.4 s, with the hand faded out for the last 2 s.
    // Later rounds begin at the final point of the one before, as nothing moves the hand back.
    m_stirHand->runAction(forever(Sequence::create(
        FadeTo::create(0.2f, 255), MoveTo::create(0.5f, S(347.27f, 436.91f)), MoveTo::create(0.5f, S(642.79f, 502.8f)),
        MoveTo::create(0.5f, S(533.97f, 291.15f)), MoveTo::create(0.5f, S(522.98f, 600.64f)), FadeTo::create(0.2f, 0),
        DelayTime::create(2.0f))));

    m_searchHint = createSprite(this, "HandCommon.png", S(354.26f, 552.72f), 50);
    m_searchHint->setOpacity(0);
    m_searchHint->setVisible(false);
    m_searchHint->runAction(
        forever(Sequence::create(DelayTime::create(1.0f), FadeTo::create(0.2f, 255), FadeTo::create(0.2f, 0))));
}

void RingFinding2::buildProgress() {
    const zv::Size win = winSize();
    m_progressFrame = createSprite(this, "IntroductionChat_ProgressBack.png", {win.width / 2, win.height - 80}, 10);
    m_progressFrame->setVisible(false);
    m_progressBar = ProgressTimer::create(Sprite::create("IntroductionChat_Progress.png"));
    // A bar with its midpoint at the left edge and change in x only, so it grows from left to
    // right at full height.
    m_progressBar->setType(ProgressType::Bar);
    m_progressBar->setMidpoint({0, 0.5f});
    m_progressBar->setBarChangeRate({1, 0});
    m_progressBar->setPercentage(0);
    const zv::Size frame = m_progressFrame->getContentSize();
    m_progressBar->setPosition(frame.width / 2, frame.height / 2);
    // As a child of the frame the bar is shown and hidden with it, and its position is measured
    // from the frame's corner.
    m_progressFrame->addChild(m_progressBar);
}

std::vector<Node*> RingFinding2::photoControls() const { return {overlay(), doneButton(), m_progressFrame}; }

// ---- touches ----

void RingFinding2::Touch_Enable() { setTouchEnabled(true); }
// The pending switch-on goes first, since it would otherwise undo this after a failed drop.
void RingFinding2::Touch_Disable() {
    unschedule("Touch_Enable");
    setTouchEnabled(false);
}
void RingFinding2::lockTouches(float seconds) {
    setTouchEnabled(false);
    scheduleOnce([this](float) { Touch_Enable(); }, seconds, "Touch_Enable");
}

// Lets one move count per drawn frame, so the progress of stirring doesn't depend on how many move
// events a device sends: three events within one frame add 1, not 3.
bool RingFinding2::firstMoveThisFrame() {
    const uint64_t frame = Director::getInstance()->getTotalFrames();
    if (frame == m_lastCountedFrame) return false;
    m_lastCountedFrame = frame;
    return true;
}

// The tests run from the most to the least urgent state, and each of the early ones consumes the
// touch, so an open panel keeps touches from the tools beneath it.
bool RingFinding2::onTouchesBegan(const Touch& touch) {
    m_touch = layerPoint(touch);
    if (background() && background()->getNumberOfRunningActions() > 0) return true;  // leaving
    if (m_phase == Phase::Won && !m_doneTapped && doneHit(touch)) {
        // Set before finishLevel(), so a second tap on the button can't finish the level twice.
        m_doneTapped = true;
        finishLevel(0.4f, 0.4f, true);
        return true;
    }
    if (m_resultOpen) {
        resultTouch(m_touch);
        return true;
    }
    if (m_popupOpen) {
        chooseSide(m_touch);
        return true;
    }
    if (m_phase == Phase::Preparing) {
        // The chain stops at the first tool that accepts the touch, so one touch can't pick up two
        // things where their boxes overlap.
        if (!pickUpRing(m_touch) && !pickUpSpoon(m_touch)) startStirring(m_touch);
    } else if (m_phase == Phase::Searching) {
        pickUpHand(m_touch);
    }
    return true;
}

// The held states are tested before the phase, so a drag goes on until its own tool is released or
// dropped.
void RingFinding2::onTouchesMoved(const Touch& touch) {
    m_touch = layerPoint(touch);
    if (m_ring->getOpacity() == kHeld) dragRing(m_touch);
    else if (m_spoon->getOpacity() == kHeld) dragSpoon(m_touch);
    else if (m_milkSurface->getOpacity() == kHeld) {
        // The frame test sits inside this branch, so moves that drag the ring or the spoon don't
        // use up a frame's count.
        if (firstMoveThisFrame()) stir();
    } else if (m_phase == Phase::Searching) {
        search(m_touch);
    }
}

// A ring or spoon still held at the lift has missed the bowl and goes home. After a drop the
// opacity is no longer 254, so the same lift does nothing.
void RingFinding2::onTouchesEnded(const Touch& touch) {
    m_touch = layerPoint(touch);
    if (m_ring->getOpacity() == kHeld) {
        returnRing();
    } else if (m_spoon->getOpacity() == kHeld) {
        returnSpoon();
    } else if (m_milkSurface->getOpacity() == kHeld && m_stirringAllowed) {
        // Stirring resumes where it stopped; the hand shows how again if the child waits.
        m_milkSurface->setOpacity(kReady);
        scheduleOnce([this](float) { IdleMixHandIndication(); }, kStirHandAgain, "IdleMixHandIndication");
    }
}

// ---- the ring ----

bool RingFinding2::pickUpRing(Vec2 at) {
    // The opacity test refuses a ring that has already been dropped; the reach of 30 makes a small
    // ring easier to catch.
    if (m_ring->getOpacity() != kReady || !boxNearPoint(m_ring->getBoundingBox(), at, kRingReach)) return false;
    playOnce(kPanelTap);
    m_ring->setOpacity(kHeld);
    m_ring->setLocalZOrder(50);
    m_ring->setPosition(at + Vec2{0, kRingAboveFinger});
    m_pointerHand->setVisible(false);
    m_roundMarker->setPosition(S(551.94f, 574.69f));
    m_roundMarker->setVisible(true);
    return true;
}

// The test uses the ring's box, which rides 70 above the finger, so the ring may reach the bowl
// while the finger is still below it.
void RingFinding2::dragRing(Vec2 at) {
    m_ring->setPosition(at + Vec2{0, kRingAboveFinger});
    if (m_ring->getBoundingBox().intersects(bowlArea())) ringInBowl();
}

void RingFinding2::ringInBowl() {
    playOnce(kRingDrop);
    m_roundMarker->setVisible(false);
    m_ring->setPosition(S(553.93f, 541.74f));
    // Set at once, before the fade, so the next move of the same finger no longer drags the ring.
    // The fade runs from 253 down to 0 and so never passes through held or ready again.
    m_ring->setOpacity(kDone);
    m_spoon->setOpacity(kReady);
    m_ring->runAction(Sequence::create(Spawn::create(FadeTo::create(0.4f, 0), ScaleTo::create(0.4f, 0.4f)),
                                       CallFunc::create([this] { m_ring->setLocalZOrder(0); })));
    particles()->ResetParticle(false, m_ring->getPosition(), 0.1f);
    // The hand now points at the spoon and keeps this place, so returnSpoon() only has to make it
    // visible again.
    m_pointerHand->setPosition(S(956.27f, 488.83f));
    m_pointerHand->setVisible(true);
}

// The lock of 0.6 s begins before the ring is made ready, so it can't be caught again while
// touches are off.
void RingFinding2::returnRing() {
    lockTouches(kFailedDropLock);
    m_ring->setOpacity(kReady);
    m_ring->setLocalZOrder(1);
    m_ring->setPosition(kRingAt);
    m_roundMarker->setVisible(false);
    m_pointerHand->setVisible(true);
    m_pointerHand->setLocalZOrder(50);
}

// ---- the spoon of kanku ----

bool RingFinding2::pickUpSpoon(Vec2 at) {
    // Ready only after ringInBowl(), which is what fixes the order of ring and kanku.
    if (m_spoon->getOpacity() != kReady || !m_spoon->getBoundingBox().contains(at)) return false;
    playOnce(kPanelTap);
    m_spoon->setOpacity(kHeld);
    m_spoon->setLocalZOrder(50);
    m_kankuSpoon->setLocalZOrder(51);
    m_spoon->setPosition(at + kSpoonFromFinger);
    m_kankuSpoon->setPosition(at + kKankuFromFinger);
    m_roundMarker->setPosition(S(511, 438.91f));
    m_roundMarker->setVisible(true);
    m_pointerHand->setVisible(false);
    return true;
}

// The kanku's box decides the drop, not the spoon's, so touching the bowl with the spoon alone
// isn't enough.
void RingFinding2::dragSpoon(Vec2 at) {
    m_spoon->setPosition(at + kSpoonFromFinger);
    m_kankuSpoon->setPosition(at + kKankuFromFinger);
    if (m_kankuSpoon->getBoundingBox().intersects(bowlArea())) kankuInBowl();
}

void RingFinding2::kankuInBowl() {
    m_pointerHand->setVisible(false);
    m_roundMarker->setVisible(false);
    const Vec2 inBowl = S(507.01f, 428.93f);
    m_kankuSpoon->setPosition(inBowl);
    m_kankuBowl->setOpacity(kNotYet);
    // Leaving the held state here, before the sequence starts, keeps further moves from pulling
    // the spoon out of its animation. It isn't made ready again, so the kanku goes in once.
    m_spoon->setOpacity(kNotYet);
    // Stirring opens after 0.2 s, together with the first kanku picture. The spoon is home at 0.2
    // + 0.4 + 0.5 = 1.1 s, and the stirring hand and voice follow then.
    m_spoon->runAction(Sequence::create(
        RotateTo::create(0.2f, -10.0f), CallFunc::create([this, inBowl] {
            m_kankuSpoon->runAction(Spawn::create(FadeTo::create(0.4f, 0), ScaleTo::create(0.4f, 0.4f)));
            particles()->ResetParticle(false, inBowl, 0.1f);
            m_milkSurface->setTexture(kankuFrame(1));
            m_stirringAllowed = true;
        }),
        DelayTime::create(0.4f), MoveTo::create(0.5f, spoonHome()), CallFunc::create([this] {
            // The used spoon lies back among the things on the carpet, under the side choice.
            m_spoon->setLocalZOrder(0);
            m_kankuSpoon->setLocalZOrder(0);
            IdleMixHandIndication();
            stopSound(m_voiceId);
            m_voiceId = playOnce(localizedVoice(kStirVoice));
        })));
}

// The spoon and the kanku are separate sprites and go back to separate places, with the kanku one
// level above the spoon.
void RingFinding2::returnSpoon() {
    lockTouches(kFailedDropLock);
    m_spoon->setOpacity(kReady);
    m_spoon->setLocalZOrder(1);
    m_spoon->setPosition(spoonHome());
    m_kankuSpoon->setLocalZOrder(2);
    m_kankuSpoon->setPosition(kKankuBowlAt);
    m_roundMarker->setVisible(false);
    m_pointerHand->setVisible(true);
    m_pointerHand->setLocalZOrder(50);
}

// ---- stirring ----

void RingFinding2::IdleMixHandIndication() { m_stirHand->setVisible(true); }

// Needs the kanku in the bowl, the surface not already held, and a touch inside the surface's box.
// The count of moves is left alone, so an interrupted stir goes on from where it was.
bool RingFinding2::startStirring(Vec2 at) {
    if (!m_stirringAllowed || m_milkSurface->getOpacity() != kReady || !m_milkSurface->getBoundingBox().contains(at))
        return false;
    playOnce(kPanelTap);
    m_milkSurface->setOpacity(kHeld);
    unschedule("IdleMixHandIndication");  // the hand is not needed while the child stirs
    return true;
}

// Every counted move stirs a little, however small; the milk reddens every 20 moves.
void RingFinding2::stir() {
    const int move = ++m_moves;
    if (move == 20) m_stirHand->setVisible(false);
    for (int at : kStirSoundAt) {
        // Equality makes each sound start once per count. It takes over m_voiceId, so the first
        // one cuts the spoken instruction if that is still playing.
        if (move == at) {
            stopSound(m_voiceId);
            m_voiceId = playOnce(kStirSound);
        }
    }
    // Tested before the picture change, because stirringDone() sets the last picture itself and
    // closes the stirring.
    if (move >= kStirMoves) {
        stirringDone();
        return;
    }
    // Whole multiples only: move 40 gives 40 / 20 = picture 2. Move 20 gives picture 1, which the
    // kanku has already set.
    if (move % kStirFrameEvery == 0) m_milkSurface->setTexture(kankuFrame(move / kStirFrameEvery));
}

// May run in the middle of a drag. The surface leaves the held state, so neither the remaining
// moves nor the lift of that finger stir again or schedule the hand.
void RingFinding2::stirringDone() {
    stopSound(m_voiceId);
    m_milkSurface->setTexture(kankuFrame(kStirMoves / kStirFrameEvery));
    m_stirringAllowed = false;
    unschedule("IdleMixHandIndication");
    m_stirHand->setVisible(false);
    m_milkSurface->setOpacity(kDone);
    particles()->ResetParticle(false, S(529.97f, 445.9f), 0.1f);
    m_milkSurface->runAction(forever(Sequence::create(RotateTo::create(3.0f, -720.0f), RotateTo::create(3.0f, 720.0f))));
    m_moves = 0;
    // During these 2 s the ring, the spoon and the milk are all out of the ready state, so touches
    // find nothing to pick up before the choice opens.
    scheduleOnce([this](float) { OpenPopup(); }, kChoiceAfterStirring, "OpenPopup");
}
