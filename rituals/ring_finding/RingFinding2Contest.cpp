// The contest of the ring-finding scene: the side choice, the computer's moves, the player's search,
// the ring found, Done on a win and the result panel on a loss.
#include <algorithm>
#include <string>

#include "bridge/demoClass.hpp"
#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "common/ScreenFit.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/Sprite.hpp"
#include "rituals/ring_finding/RingFinding2.hpp"
#include "rituals/ring_finding/RingFindingSupport.hpp"

using namespace zv;
using namespace ring_finding;

namespace {
// ---- states (opacities) ----
constexpr uint8_t kFree = 255;
// Only single steps out of 255 separate the hand states, too little to see. Other code compares
// these exact values, so fading a hand would change its state.
constexpr uint8_t kSearching = 254;
constexpr uint8_t kOver = 253;
constexpr uint8_t kButtonReady = 255;
// A tapped button drops to this value and no longer passes the ready test, so a second tap on it
// does nothing.
constexpr uint8_t kButtonUsed = 250;

// ---- the search ----
struct Limits {
    float minX, maxX, minY, maxY;
};
// The two ranges overlap between x 450 and 530, so the hands can meet in the middle while each
// keeps to its own half otherwise.
constexpr Limits kBrideLimits{200, 530, 90, 330};
constexpr Limits kGroomLimits{450, 780, 90, 330};
constexpr float kHandFrame = 0.3f;
constexpr int kSearchFrames = 3;
// Picture 0 is the empty hand and pictures 1 to 3 are the search; this one shows the ring.
constexpr int kRingInHandFrame = 5;
constexpr int kFinderZ = 100;
// The palm lies this far above the centre of a hand picture; the search hint's fingertip goes there,
// with the glove coming from above so it stays on screen.
constexpr float kPalmAbove = 80;
// Anchor as a fraction of the picture: 8 units in from the left and 8 down from the top of a 120
// by 140 picture, about (0.067, 0.943).
constexpr Vec2 kGloveFingertip{8.0f / 120.0f, 1.0f - 8.0f / 140.0f};
constexpr float kGloveFromAbove = -90;

// ---- timings (seconds) ----
constexpr float kFirstComputerMove = 1.0f;
constexpr float kComputerAnimationDelay = 1.0f;
// Used when the player's own search ends with the other hand holding the ring. When the computer's
// move count decides, the panel is scheduled with no delay.
constexpr float kResultAfterLoss = 1.0f;
constexpr float kDoneAfterWin = 1.0f;
constexpr float kLeaveLock = 2.0f;
constexpr float kLevelBookFade = 0.1f;
constexpr float kReplayFade = 0.5f;
// Above kFinderZ, so the result panel covers the hand that was raised with the ring.
constexpr int kResultZ = 1000;

// ---- sounds and pictures ----
constexpr const char* kTap = "common tap.mp3";
constexpr const char* kComputerMoveSound = "ring find in water option.mp3";
constexpr const char* kFail = "level fail.mp3";
constexpr const char* kDimmer = "Complete_PopupBg.png";
constexpr const char* kPanel = "RFS_Panel.png";
constexpr const char* kBridePicture = "RFS_Girl.png";
constexpr const char* kGroomPicture = "RFS_BOy.png";

Vec2 sparkleAt() { return S(529.97f, 445.9f); }
const Limits& limitsOf(int side) { return side == RingFinding2::kBride ? kBrideLimits : kGroomLimits; }
// Side kBride with k = 2 gives "RF_girlhand_2.png". Every other value, kNoSide included, gives the
// boy's picture.
std::string handFrame(int side, int k) {
    return std::string(side == RingFinding2::kBride ? "RF_girlhand_" : "RF_boyhand_") + std::to_string(k) + ".png";
}
// kNoSide also yields kBride here, so callers check or set the side first.
int otherSide(int side) { return side == RingFinding2::kBride ? RingFinding2::kGroom : RingFinding2::kBride; }
}  // namespace

// Follows m_side, so it is null before the choice. After computerFindsRing() has changed m_side it
// returns the finder's hand, not the one the player moved.
Sprite* RingFinding2::playerHand() const {
    if (m_side == kBride) return m_brideHand;
    if (m_side == kGroom) return m_groomHand;
    return nullptr;
}

