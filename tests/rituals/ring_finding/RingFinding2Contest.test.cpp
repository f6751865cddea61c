// The contest: the computer's moves, the player's search, the random bit, Done and the result panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/CommonBotton.hpp"
#include "engine/base/Random.hpp"
#include "common/SceneListeners.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "popups/CompletePopup.hpp"
#include "popups/ExitPopup.hpp"
#include "tests/rituals/ring_finding/RingFindingFixture.hpp"

using namespace zv;

// Plays the contest from the choice of a side to its result, while the computer moves the other
// hand. A full search by the player lets a random bit decide, whereas an idle player loses at the
// computer's 70th move. A win leads to Done and the completion popup, a loss to the result panel
// with its replay and level buttons. The tests need prepare, choose and search in that order, and
// they also read globals such as isGirlWin, isBoyWin and frame_open, which outlive a single scene.
class RingContestTest : public RingFinding2Fixture {
protected:
    size_t countEffect(const std::string& file) const { return countWhere("effect", "file", file); }
    /// Seeds, prepares, chooses `side` and searches to the end; true when the player's hand won.
    bool playSeededGame(uint64_t seed, int side) {
        start();
        // Seeded once the scene stands and before the first touch, so the same seed and side give
        // the same game again.
        Random::seed(seed);
        prepare();
        choose(side);
        search(RingFinding2::kSearchMovesToFind);
        return scene->phase() == RingFinding2::Phase::Won;
    }
    /// A seeded game that the player wins (or loses) on the random bit.
    void playUntil(bool win, int side) {
        // Returns at the first game with the wanted result and leaves `scene` in that final state
        // for the test to go on with. Games with the other result may have been played before it.
        for (uint64_t seed = 1; seed < 50; ++seed)
            if (playSeededGame(seed, side) == win) return;
        FAIL() << "no such game in 50 seeds";
    }
};

TEST_F(RingContestTest, IdlePlayerLosesWhenTheComputerMakesItsSeventiethMove) {
    prepare();
    choose(RingFinding2::kBride);
    // Taken right after the choice, because the contest's length is measured from there.
    const double chosenAt = harness().time();
    const Sprite* groom = scene->groomHand();
    // `move` counts sounds, and the first sound belongs to the computer's second move. Waiting for
    // the count to rise catches the hand in the frame in which it arrives.
    for (size_t move = 1; move <= 20; ++move) {  // each move ends on one of the groom's eight places
        ASSERT_TRUE(harness().advanceUntil([&] { return countEffect("ring find in water option.mp3") == move; }, 2.0));
        bool onTable = false;
        for (int i = 0; i < 8; ++i) onTable |= groom->getPosition().distance(scene->computerTarget(2, i)) < 0.5f;
        EXPECT_TRUE(onTable) << "move " << move << " at " << groom->getPosition().x << "," << groom->getPosition().y;
    }
    ASSERT_TRUE(harness().advanceUntil([&] { return scene->computerWon(); }, 60.0));
    // 70 moves in 56.2 s come to about 0.8 s a move, well inside the 2 s allowed for each wait
    // above.
    EXPECT_NEAR(harness().time() - chosenAt, 56.2, 0.05);
    EXPECT_EQ(scene->computerMoves(), 70);
    EXPECT_EQ(countEffect("ring find in water option.mp3"), 68u) << "moves 2 to 69, not the deciding one";
    // The player took the bride, so the computer's win is the groom's.
    EXPECT_TRUE(isBoyWin);
    EXPECT_FALSE(isGirlWin);
    EXPECT_EQ(scene->groomHand()->getOpacity(), 253);
    EXPECT_EQ(scene->brideHand()->getOpacity(), 253);

    frames(2);
    ASSERT_TRUE(scene->resultOpen());
    EXPECT_EQ(effectsPlayed().back(), "level fail.mp3");
    Sprite* oops = findSprite("RFS_opps.png");
    ASSERT_NE(oops, nullptr);
    EXPECT_EQ(oops->getPosition(), (Vec2{512, 452}));
    EXPECT_TRUE(frame_open);
    tapNode(scene->overlay()->levelButton());  // the overlay rests while the result is up
    frames(1);
    EXPECT_EQ(findOf<ExitPopup>(), nullptr);
}

