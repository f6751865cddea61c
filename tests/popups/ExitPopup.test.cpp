// The exit popup over an activity: the scene below stands still, No resumes it where it was,
// Yes leads to the level book, and No moves beside the more-apps button once that shows.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Image.hpp"
#include "menus/IntroductionScreen.hpp"
#include "common/MoreAppBTNCommon.hpp"
#include "popups/ExitPopup.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/TestActivity.hpp"

using namespace zv;

class ExitPopupTest : public GameFixture {
protected:
    TestActivity* activity = nullptr;
    ExitPopup* popup = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        RunningLevel = 40;
        activity = runLayer<TestActivity>();
    }
    void openAt(double seconds) {
        advance(seconds);
        tapNode(activity->overlay()->levelButton());
        popup = findOf<ExitPopup>();
        ASSERT_NE(popup, nullptr);
    }
};

TEST_F(ExitPopupTest, FreezesTheActivityAndNoResumesItWhereItStopped) {
    openAt(1.0);
    const Vec2 frozenAt = activity->walker->getPosition();
    EXPECT_EQ(trace().count("effects-pause-all"), 1u);
    advance(5.0);  // past the timer's 3 s and well into the walk
    EXPECT_EQ(activity->walker->getPosition(), frozenAt);
    EXPECT_FALSE(activity->timerFired);
    EXPECT_FALSE(activity->overlay()->skipButton()->isVisible());  // its 2-s reveal stands still too

    tapNode(popup->noButton());
    EXPECT_EQ(effectsPlayed().back(), "Other button.mp3");
    EXPECT_EQ(trace().count("effects-resume-all"), 1u);
    tapNode(popup->noButton());  // the listener is off: nothing more
    EXPECT_EQ(effectsPlayed().size(), 1u);
    advance(0.4);
    frames(1);
    EXPECT_EQ(findOf<ExitPopup>(), nullptr);
    EXPECT_EQ(MoreBTNExit, nullptr);  // the global does not keep the removed button

    // The scene ran 1.0 s before the popup and stood still until No's 0.4 s were over.
    const double ran = 1.0 + 1.0 / 60.0;
    EXPECT_NEAR(activity->walker->getPosition().x, 200.0 + 600.0 * ran / 6.0, 2.0);
    EXPECT_FALSE(activity->timerFired);
    advance(3.0 - ran - 0.1);
    EXPECT_FALSE(activity->timerFired);
    advance(0.2);
    EXPECT_TRUE(activity->timerFired);
    EXPECT_TRUE(activity->overlay()->skipButton()->isVisible());

    // The overlay answers touches again.
    advance(0.5);
    tapNode(activity->overlay()->levelButton());
    EXPECT_NE(findOf<ExitPopup>(), nullptr);
}

TEST_F(ExitPopupTest, YesLeadsToTheLevelBookAndKeepsTheLevel) {
    openAt(0.5);
    frames(2);
    savePicture("exit_popup.png");
    tapNode(popup->yesButton());
    tapNode(popup->yesButton());  // second tap within 0.4 s: nothing
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 1u);
    EXPECT_EQ(trace().count("effects-stop-all"), 1u);
    EXPECT_EQ(countWhere("host", "method", "adshow"), 1u);
    advance(0.35);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 0u);
    advance(0.1);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 1u);
    advance(0.15);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "LevelScreen3");
    EXPECT_EQ(lastScene()->str("transition"), "none");
    EXPECT_EQ(RunningLevel, 40);
}

TEST_F(ExitPopupTest, NoSitsFarUntilThePromotedAppShowsThenBesideIt) {
    openAt(0.2);
    frames(3);
    EXPECT_EQ(popup->yesButton()->getPosition(), (Vec2{150, 101}));
    EXPECT_EQ(popup->noButton()->getPosition(), (Vec2{415, 101}));
    ASSERT_NE(popup->moreAppButton(), nullptr);
    EXPECT_EQ(MoreBTNExit, popup->moreAppButton());
    EXPECT_EQ(popup->moreAppButton()->getParent(), popup->panel());

    // The host delivers a picture and allows the button.
    const auto picture = writableDir() / "promoted.png";
    const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    const auto png = encodePng(64, 64, pixels.data(), true);
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    MoreAppPath = picture.string();
    frames(2);
    EXPECT_EQ(popup->noButton()->getPosition(), (Vec2{415, 101}));  // not allowed yet
    isMoreAppShowFromService = true;
    frames(2);
    EXPECT_TRUE(popup->moreAppButton()->button()->isVisible());
    EXPECT_EQ(popup->moreAppButton()->button()->getPosition(), (Vec2{476, 103}));
    EXPECT_EQ(popup->noButton()->getPosition(), (Vec2{334, 101}));
    popup->noButton()->setPosition(1, 1);
    frames(2);
    EXPECT_EQ(popup->noButton()->getPosition(), (Vec2{1, 1}));  // the placement has stopped
}

TEST_F(ExitPopupTest, HindiPopupPicture) {
    isHindi = true;
    openAt(0.5);
    frames(2);
    EXPECT_NE(findLabel("बाहर जाएं!"), nullptr);
    EXPECT_NE(findLabel("नहीं"), nullptr);
    savePicture("exit_popup_hindi.png");
}

// Openers squeeze their layer for wide screens (the introduction by 0.8): a tap must hit the
// buttons where they are drawn, right up to their outer edges.
TEST_F(ExitPopupTest, OnASqueezedLayerTheButtonsAnswerWhereTheyAreDrawn) {
    activity->setScaleX(0.8f);
    // A screen point `inset` units inside the button's left or right edge (negative: outside).
    const auto nearEdge = [](Sprite* button, bool left, float inset) {
        const Rect box = button->getBoundingBox();
        const float x = left ? box.minX() + inset : box.maxX() - inset;
        return button->getParent()->convertToWorldSpace({x, box.midY()});
    };
    openAt(0.5);
    frames(2);
    tap(nearEdge(popup->noButton(), false, -4.0f));
    EXPECT_TRUE(effectsPlayed().empty());
    tap(nearEdge(popup->noButton(), false, 4.0f));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Other button.mp3"});
    advance(1.0);
    ASSERT_EQ(findOf<ExitPopup>(), nullptr);

    openAt(0.1);
    frames(2);
    tap(nearEdge(popup->yesButton(), true, 4.0f));
    EXPECT_EQ(countWhere("host", "method", "adshow"), 1u);
}

TEST_F(ExitPopupTest, YesFromTheSqueezedIntroductionLeadsToTheBookWithTheLevelKept) {
    isIphone5 = true;  // as after launch: the introduction squeezes its layer
    RunningLevel = 39;
    runScene(IntroductionScreen::createScene());
    advance(0.5);
    tapNode(findSprite("Home.png"));
    advance(0.5);
    popup = findOf<ExitPopup>();
    ASSERT_NE(popup, nullptr);
    tapNode(popup->yesButton());
    advance(0.6);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "LevelScreen3");
    EXPECT_EQ(RunningLevel, 39);
}
