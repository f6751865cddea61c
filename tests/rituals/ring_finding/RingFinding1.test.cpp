// The bowl scene: the three tools in their order, failed drops, the pour, the chatter and the
// hand-over to the contest.
#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/NativeCallbacks.hpp"
#include "common/CommonBotton.hpp"
#include "common/HintAnimation.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "common/SceneListeners.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "popups/ExitPopup.hpp"
#include "rituals/ring_finding/RingFinding1.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

namespace {
// Plays the bowl scene with simulated touches and checks it through its getters and the trace of
// recorded sounds and scene changes. SetUp gives each test a fresh scene. The tools must be played
// in the order bowl, milk, petals, so a test that needs a later tool first drops the earlier ones
// and lets the pour's time pass. An icon's opacity tells its state: 255 when its turn has come,
// 254 while the milk pours, 150 when it is waiting or used up.
constexpr Vec2 kOnTheTable{537, 199};
constexpr Vec2 kAwayFromTheTable{300, 600};
// Time the tests allow for the milk. The pour is still running 3.55 s after it begins and over by
// about 3.8 s.
constexpr double kPour = 3.75;

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is never scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

class RingFinding1Test : public GameFixture {
protected:
    RingFinding1* scene = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the scene is created, so that the scene already finds the level in place
        // while it sets itself up.
        RunningLevel = 40;
        scene = runLayer<RingFinding1>();
        frames(1);
    }
    Vec2 at(const Sprite* icon) const { return Harness::centreOf(icon); }
    /// Picks up the tool of `icon` and lets go at `to`.
    void dragTool(const Sprite* icon, Vec2 to) {
        // Down, move and up each get a frame of their own. With the milk the move alone can start
        // the pour, so the finger then lifts while the jug is already pouring.
        harness().touchDown(at(icon));
        frames(1);
        harness().touchMove(to);
        frames(1);
        harness().touchUp(to);
        frames(1);
    }
    size_t countEffect(const std::string& file) const { return countWhere("effect", "file", file); }
};

TEST_F(RingFinding1Test, ToolsAnswerOnlyInTheirTurn) {
    // Out of turn a tool must neither appear nor make a sound.
    tap(at(scene->milkIcon()));
    tap(at(scene->petalsIcon()));
    EXPECT_FALSE(scene->jug()->isVisible());
    EXPECT_FALSE(scene->basket()->isVisible());
    EXPECT_EQ(countEffect("common tap.mp3"), 0u);
    EXPECT_EQ(countEffect("Some rose petals.mp3"), 0u);

    dragTool(scene->bowlIcon(), kOnTheTable);
    EXPECT_TRUE(scene->bowl()->isVisible());
    EXPECT_EQ(scene->bowl()->getPosition(), kOnTheTable);
    EXPECT_EQ(scene->bowlIcon()->getOpacity(), 150);
    EXPECT_EQ(scene->milkIcon()->getOpacity(), 255);

    harness().touchDown(at(scene->bowlIcon()));  // used up: nothing to pick up
    harness().touchMove({100, 600});
    harness().touchUp({100, 600});
    EXPECT_EQ(scene->bowl()->getPosition(), kOnTheTable);
    // The one sound belongs to the accepted pick-up of the bowl; the touches on waiting and
    // used-up icons add none.
    EXPECT_EQ(countEffect("common tap.mp3"), 1u);
}

TEST_F(RingFinding1Test, BowlDroppedOutsideGoesBackAndItsHintRestartsAtOnce) {
    advance(1.0);
    dragTool(scene->bowlIcon(), kAwayFromTheTable);
    EXPECT_FALSE(scene->bowl()->isVisible());
    EXPECT_EQ(scene->bowl()->getOpacity(), 255);
    EXPECT_EQ(scene->bowlIcon()->getOpacity(), 255);
    const Vec2 from = scene->iconInLayer(scene->bowlIcon());
    // Only one frame has passed since the drop, so a hand that is visible and within 10 units of
    // the icon has started its slide anew.
    EXPECT_NEAR(scene->hints()->slideHand()->getPosition().x, from.x, 10.0f);  // restarted with no delay
    EXPECT_GT(scene->hints()->slideHand()->getOpacity(), 0);

    // Unlike a failed milk drop, a failed bowl drop is followed by no lock.
    dragTool(scene->bowlIcon(), kOnTheTable);  // and it can be used at once
    EXPECT_EQ(scene->bowl()->getPosition(), kOnTheTable);
}