TEST_F(RingContestTest, SearchedLongEnoughTheRandomBitDecidesAboutHalfTheGamesOnEitherSide) {
    for (int side : {RingFinding2::kBride, RingFinding2::kGroom}) {
        int wins = 0;
        constexpr int kGames = 24;
        for (int game = 0; game < kGames; ++game) {
            // The seeds are fixed and differ for each game and side (game 1 uses 7031 + side), so
            // the number of wins is the same in every run.
            const bool won = playSeededGame(7000 + 31 * game + side, side);
            wins += won ? 1 : 0;
            // The search has to be complete before the computer's 70th move; otherwise the random
            // bit would not be what decides.
            EXPECT_FALSE(scene->computerWon());
            EXPECT_EQ(scene->progressBar()->getPercentage(), 100.0f);
            // The girl wins when the bride's player wins or the groom's player loses. For a lost
            // game as groom both sides of the inner comparison are false, so the girl is expected
            // to win.
            EXPECT_EQ(isGirlWin, (side == RingFinding2::kBride) == won);
            EXPECT_NE(isGirlWin, isBoyWin);
        }
        // With 24 games a side the wins may lie between 6 and 18, a wide band around the expected
        // 12.
        EXPECT_GE(wins, kGames / 4) << "side " << side;
        EXPECT_LE(wins, kGames * 3 / 4) << "side " << side;
    }
}

TEST_F(RingContestTest, EitherSidesWinGetsTheShowerAndThenDone) {
    for (int side : {RingFinding2::kBride, RingFinding2::kGroom}) {
        const int plays = TotalViewPlay;
        trace().clear();
        playUntil(true, side);
        frames(2);
        // playUntil may go through lost games first, so a rise of exactly one also shows that
        // losses add nothing.
        EXPECT_EQ(TotalViewPlay, plays + 1) << "side " << side;
        EXPECT_EQ(countEffect("PhaseCompleted.mp3"), 1u) << "side " << side;
        EXPECT_FLOAT_EQ(scene->done()->getScale(), 0.0f);
        advance(1.1);
        // At least 1 and not exactly 1, so the button may be larger than its full size at this
        // moment.
        EXPECT_GE(scene->done()->getScale(), 1.0f);
        // The winning picture must be on the player's own hand sprite, not on a second sprite laid
        // over it.
        EXPECT_EQ(findSprite(side == RingFinding2::kBride ? "RF_girlhand_5.png" : "RF_boyhand_5.png"),
                  scene->playerHand());
    }
}

TEST_F(RingContestTest, DoneAnswersOnceAndOnlyAfterAWin) {
    prepare();
    choose(RingFinding2::kGroom);
    const Vec2 doneAt = scene->done()->getPosition();
    tap(doneAt);  // hidden during the contest
    advance(1.0);
    EXPECT_EQ(findOf<CompletePopup>(), nullptr);

    playUntil(true, RingFinding2::kGroom);
    advance(1.1);
    // The second tap comes before the popup is awaited. It must not save another photo or open
    // another popup.
    tapNode(scene->done());
    tapNode(scene->done());
    advance(1.0);
    EXPECT_EQ(trace().count("file"), 1u);
    EXPECT_FALSE(scene->progressFrame()->isVisible()) << "left out of the photo";
    EXPECT_FALSE(scene->overlay()->isVisible());
    auto popups = harness().findAll([](Node* n) { return dynamic_cast<CompletePopup*>(n) != nullptr; });
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->getTag(), 8862);
    EXPECT_TRUE(scene->isPaused()) << "the contest rests under the popup";
    // The scene is paused, but the dispatcher has to stay on for the popup to receive touches.
    EXPECT_TRUE(dispatcher().isEnabled());
}

TEST_F(RingContestTest, PlayerHandStaysOnItsSideOfTheBowl) {
    struct Case {
        int side;
        Vec2 finger;
        Vec2 hand;
    };
    // The hand follows the finger only within its limits: x from 200 to 530 on side 1 and from 450
    // to 780 on side 2, y from 90 to 330 on both. A finger at {900, 500} leaves the hand of side 1
    // at {530, 330}, while {300, 200} lies inside and is taken as it is.
    for (const Case c : {Case{1, {900, 500}, {530, 330}}, Case{1, {0, 0}, {200, 90}}, Case{1, {300, 200}, {300, 200}},
                         Case{2, {0, 0}, {450, 90}}, Case{2, {1000, 1000}, {780, 330}}}) {
        start();
        prepare();
        choose(c.side);
        // 80 units above the hand's position lies on the palm, so this touch picks the hand up.
        // After that the hand takes the finger's own position and does not keep this distance.
        harness().touchDown(scene->playerHand()->getPosition() + Vec2{0, 80});
        harness().touchMove(c.finger);
        EXPECT_EQ(scene->playerHand()->getPosition(), c.hand) << "side " << c.side;
        harness().touchUp(c.finger);
        frames(1);
    }
}

