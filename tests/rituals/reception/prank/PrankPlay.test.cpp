// Playing the prank game: warnings and the grace after them, the caught tap, the meters and the
// win, the time limit, the camera and the waves.
#include <filesystem>

#include "common/HintAnimation.hpp"
#include "engine/render/Sprite.hpp"
#include "tests/rituals/reception/prank/PrankFixture.hpp"

using namespace zv;

// Plays rounds of the prank game on simulated time, from the first warning to a loss, a win or the
// next wave. Each test first calls startPlaying(), since taps are dropped until the busy time
// after OK is over. A guest walks in, the warning sign shows, a grace period runs out and taps on
// unfilled meters are caught; the wave's last guest arms the camera, and a photo sends the wave
// away. waitFor() and playUntil() run to a state under a time cap, while paired advance() calls
// bracket a moment from both sides.
class PrankPlayTest : public PrankFixture {
protected:
    /// The warnings given while `seconds` pass.
    int warningsDuring(double seconds) {
        // Works on the difference of a running total, so warnings given before the call do not
        // count.
        const int before = game->warningsGiven();
        advance(seconds);
        return game->warningsGiven() - before;
    }
    // A watched button is tinted and shows its first child. The child count is tested before
    // front(), which must not be called on an empty list.
    [[nodiscard]] bool watchedLook(const Sprite* button) const {
        return button->getColor() != Color3B::white() && button->getChildrenCount() > 0 &&
               button->getChildren().front()->isVisible();
    }
};

TEST_F(PrankPlayTest, AWarningLeavesFourPointTwoSecondsOfGraceThenEveryTapIsCaught) {
    startPlaying();
    waitFor([&] { return game->warningSign()->getOpacity() == 255; }, 10.0);
    // The sign appears while the grandfather is between -420 and -400, still far from his stop
    // near 290.
    EXPECT_GT(x(Prank_view::DadaFlower), -420.0f);
    EXPECT_LT(x(Prank_view::DadaFlower), -400.0f);
    EXPECT_FALSE(watchedLook(game->heartButton()));
    // 4.1 s is just inside the 4.2 s grace; the further 0.2 s below brings it to 4.3 s, just past
    // it.
    advance(4.1);
    EXPECT_TRUE(game->isSafe());
    tapNode(game->heartButton());  // still in the grace: a kiss
    EXPECT_FALSE(game->isCaught());
    advance(0.2);
    EXPECT_FALSE(game->isSafe());
    EXPECT_EQ(game->heartButton()->getNumberOfRunningActions(), 0u) << "no pulse while someone watches";
    EXPECT_TRUE(watchedLook(game->heartButton()));
    EXPECT_TRUE(watchedLook(game->ladooButton()));
    // The other button is used here to show that sweets are caught as well as kisses.
    tapNode(game->ladooButton());
    EXPECT_TRUE(game->isCaught());
    EXPECT_TRUE(game->isBusy());
    EXPECT_EQ(countWhere("effect", "file", "level fail.mp3"), 1u);
}

TEST_F(PrankPlayTest, ACaughtTapEndsInTheGameOverPopupWhileTheGuestsWalkOn) {
    startPlaying();
    waitFor([&] { return !game->isSafe(); }, 12.0);
    const float before = x(Prank_view::DadaFlower);
    tapNode(game->heartButton());
    ASSERT_TRUE(game->isCaught());
    EXPECT_NE(findSprite("Prank_oops.png"), nullptr);
    // Once caught, the game drops further taps, so the sound count below stays at two.
    tapNode(game->heartButton());
    tapNode(game->infoButton());
    EXPECT_FALSE(game->rulesShown());
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 2u) << "OK and the caught tap only";
    // Brackets the popup's delay: absent 2.45 s after the caught tap, present by 2.55 s.
    advance(2.45);
    EXPECT_EQ(gameOver(), nullptr);
    advance(0.1);
    ASSERT_NE(gameOver(), nullptr);
    EXPECT_EQ(gameOver()->getLocalZOrder(), 1000);
    EXPECT_NE(findSprite("GameOver_Text.png"), nullptr);
    EXPECT_GT(x(Prank_view::DadaFlower), before);
    advance(5.0);
    // He stops at 290, whereas in a round that goes on he stands at 291 when the camera arms.
    EXPECT_FLOAT_EQ(x(Prank_view::DadaFlower), 290.0f) << "arrived, but nobody turns to look any more";
    EXPECT_EQ(game->frontView(Prank_view::DadaFlower)->getOpacity(), 0);
    EXPECT_FALSE(cameraArmed());
    EXPECT_EQ(game->timerDial()->getNumberOfRunningActions(), 0u);
}