TEST_F(RingFinding1Test, NoTouchReachesTheSceneDuringThePourButTheOverlayWorks) {
    dragTool(scene->bowlIcon(), kOnTheTable);
    harness().touchDown(at(scene->milkIcon()));
    frames(1);
    harness().touchMove({534, 237});  // over the bowl: the jug pours by itself
    frames(1);
    EXPECT_EQ(scene->milkIcon()->getOpacity(), 254);
    harness().touchMove({200, 600});  // neither the finger dragging on ...
    harness().touchUp({200, 600});    // ... nor its lifting counts as a failed drop
    tap(at(scene->petalsIcon()));
    EXPECT_FALSE(scene->basket()->isVisible());
    EXPECT_EQ(scene->petalsIcon()->getOpacity(), 150);
    // The scene refuses touches by itself. The dispatcher stays enabled because the overlay's
    // buttons need it too.
    EXPECT_TRUE(dispatcher().isEnabled());

    // 3.75 - 0.2 = 3.55 s: the milk has its full size, but the petals still wait. The 0.25 s below
    // brings the total to 3.8 s, just past the end.
    advance(kPour - 0.2);
    EXPECT_EQ(scene->petalsIcon()->getOpacity(), 150);
    EXPECT_FLOAT_EQ(scene->milk()->getScale(), 1.0f);
    EXPECT_EQ(countEffect("Milk Pour.mp3"), 1u);
    advance(0.25);
    EXPECT_EQ(scene->milkIcon()->getOpacity(), 150);
    EXPECT_EQ(scene->petalsIcon()->getOpacity(), 255);
    EXPECT_TRUE(scene->isTouchEnabled());

    tapNode(scene->overlay()->levelButton());  // the overlay was never switched off
    frames(1);
    EXPECT_NE(findOf<ExitPopup>(), nullptr);
}

TEST_F(RingFinding1Test, MilkPourSoundEndsWithinTheTimeThePourGivesIt) {
    if (!packageBuilt()) GTEST_SKIP() << "needs the asset package";
    dragTool(scene->bowlIcon(), kOnTheTable);
    harness().touchDown(at(scene->milkIcon()));
    harness().touchMove({534, 237});
    // The three steps add up to 1.4 s. The extra 0.05 s makes sure that the pouring sound is the
    // latest effect in the trace.
    advance(1.45);  // 0.2 + 0.2 + 1.0 s to the tip of the jug
    const TraceEvent* pour = trace().last("effect");
    ASSERT_NE(pour, nullptr);
    ASSERT_EQ(pour->str("file"), "Milk Pour.mp3");
    // Brings the total to 2.38 s after the touch, which leaves the sound a little under a second
    // from its start.
    advance(0.93);
    // The trace keeps the id as a general number, so it is cast back to the type the audio engine
    // takes.
    EXPECT_FALSE(AudioEngine::instance().isEffectPlaying(static_cast<unsigned>(pour->num("id"))));
}

TEST_F(RingFinding1Test, FailedMilkDropLocksTouchesHalfASecond) {
    dragTool(scene->bowlIcon(), kOnTheTable);
    dragTool(scene->milkIcon(), kAwayFromTheTable);
    EXPECT_FALSE(scene->jug()->isVisible());
    EXPECT_EQ(scene->milkIcon()->getOpacity(), 255);
    // This tap falls into the lock that follows the failed drop, although the icon already looks
    // ready again.
    tap(at(scene->milkIcon()));
    EXPECT_FALSE(scene->jug()->isVisible());
    // The drag's last frame has already used up a little of the lock, so another half second
    // reaches past its end.
    advance(0.5);
    harness().touchDown(at(scene->milkIcon()));
    // No frame runs between the touch and this check: the jug has to appear while the touch itself
    // is handled.
    EXPECT_TRUE(scene->jug()->isVisible());
}