TEST_F(RingContestTest, HandIsPickedUpOnItsVisiblePalmAndCloseBesideIt) {
    prepare();
    choose(RingFinding2::kBride);
    Sprite* hand = scene->playerHand();
    const Rect box = hand->getBoundingBox();
    // The search hint's fingertip lies on the part of the hand that is on screen.
    const Vec2 tip = scene->searchHint()->getPosition();
    EXPECT_TRUE(box.contains(tip));
    EXPECT_GT(tip.y, 20.0f);

    // 100 units beside the picture is too far and 70 is close enough, so the limit lies between
    // them.
    tap({box.maxX() + 100, box.maxY() - 50});
    EXPECT_EQ(hand->getOpacity(), 255);
    tap({box.maxX() + 70, box.maxY() - 50});
    EXPECT_EQ(hand->getOpacity(), 254);
    // A touch that misses the hand sounds too; only the opacity tells whether it was picked up.
    EXPECT_EQ(countEffect("common tap.mp3"), 3u) << "the choice and both touches";
}

TEST_F(RingContestTest, SearchCountsOneMoveAFrameAndShowsItsProgress) {
    prepare();
    choose(RingFinding2::kBride);
    harness().touchDown(scene->playerHand()->getPosition() + Vec2{0, 80});
    // All six moves fall into one frame and count as one.
    for (int i = 0; i < 6; ++i) harness().touchMove({300.0f + float(i), 200});
    frames(1);
    EXPECT_EQ(scene->moveCount(), 1);
    // 94 more moves with a frame each make 95. The finger alternates between y = 200 and 201, so
    // each of them really changes its place.
    for (int i = 0; i < 94; ++i) {
        harness().touchMove({300, 200.0f + float(i % 2)});
        frames(1);
    }
    EXPECT_EQ(scene->moveCount(), 95);
    EXPECT_FLOAT_EQ(scene->progressBar()->getPercentage(), 10.0f);  // 95 × 100 / 950
    EXPECT_FALSE(scene->searchHint()->isVisible());
    harness().touchUp({300, 200});
    frames(1);
    harness().touchDown({320, 220});  // the hand stays picked up after the finger lifts
    harness().touchMove({330, 230});
    EXPECT_EQ(scene->playerHand()->getPosition(), (Vec2{330, 230}));
}

TEST_F(RingContestTest, ReplayAfterALossRestartsTheContestWithALiveOverlay) {
    playUntil(false, RingFinding2::kBride);
    advance(1.1);
    ASSERT_TRUE(scene->resultOpen());
    EXPECT_TRUE(frame_open);
    EXPECT_NE(findSprite("RFS_Girl.png"), nullptr);
    EXPECT_EQ(findSprite("RFS_opps.png")->getPosition(), (Vec2{512, 402}));
    // The failure sound goes with the computer's win; a game lost on the random bit ends without
    // it.
    EXPECT_EQ(countEffect("level fail.mp3"), 0u);

    tap({300, 600});  // nothing but the buttons answers
    EXPECT_TRUE(scene->resultOpen());
    const size_t before = scenesEntered().size();
    // The second tap falls before the change of scene and must not start another one.
    tapNode(scene->replayButton());
    tapNode(scene->replayButton());
    EXPECT_FALSE(frame_open);
    advance(0.7);
    ASSERT_EQ(scenesEntered().size(), before + 1);
    EXPECT_EQ(scenesEntered().back(), "RingFinding2");
    EXPECT_EQ(lastScene()->str("transition"), "fade");
    EXPECT_DOUBLE_EQ(lastScene()->num("duration"), 0.5);

    // The fixture's `scene` still points to the contest that was left, so the new one has to be
    // looked up.
    auto* again = findOf<RingFinding2>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->phase(), RingFinding2::Phase::Preparing);
    EXPECT_EQ(again->ring()->getOpacity(), 255);
    EXPECT_TRUE(dispatcher().isEnabled());
    // Under the result panel this button did nothing, so opening the exit popup shows that the new
    // contest's overlay is awake.
    tapNode(again->overlay()->levelButton());
    frames(1);
    EXPECT_NE(findOf<ExitPopup>(), nullptr);
}

TEST_F(RingContestTest, LevelAfterALossAsksForAnAdAndOpensTheBook) {
    playUntil(false, RingFinding2::kGroom);
    advance(1.1);
    ASSERT_TRUE(scene->resultOpen());
    tapNode(scene->levelButton());
    EXPECT_FALSE(frame_open);
    const auto methods = hostMethods();
    // The ad is asked for through the host as soon as the button is tapped, before the book's
    // scene has been awaited.
    EXPECT_NE(std::find(methods.begin(), methods.end(), "showInterstitialAd"), methods.end());
    advance(0.3);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "LevelScreen3");
    EXPECT_EQ(lastScene()->str("transition"), "roundfade");
    // 0.1 has no exact binary form, unlike the 0.5 s of the other transition, so it is compared
    // with a tolerance.
    EXPECT_NEAR(lastScene()->num("duration"), 0.1, 1e-6);
}
