// The level-complete popup: the unlock stored at once, Replay, Next and the last level.
#include <gtest/gtest.h>

#include "core/Navigation.hpp"
#include "popups/CompletePopup.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/TestActivity.hpp"

using namespace zv;

// Opens a CompletePopup over a TestActivity and checks what the two leave behind: trace events,
// stored flags, entered scenes and the global RunningLevel. The popup is created without
// arguments, so each test picks its case by setting RunningLevel first. Button tests then tap and
// advance the clock, because the scene changes only after a short delay. The two photo tests build
// the setup themselves, as one needs extra frames after the capture and the other needs no
// capture.
class CompletePopupTest : public GameFixture {
protected:
    TestActivity* activity = nullptr;
    CompletePopup* popup = nullptr;

    // The order matters: the level is set before the activity and popup exist, and the photo is
    // taken before the popup covers the activity. Unscheduling the activity's callbacks keeps its
    // own timers from adding events to the trace that the tests count.
    void open(int level) {
        RunningLevel = level;
        activity = runLayer<TestActivity>();
        advance(2.0);
        activity->CapturePhoto();
        activity->unscheduleAllCallbacks();
        popup = CompletePopup::create();
        activity->addChild(popup, 100, 8862);
    }
};

TEST_F(CompletePopupTest, StoresTheNextUnlockAtOnceAndReplaysTheSameLevel) {
    open(39);
    // Checked before any tap: finishing 39 has already unlocked 40, so the unlock does not depend
    // on which button is chosen.
    EXPECT_TRUE(UserDefault::instance().getBoolForKey(unlockKey(40)));
    const TraceEvent* flush = trace().last("flush");
    ASSERT_NE(flush, nullptr);
    EXPECT_TRUE(flush->flag("ok"));
    EXPECT_EQ(trace().count("effects-pause-all"), 1u);
    EXPECT_NE(findLabel("Next Level"), nullptr);
    EXPECT_EQ(popup->replayButton()->getPosition(), (Vec2{150, 151}));
    EXPECT_EQ(popup->nextButton()->getPosition(), (Vec2{403, 151}));

    tapNode(popup->replayButton());
    EXPECT_EQ(effectsPlayed().back(), "Other button.mp3");
    EXPECT_EQ(trace().count("effects-stop-all"), 1u);
    tapNode(popup->nextButton());  // the popup is busy: not claimed, nothing happens
    advance(0.45);
    // The one scene so far is the activity's own from open(). The replayed level enters only
    // between this check and the next, 0.1 s later.
    EXPECT_EQ(scenesEntered().size(), 1u);
    advance(0.1);
    EXPECT_EQ(scenesEntered().back(), "IntroductionScreen");
    EXPECT_EQ(lastScene()->str("transition"), "none");
    // Had the second tap counted, Next would have moved the level on to 40.
    EXPECT_EQ(RunningLevel, 39);
    EXPECT_EQ(trace().count("effects-resume-all"), 0u);
}

TEST_F(CompletePopupTest, NextOpensTheNextIntroductionThroughTheRoundFade) {
    open(38);
    tapNode(popup->nextButton());
    EXPECT_EQ(trace().count("effects-resume-all"), 1u);
    advance(0.15);
    // Next itself raises the level, here from 38 to 39, whereas Replay leaves it alone.
    EXPECT_EQ(RunningLevel, 39);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "IntroductionScreen");
    EXPECT_EQ(lastScene()->str("transition"), "roundfade");
    EXPECT_DOUBLE_EQ(lastScene()->num("duration"), 1.0);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 0u);
}

TEST_F(CompletePopupTest, OnTheLastLevelLevelLeadsToTheBookAfterAnAd) {
    open(41);
    EXPECT_TRUE(UserDefault::instance().getBoolForKey(unlockKey(42)));
    EXPECT_NE(findLabel("Level"), nullptr);
    EXPECT_EQ(findLabel("Next Level"), nullptr);
    savePicture("complete_popup_level41.png");

    tapNode(popup->nextButton());
    // The ad is requested on the tap itself, before the delay that ends in the scene change.
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 1u);
    advance(0.15);
    EXPECT_EQ(scenesEntered().back(), "LevelScreen3");
    EXPECT_EQ(lastScene()->str("transition"), "none");
    EXPECT_EQ(RunningLevel, 41);
}