TEST_F(RingFinding1Test, PetalsLeadToTheContestWhateverThePlayerDoes) {
    dragTool(scene->bowlIcon(), kOnTheTable);
    dragTool(scene->milkIcon(), {534, 237});
    advance(kPour);
    // Forgets the sounds of the bowl and the milk, so the counts below cover the petals alone.
    trace().clear();
    dragTool(scene->petalsIcon(), {534, 237});
    EXPECT_EQ(countEffect("Some rose petals.mp3"), 1u);
    EXPECT_TRUE(scene->petals()->isVisible());
    EXPECT_EQ(scene->basket()->getOpacity(), 0);
    EXPECT_EQ(scene->petalsIcon()->getOpacity(), 150);

    // Read after the drop, so the rise by one has to come during the four seconds of tapping.
    const int plays = TotalViewPlay;
    // Eight taps from x = 100 to x = 870, half a second apart, fill 4 s. The next scene may not
    // come before they end and must come within the 0.6 s after them.
    for (int i = 0; i < 8; ++i) {  // taps everywhere cannot stop it
        tap({float(100 + i * 110), 300});
        advance(0.5);
    }
    EXPECT_EQ(TotalViewPlay, plays + 1);
    EXPECT_EQ(countEffect("PhaseCompleted.mp3"), 1u);
    EXPECT_TRUE(scenesEntered().empty());
    advance(0.6);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "RingFinding2");
    EXPECT_EQ(lastScene()->str("transition"), "fade");
    EXPECT_DOUBLE_EQ(lastScene()->num("duration"), 0.5);
}

TEST_F(RingFinding1Test, FiguresChatOnlyBetweenInstructionsAndOncePerAnimation) {
    if (!packageBuilt()) GTEST_SKIP() << "needs the asset package";
    // Collects the figures' voices by file prefix, in the order played, and leaves out
    // instructions and other sounds.
    auto idleVoices = [&] {
        std::vector<std::string> voices;
        for (const std::string& file : effectsPlayed())
            if (startsWith(file, "Girl_") || startsWith(file, "boy__")) voices.push_back(file);
        return voices;
    };
    const TraceEvent* opening = nullptr;
    // The condition also stores the event it finds, so the wait ends at the first effect of all
    // and `opening` points to it.
    ASSERT_TRUE(harness().advanceUntil([&] { return (opening = trace().last("effect")) != nullptr; }, 1.5));
    ASSERT_TRUE(startsWith(opening->str("file"), "Let's have some fun"));
    EXPECT_TRUE(idleVoices().empty()) << "no chatter before the opening voice";
    const auto openingId = static_cast<unsigned>(opening->num("id"));
    // Waits for the voice's real end, not for a fixed time, so the check after it covers the whole
    // instruction.
    ASSERT_TRUE(harness().advanceUntil([&] { return !AudioEngine::instance().isEffectPlaying(openingId); }, 10.0));
    EXPECT_TRUE(idleVoices().empty()) << "no chatter over the opening voice";

    advance(12.0);
    const auto voices = idleVoices();
    EXPECT_GE(voices.size(), 2u);
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](auto& v) { return startsWith(v, "Girl_"); }));
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](auto& v) { return startsWith(v, "boy__"); }));
}

TEST_F(RingFinding1Test, HindiInstructionVoices) {
    // SetUp has already built a scene without this flag, so the scene is run again to start with
    // Hindi on.
    isHindi = true;
    scene = runLayer<RingFinding1>();
    frames(1);
    advance(1.1);
    EXPECT_EQ(countEffect("Hindi_Let's have some fun and let's see who wins the Ring finding game.mp3"), 1u);
    dragTool(scene->bowlIcon(), kOnTheTable);
    dragTool(scene->milkIcon(), {534, 237});
    advance(kPour);
    // The finger only goes down here: the petals' voice belongs to the pick-up, not to the drop.
    harness().touchDown(at(scene->petalsIcon()));
    EXPECT_EQ(countEffect("Hindi_Some rose petals.mp3"), 1u);
    EXPECT_EQ(countEffect("Some rose petals.mp3"), 0u);
}

TEST_F(RingFinding1Test, ASkipRewardDuringThePourOpensALiveIntroduction) {
    advance(2.1);
    tapNode(scene->overlay()->skipButton());
    dragTool(scene->bowlIcon(), kOnTheTable);
    dragTool(scene->milkIcon(), {534, 237});
    // The pour takes about 3.75 s, so the reward arrives while the scene is still refusing
    // touches.
    advance(1.0);
    hostcb::getReward();
    advance(0.5);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "IntroductionScreen");
    // The interrupted pour must not leave touches switched off for the scene that follows.
    EXPECT_TRUE(dispatcher().isEnabled());
}
