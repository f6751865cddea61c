// The prank game-over popup: replay, the level book, and touches that go nowhere.
#include "tests/rituals/reception/prank/PrankFixture.hpp"

using namespace zv;

// Drives the game-over popup by hand: each test calls open(), taps nodes, advances simulated time
// and reads the recorded scenes, effects and host calls. The popup pointer is null until open()
// has run. Button results arrive after a delay, so the checks step time to just before and just
// after the expected moment.
class GameOverPrankTest : public PrankFixture {
protected:
    GameOver_Prank* popup = nullptr;

    /// The popup over a running prank game, as a caught tap leaves it.
    void open() {
        startPlaying();
        popup = GameOver_Prank::create();
        game->addChild(popup, GameOver_Prank::kZOrder, GameOver_Prank::kTag);
    }
};

TEST_F(GameOverPrankTest, ReplayStartsThePrankGameAgainAndTakesNoFurtherTouch) {
    open();
    EXPECT_EQ(countWhere("screen", "name", "Zorvelle : GameOver_Prank"), 1u);
    tapNode(popup->replayButton());
    EXPECT_EQ(effectsPlayed().back(), "Other button.mp3");
    // Replay has already claimed the popup, so this tap must neither sound nor call for an ad.
    tapNode(popup->levelButton());
    advance(0.25);
    // The single entry is the scene from start(); the replay scene must arrive between 0.25 and
    // 0.35 s after the tap.
    EXPECT_EQ(scenesEntered().size(), 1u);
    advance(0.1);
    ASSERT_EQ(scenesEntered().size(), 2u);
    EXPECT_EQ(scenesEntered().back(), "Prank_view");
    EXPECT_EQ(lastScene()->str("transition"), "roundfade");
    EXPECT_DOUBLE_EQ(lastScene()->num("duration"), 1.0);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 0u);
    EXPECT_EQ(RunningLevel, 41);
}

TEST_F(GameOverPrankTest, TheLevelBookComesAfterAnAdAndASecondTapIsIgnored) {
    open();
    tapNode(popup->levelButton());
    tapNode(popup->levelButton());
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 2u) << "OK and one level tap";
    advance(0.35);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 1u);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "LevelScreen3");
    EXPECT_EQ(lastScene()->str("transition"), "fade");
    EXPECT_NEAR(lastScene()->num("duration"), 0.1, 1e-6);
}

TEST_F(GameOverPrankTest, TouchesElsewhereAreTakenFromTheGameBelow) {
    open();
    // Counted after open(), because the OK tap there has already played a sound.
    const size_t before = trace().count("effect");
    tapNode(game->heartButton());  // under the popup: a kiss would play a sound
    tapNode(game->infoButton());
    harness().pressBack();
    advance(1.0);
    EXPECT_EQ(trace().count("effect"), before);
    EXPECT_FLOAT_EQ(game->heartFill()->getPercentage(), 0.0f);
    EXPECT_EQ(harness().findByType("ExitPopup"), nullptr);
    EXPECT_FALSE(game->rulesShown());
}

TEST_F(GameOverPrankTest, HindiShowsItsOwnTextPicture) {
    isHindi = true;
    open();
    EXPECT_NE(findSprite("Hindi_GameOver_Text.png"), nullptr);
    // Swaps the picture on a popup that is already open.
    popup->setStringToLabel("Hindi_Times_up.png");
    EXPECT_NE(findSprite("Hindi_Times_up.png"), nullptr);
    savePicture("prank_game_over_hindi.png");
}