TEST_F(CompletePopupTest, TheBackKeyAndTouchesOutsideTheButtonsDoNothing) {
    open(40);
    advance(1.5);  // the key listener is on by now
    const auto noticed = [&] {
        return trace().count("effect") + trace().count("store") + trace().count("host") + trace().count("scene");
    };
    // Taken after the popup has opened, so only events caused by the back key or the tap can
    // change the sum. Log events are left out of it because the tap does write one.
    const size_t before = noticed();
    harness().pressBack();
    tap({20, 20});
    advance(1.0);
    EXPECT_EQ(noticed(), before);
    EXPECT_EQ(countWhere("log", "text", "20.000000,20.000000"), 1u);  // touch-ended logs the point
    EXPECT_EQ(activity->backKeys, 1);  // this popup leaves the activity running; its handler ignores the key
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
}

TEST_F(CompletePopupTest, HindiTextsUseTheSystemFont) {
    isHindi = true;
    open(39);
    EXPECT_NE(findLabel("स्तर पूर्ण"), nullptr);
    EXPECT_NE(findLabel("अगला स्तर"), nullptr);
    savePicture("complete_popup_hindi.png");
}

TEST_F(CompletePopupTest, OnASqueezedActivityNextAnswersUpToItsOuterEdge) {
    open(38);
    activity->setScaleX(0.8f);  // as on a wide screen
    const Rect box = popup->nextButton()->getBoundingBox();
    // Converting from the button's parent includes the squeeze: at 0.8, the 4-unit offsets below
    // shrink to 3.2 units across, if nothing else scales.
    const auto at = [&](float x) { return popup->nextButton()->getParent()->convertToWorldSpace({x, box.midY()}); };
    tap(at(box.maxX() + 4.0f));
    EXPECT_EQ(trace().count("effect"), 0u);
    tap(at(box.maxX() - 4.0f));
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 1u);
    advance(0.15);
    EXPECT_EQ(RunningLevel, 39);
}

TEST_F(CompletePopupTest, ShowsThePhotoJustSavedAndEachLevelsOwnOne) {
    if (!packageBuilt()) GTEST_SKIP() << "asset package not built";
    const auto photoOfLevel = [this](int level) {
        RunningLevel = level;
        activity = runLayer<TestActivity>();
        advance(2.0);
        activity->CapturePhoto();
        frames(2);  // the capture is written when it is drawn
        activity->unscheduleAllCallbacks();
        popup = CompletePopup::create();
        activity->addChild(popup, 100, 8862);
        return popup->levelPhoto();
    };
    Sprite* photo = photoOfLevel(39);
    ASSERT_NE(photo, nullptr);
    EXPECT_NEAR(photo->getBoundingBox().size.width, 200.0f, 0.5f);
    EXPECT_NEAR(photo->getBoundingBox().size.height, 150.0f, 0.5f);
    // Under the buttons: the photo never covers what a finger taps.
    EXPECT_LT(photo->getParent()->getBoundingBox().maxY(), popup->replayButton()->getBoundingBox().minY() + 1.0f);
    // A copy of the pixels, since the next call replaces the scene that owns this sprite, and the
    // pointer must not be used after that.
    const std::vector<uint8_t> first = photo->getTexture()->pixelData();

    // The next level's photo (its own ritual name on it) is read afresh, not the first one from
    // a cache.
    Sprite* next = photoOfLevel(40);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->getTexture()->pixelData(), first);
}

TEST_F(CompletePopupTest, WithoutASavedPhotoThePanelShowsNone) {
    RunningLevel = 39;
    // The popup member is not set here, so the popup is looked up by type.
    runLayer<TestActivity>()->addChild(CompletePopup::create(), 100, 8862);
    EXPECT_EQ(findOf<CompletePopup>()->levelPhoto(), nullptr);
}