TEST_F(PrankPlayTest, AfterACaughtTapTheCameraNoLongerTakesAPhoto) {
    // The photo would pause the engine under the game-over popup, whose buttons act after delays.
    startPlaying();
    waitFor([&] { return cameraArmed(); }, 20.0);
    // With the camera armed the grandfather has arrived and is watching, so this tap is caught.
    tapNode(game->heartButton());
    ASSERT_TRUE(game->isCaught());
    // At 2.1 s the popup is not up yet, so it is the game itself that must refuse the camera tap.
    advance(2.1);
    tapNode(game->cameraButton());
    EXPECT_FALSE(game->photoWaiting());
    // Longer than the 3 s photo delay, so a photo wrongly under way would have paused the engine
    // by now.
    advance(4.0);
    EXPECT_FALSE(enginePaused());
    auto* popup = static_cast<GameOver_Prank*>(gameOver());
    ASSERT_NE(popup, nullptr);
    tapNode(popup->replayButton());
    // The replay delay can only run out if the engine is not paused.
    advance(0.4);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "Prank_view");
    EXPECT_EQ(lastScene()->str("transition"), "roundfade");
}

TEST_F(PrankPlayTest, TheTimeLimitEndsTheGameAndCancelsAPhotoOnItsWay) {
    startPlaying();
    waitFor([&] { return cameraArmed(); }, 20.0);  // no photo: the grandfather stays at the stage
    // Leaves 0.8 % of the dial, which must run out within the 3 s between the camera tap and its
    // photo.
    waitFor([&] { return game->timerDial()->getPercentage() >= 99.2f; }, 300.0);
    EXPECT_EQ(gameOver(), nullptr);
    tapNode(game->cameraButton());
    ASSERT_TRUE(game->photoWaiting());
    waitFor([&] { return gameOver() != nullptr; }, 3.0);
    EXPECT_TRUE(game->isTimedOut());
    EXPECT_FALSE(game->photoWaiting());
    // The popup is shared by both endings; only its text picture tells a timeout from a caught
    // tap.
    EXPECT_NE(findSprite("Times_up.png"), nullptr);
    EXPECT_EQ(findSprite("GameOver_Text.png"), nullptr);
    // Runs past the moment the photo was due, to show that it was cancelled and not merely late.
    advance(4.0);
    EXPECT_FALSE(enginePaused());
    EXPECT_EQ(game->photoFrame(), nullptr);
    tapNode(static_cast<GameOver_Prank*>(gameOver())->levelButton());
    advance(0.4);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 1u);
    EXPECT_EQ(scenesEntered().back(), "LevelScreen3");
}

TEST_F(PrankPlayTest, TenTapsFillAMeterAndBothFullWinWithoutATimeLimit) {
    startPlaying();
    // Only kisses first: the tenth fills the heart meter exactly, and a full meter's button
    // ignores taps, even while someone watches.
    const auto kisses = [&] { return game->heartFill()->getPercentage(); };
    int taps = 0;
    while (kisses() < 100.0f && harness().time() < 200.0) {
        if (cameraArmed() && !game->isBusy()) photograph();
        // Waits for the last fill to finish, so that each rise of the meter belongs to one tap.
        if (game->isSafe() && game->heartFill()->getNumberOfRunningActions() == 0) {
            const float was = kisses();
            tapNode(game->heartButton());
            advance(1.05);
            // Only taps that raised the meter count: at 10 % a kiss, ten of them reach exactly
            // 100.
            if (kisses() > was) ++taps;
        }
        advance(0.1);
    }
    EXPECT_EQ(taps, 10);
    EXPECT_FLOAT_EQ(kisses(), 100.0f);
    waitFor([&] { return !game->isSafe(); }, 60.0);
    // Taken just before the tap, so an unchanged count proves the full meter's button stayed
    // silent.
    const size_t sounds = countWhere("effect", "file", "Other button.mp3");
    tapNode(game->heartButton());
    EXPECT_FALSE(game->isCaught());
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), sounds);

    // The heart meter is full, so playUntil() now taps only sweets and takes the photos that keep
    // the waves coming.
    playUntil([&] { return !game->isGameActive(); }, 240.0);
    EXPECT_EQ(game->timerDial()->getNumberOfRunningActions(), 0u) << "won: the dial stops";
    EXPECT_EQ(countWhere("log", "text", "done"), 1u);
    advance(1.1);
    EXPECT_GE(game->done()->getScale(), 1.0f);
    // Both meters full and Done not tapped: the time limit no longer ends the game.
    playUntil([&] { return harness().time() > 330.0; }, 330.0);
    EXPECT_EQ(gameOver(), nullptr);
}