Sprite* RingFinding2::computerHand() const {
    if (m_side == kBride) return m_groomHand;
    if (m_side == kGroom) return m_brideHand;
    return nullptr;
}

// The index wraps round the eight entries, so 8 reads entry 0 and 9 reads entry 1. A side other
// than kBride reads the groom's table.
Vec2 RingFinding2::computerTarget(int side, int index) const {
    const auto& table = side == kBride ? m_brideTargets : m_groomTargets;
    return table[static_cast<size_t>(index) % table.size()];
}

// ---- the side choice ----

void RingFinding2::OpenPopup() {
    const zv::Size win = winSize();
    const Vec2 centre{win.width / 2, win.height / 2};
    m_popupOpen = true;
    m_phase = Phase::Choosing;
    // The order is fixed by the accessors: bridePicture() reads slot 2 and groomPicture() slot 3.
    // The pointer below is placed from groomPicture(), so the array must be filled first.
    m_choice = {createSprite(this, kDimmer, centre, 0), createSprite(this, kPanel, centre, 0),
                createSprite(this, kBridePicture, centre - Vec2{100, 0}, 0),
                createSprite(this, kGroomPicture, centre + Vec2{100, 0}, 0)};
    stretchForWideScreen(m_choice[0]);
    m_pointerHand->setPosition(groomPicture()->getPosition() - Vec2{50, 0});
    m_pointerHand->setVisible(true);
}

// Returns false and leaves the choice open when the touch hits neither picture. It reads both
// pictures without a null test, so it may run only while the choice is shown.
bool RingFinding2::chooseSide(Vec2 at) {
    int side = kNoSide;
    if (bridePicture()->getBoundingBox().contains(at)) side = kBride;
    else if (groomPicture()->getBoundingBox().contains(at)) side = kGroom;
    if (side == kNoSide) return false;

    m_pointerHand->setVisible(false);
    // Must come before the lines below: computerHand() and playerHand() are null while the side is
    // kNoSide, and cpuAction() returns at once unless the phase is Searching.
    m_side = side;
    m_popupOpen = false;
    m_phase = Phase::Searching;
    playOnce(kTap);
    // Iterating by reference clears the slots themselves, so the accessors return null instead of
    // removed sprites.
    for (Sprite*& node : m_choice) {
        node->removeFromParent();
        node = nullptr;
    }
    scheduleOnce([this](float) { cpuAction(); }, kFirstComputerMove, "cpuAction");
    m_progressFrame->setVisible(true);
    // The finger pictures start together with the first move, as both delays are one second.
    computerHand()->runAction(Sequence::create(DelayTime::create(kComputerAnimationDelay),
                                               Repeat::create(searchFrames(otherSide(side)), kRepeatForever)));

    Sprite* hand = playerHand();
    // With the anchor on the fingertip, the rotation turns the glove about that point and the
    // position puts the fingertip on the palm.
    m_searchHint->setAnchorPoint(kGloveFingertip);
    m_searchHint->setRotation(kGloveFromAbove);
    m_searchHint->setPosition(hand->getPosition() + Vec2{0, kPalmAbove});
    m_searchHint->setVisible(true);
    return true;
}

// One pass lasts 3 x 0.3 = 0.9 s. The caller decides about repeating: the computer's hand loops
// it, while search() starts a new pass for the player's hand.
ActionInterval* RingFinding2::searchFrames(int side) const {
    Animation* frames = Animation::create(kHandFrame);
    for (int k = 1; k <= kSearchFrames; ++k) frames->addSpriteFrameWithFile(handFrame(side, k));
    return frames->createAnimate();
}

// ---- the computer ----

// The computer's hand jumps to one of its eight places every 0.8 s; the 70th move finds the ring.
void RingFinding2::cpuAction() {
    // Also catches the scheduled first move, or the end of a running one, should it arrive after
    // the contest was decided.
    if (m_phase != Phase::Searching || (m_side != kBride && m_side != kGroom)) return;
    // Moves 1 to 69 travel and the 70th call ends the contest. With the first call after 1 s and
    // 0.8 s per move, that is about 1 + 69 x 0.8 = 56.2 s after the choice.
    if (++m_computerMoves == kComputerMovesToWin) {
        computerFindsRing();
        return;
    }
    // The mask keeps the low three bits, 0 to 7, one for each target. The same place can come up
    // twice running, and the hand then rests there for a move.
    const int index = static_cast<int>(Random::next32() & 7u);
    computerHand()->runAction(Sequence::create(MoveTo::create(kComputerMoveTime, computerTarget(otherSide(m_side), index)),
                                               CallFunc::create([this] {
                                                   // Each finished move starts the next, so the chain
                                                   // needs no repeating timer. The sound follows the
                                                   // call, so the first move is silent and the deciding
                                                   // one adds no sound.
                                                   cpuAction();
                                                   if (m_phase != Phase::Searching) return;  // that move decided it
                                                   // Ends the previous move's sound before the next
                                                   // starts, so they don't pile up.
                                                   stopSound(m_voiceId);
                                                   m_voiceId = playOnce(kComputerMoveSound);
                                               })));
}

// The hand has to be looked up before m_side is overwritten, because computerHand() would then
// return the player's hand. From here on m_side names the winner, and m_computerWon tells
// OpenResult() which form of the panel to build.
void RingFinding2::computerFindsRing() {
    const int computerSide = otherSide(m_side);
    endContest(computerHand());
    isBoyWin = computerSide == kGroom;
    isGirlWin = computerSide == kBride;
    m_computerWon = true;
    m_side = computerSide;
    m_phase = Phase::Lost;
    particles()->ResetParticle(false, sparkleAt(), 0.1f);
    scheduleOnce([this](float) { OpenResult(); }, 0.0f, "OpenResult");
}

// ---- the player's search ----

void RingFinding2::pickUpHand(Vec2 at) {
    // The sound plays even when the touch misses the hand or the hand can't be picked up.
    playOnce(kTap);
    Sprite* hand = playerHand();
    // The visible part of a hand is its top; a touch close beside it counts too.
    if (hand && hand->getOpacity() == kFree && boxNearPoint(hand->getBoundingBox(), at, kHandReach))
        hand->setOpacity(kSearching);
}

// Every counted move searches a little, however small; the hand stays on its side of the bowl.
void RingFinding2::search(Vec2 at) {
    Sprite* hand = playerHand();
    if (!hand || hand->getOpacity() != kSearching) return;
    const Limits& limits = limitsOf(m_side);
    // The hand follows each touch event, counted or not. For the bride a touch at (100, 400) puts
    // it at (200, 330).
    hand->setPosition(std::clamp(at.x, limits.minX, limits.maxX), std::clamp(at.y, limits.minY, limits.maxY));
    if (!firstMoveThisFrame()) return;
    ++m_moves;
    // Whole-number division makes the bar move in full percents: 9 moves give 0, 10 give 1, 475
    // give 50 and 950 give 100.
    m_progressBar->setPercentage(static_cast<float>(m_moves * 100 / kSearchMovesToFind));
    // A new pass waits until the last has ended; starting one on each move would stack animations
    // on the hand.
    if (hand->getNumberOfRunningActions() == 0) hand->runAction(searchFrames(m_side));
    if (m_moves == kSearchHintMoves) m_searchHint->setVisible(false);
    // An exact match is enough because the count rises by one at a time, and endContest() then
    // lifts it past this value.
    if (m_moves == kSearchMovesToFind) ringFound();
}

// Searched long enough: a random bit says whose hand comes up with the ring.
void RingFinding2::ringFound() {
    const bool brideFinds = (Random::rand() & 1) == 0;
    Sprite* finder = brideFinds ? m_brideHand : m_groomHand;
    endContest(finder);
    isGirlWin = brideFinds;
    isBoyWin = !brideFinds;
    // m_side is unchanged on this path, so playerHand() still means the hand the player moved.
    if (finder == playerHand()) {
        m_phase = Phase::Won;
        // Either side's win gets the sparkle and then the phase shower (the newer request plays).
        particles()->ResetParticle(false, sparkleAt(), 0.1f);
        if (!m_computerWon) {
            particles()->ResetParticle(true, {0, 0}, 0.0f);
            showDone(kDoneAfterWin);
        }
    } else {
        // m_side stays the player's and m_computerWon stays false, which makes OpenResult() show
        // the player's picture and skip the fail sound.
        m_phase = Phase::Lost;
        particles()->ResetParticle(false, sparkleAt(), 0.1f);
        scheduleOnce([this](float) { OpenResult(); }, kResultAfterLoss, "OpenResult");
    }
}