TEST_F(PrankPlayTest, DoneWaitsForAPhotoOnItsWayThenEndsInTheFrozenLevelComplete) {
    startPlaying();
    playUntil([&] { return !game->isGameActive(); }, 280.0);
    advance(1.2);
    waitFor([&] { return cameraArmed(); }, 60.0);  // the guests keep coming after the win
    tapNode(game->cameraButton());
    advance(2.5);  // the camera's busy time is over, the photo still to come
    // Done must do nothing while the photo is pending, so the layer still accepts touches.
    tapNode(game->done());
    EXPECT_TRUE(game->isTouchEnabled());
    // Together with the 2.5 s above this makes 3.1 s, just past the photo's 3 s delay.
    advance(0.6);
    ASSERT_TRUE(enginePaused());
    tapNode(game->photoCloseButton());

    tapNode(game->done());
    EXPECT_FALSE(game->isTouchEnabled());
    advance(0.5);
    EXPECT_TRUE(std::filesystem::exists(writableDir() / "Image_Save.png"));
    advance(0.4);
    ASSERT_NE(harness().findByType("CompletePopup"), nullptr);
    // Adding the three positions lets one comparison notice a walker that still moves.
    const float frozen = x(Prank_view::BoysSideFather) + x(Prank_view::GirlFather) + x(Prank_view::DadaFlower);
    advance(1.0);
    EXPECT_FLOAT_EQ(x(Prank_view::BoysSideFather) + x(Prank_view::GirlFather) + x(Prank_view::DadaFlower), frozen);
}

TEST_F(PrankPlayTest, TheWavesCycleAndTheCameraWaitsForEachWavesLastGuest) {
    startPlaying();
    // Wave 1 has a single walker, hence one warning in these 8 s.
    EXPECT_EQ(warningsDuring(8.0), 1);
    waitFor([&] { return cameraArmed(); }, 8.0);
    EXPECT_FLOAT_EQ(x(Prank_view::DadaFlower), 291.0f);
    EXPECT_EQ(game->frontView(Prank_view::DadaFlower)->getOpacity(), 0);
    // Arriving arms the camera first; only afterwards does the front view replace the walking
    // figure.
    advance(0.8);
    EXPECT_EQ(game->frontView(Prank_view::DadaFlower)->getOpacity(), 255);
    EXPECT_EQ(game->walker(Prank_view::DadaFlower)->getOpacity(), 0);
    EXPECT_TRUE(game->hints()->tapHand()->isVisible());
    photograph();
    EXPECT_EQ(game->cameraButton()->getOpacity(), 0);
    // The photo has disarmed the camera, so a tap on the now transparent button must not start
    // another.
    tapNode(game->cameraButton());
    EXPECT_FALSE(game->photoWaiting());

    // Safe again 4 s after the photo, when the grandfather turns to go; wave 2 once he has left.
    advance(0.8);
    EXPECT_FALSE(game->isSafe());
    // photograph() already used 3.1 s after the camera tap: 3.9 s is still watched, 4.2 s is safe.
    advance(0.3);
    EXPECT_TRUE(game->isSafe());
    waitFor([&] { return game->wave() == 2; }, 8.0);
    // He is back at the place he started from, ready for his next walk-in.
    EXPECT_FLOAT_EQ(x(Prank_view::DadaFlower), -820.0f);
    EXPECT_EQ(warningsDuring(7.0), 2) << "each walker of the wave warns";
    waitFor([&] { return x(Prank_view::BoysSideFather) >= 311.0f; }, 12.0);
    EXPECT_FALSE(cameraArmed()) << "only the wave's last guest arms the camera";
    waitFor([&] { return cameraArmed(); }, 5.0);
    // Without a photo the guests stay at the stage, so each wave has to be photographed before the
    // next can begin.
    photograph();

    waitFor([&] { return game->wave() == 3; }, 20.0);
    EXPECT_FLOAT_EQ(x(Prank_view::BoysSideFather), -700.0f) << "its rest place has no inset";
    waitFor([&] { return cameraArmed(); }, 25.0);
    EXPECT_EQ(game->walker(Prank_view::GirlFather)->getCurrent(1)->getAnimationName(), "Idle");
    photograph();
    // After wave 3 the count wraps round to 1.
    waitFor([&] { return game->wave() == 1; }, 20.0);
    waitFor([&] { return cameraArmed(); }, 20.0);
    photograph();
    waitFor([&] { return game->wave() == 2; }, 20.0);

    // The second walk-in of the father starts from his rest place; one long frame that jumps the
    // whole warning band still warns.
    waitFor([&] { return x(Prank_view::BoysSideFather) > -440.0f; }, 10.0);
    // The sign must be dark before the jump, or the check after it would prove nothing.
    const uint8_t before = game->warningSign()->getOpacity();
    EXPECT_EQ(before, 0);
    // A single frame of 0.8 s carries him from just past -440 to beyond -400, with no frame in
    // between.
    Director::getInstance()->mainLoop(0.8);
    EXPECT_GT(x(Prank_view::BoysSideFather), -400.0f);
    frames(1);
    EXPECT_EQ(game->warningSign()->getOpacity(), 255);
    waitFor([&] { return x(Prank_view::BoysSideFather) >= 311.0f; }, 15.0);
    // After the long frame he must still stop exactly at his place, without overshooting.
    EXPECT_FLOAT_EQ(x(Prank_view::BoysSideFather), 311.0f);
}