void RingFinding2::endContest(Sprite* finder) {
    for (Sprite* hand : {m_brideHand, m_groomHand}) {
        // The actions must stop before the textures are set, or a running search animation would
        // replace the final pictures. It also breaks the chain of computer moves, which runs on
        // the hand.
        hand->stopAllActions();
        hand->setOpacity(kOver);
    }
    m_milkSurface->stopAllActions();
    m_searchHint->setVisible(false);
    // The other hand comes out of the milk empty, so it is plain at a glance who has the ring.
    Sprite* other = finder == m_brideHand ? m_groomHand : m_brideHand;
    other->setTexture(handFrame(other == m_brideHand ? kBride : kGroom, 0));
    finder->setTexture(handFrame(finder == m_brideHand ? kBride : kGroom, kRingInHandFrame));
    finder->setLocalZOrder(kFinderZ);
    // Lies above both counts that search() compares with, 10 and 950, so neither can match again.
    m_moves = 1000;  // ends the search
}

// ---- the result of a loss ----

void RingFinding2::OpenResult() {
    const zv::Size win = winSize();
    const Vec2 centre{win.width / 2, win.height / 2};
    m_resultOpen = true;
    // Stays set while the panel is up; both branches of resultTouch() clear it before changing
    // scene.
    frame_open = true;
    Sprite* dimmer = createSprite(this, kDimmer, centre, kResultZ);
    stretchForWideScreen(dimmer);
    Sprite* panel = createSprite(this, kPanel, centre, kResultZ);
    Sprite* level = createSprite(this, "Level.png", {402, 320}, kResultZ);
    ScaleInOutEffect(level);
    Sprite* replay = createSprite(this, "GameOver_Replay.png", {608, 320}, kResultZ);
    // Kept hidden and never tested by resultTouch(); it only fills its slot in m_result.
    Sprite* next = createSprite(this, "Next.png", {658, 320}, kResultZ);
    next->setVisible(false);
    next->setOpacity(0);
    const std::string message = localizedVoice("RFS_opps.png");
    Sprite* picture = nullptr;
    Sprite* words = nullptr;
    if (m_computerWon) {
        playOnce(kFail);
        words = createSprite(this, message, {win.width / 2, 452}, kResultZ);
    } else {
        picture = createSprite(this, m_side == kBride ? kBridePicture : kGroomPicture, {win.width / 2, 570}, kResultZ);
        words = createSprite(this, message, {win.width / 2, 402}, kResultZ);
    }
    // levelButton() and replayButton() read slots 2 and 3. The picture slot is null when
    // m_computerWon is set, which leaveResult() allows for.
    m_result = {dimmer, panel, level, replay, next, picture, words};
}

void RingFinding2::resultTouch(Vec2 at) {
    Sprite* level = levelButton();
    Sprite* replay = replayButton();
    if (level->getOpacity() == kButtonReady && level->getBoundingBox().contains(at)) {
        TapEffect(level);
        playOnce(kTap);
        level->setOpacity(kButtonUsed);
        background()->runAction(DelayTime::create(kLeaveLock));
        frame_open = false;  // the book, the replay and the next level get a live overlay
        demoClass::ShowFullScreenAd();
        goToLevelBook(SceneChange::roundFade(kLevelBookFade));
        leaveResult();
    } else if (replay->getOpacity() == kButtonReady && replay->getBoundingBox().contains(at)) {
        TapEffect(replay);
        playOnce(kTap);
        // No further touch reaches the scene's own listener during the half-second fade.
        Touch_Disable();
        replay->setOpacity(kButtonUsed);
        frame_open = false;
        goToScene("RingFinding2", SceneChange::fade(kReplayFade));
        leaveResult();
    }
}

// The panel stays for 2 s, longer than either fade (0.1 s and 0.5 s), so it doesn't vanish while
// the scene is still fading out.
void RingFinding2::leaveResult() {
    runAction(Sequence::create(DelayTime::create(kLeaveLock), CallFunc::create([this] {
                                   for (Sprite*& node : m_result) {
                                       if (node) node->removeFromParent();
                                       node = nullptr;
                                   }
                                   m_resultOpen = false;
                               })));
}
