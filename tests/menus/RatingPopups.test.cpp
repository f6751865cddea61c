// The rating prompt and the new-version notice.
#include "core/BuildSettings.hpp"
#include "popups/RateUsPopup.hpp"
#include "popups/UpdateAppPopup.hpp"
#include "tests/menus/MenusTestSupport.hpp"

// Opens each prompt, taps its buttons before and after they have grown, and checks the choice, the
// stored rating flag, the opened address and whether the prompt has gone. The button that opens
// the store passes the grown-ups' gate first, and the popup closes shortly after a choice. A
// counting layer beneath shows whether touches leak through.
class RatingPopups : public MenusTest {
protected:
    // A layer below the popup that records whether it saw a touch.
    void addWitness(zv::Scene* scene) {
        // Order -1 puts the layer under the popup. It would claim any touch that reached it, so a
        // count of 0 means the popup swallowed them all.
        zv::Layer* below = zv::Layer::create();
        scene->addChild(below, -1);
        harness().director().getEventDispatcher().addTouchListener(
            below, {.onBegan = [this](const zv::Touch&) { ++m_seenBelow; return true; }});
    }
    int m_seenBelow = 0;
};

TEST_F(RatingPopups, RateUsButtonsAnswerOnlyOnceGrownAndFiveStarCountsAsRated) {
    RateUsPopup* popup = runLayer<RateUsPopup>();
    // When the parent reports no scene, the parent itself is taken to be the scene, and the cast
    // is valid only then.
    addWitness(popup->getParent()->getScene() ? popup->getScene() : static_cast<zv::Scene*>(popup->getParent()));
    advance(1.0);
    tapAt(popup->rateButton());
    EXPECT_EQ(popup->choice(), 0);  // still at scale 0
    harness().tap({100, 700});       // outside the buttons: swallowed
    advance(1.6);
    trace().clear();
    tapAt(popup->rateButton());
    EXPECT_EQ(popup->choice(), 0);  // behind the grown-ups' gate
    ASSERT_TRUE(passGrownUpGate(harness()));
    EXPECT_EQ(popup->choice(), 2);
    tapAt(popup->laterButton());  // within the 3-s guard
    EXPECT_EQ(popup->choice(), 2);
    // The flag, the store page and the popup's removal are checked only after this short wait.
    advance(0.35);
    EXPECT_TRUE(zv::UserDefault::instance().getBoolForKey("UserRatingDone"));
    ASSERT_EQ(urlsOpened(), 1u);
    EXPECT_EQ(trace().last("url")->str("url"), settings::kStoreUrl);
    EXPECT_EQ(findOf<RateUsPopup>(), nullptr);
    EXPECT_EQ(m_seenBelow, 0);
}

TEST_F(RatingPopups, LaterWritesNothing) {
    RateUsPopup* popup = runLayer<RateUsPopup>();
    advance(2.6);
    trace().clear();
    tapAt(popup->laterButton());
    advance(0.35);
    // No store event at all was traced, so this answer leaves the saved data untouched.
    EXPECT_EQ(trace().count("store"), 0u);
    EXPECT_EQ(urlsOpened(), 0u);
    EXPECT_EQ(findOf<RateUsPopup>(), nullptr);
}

TEST_F(RatingPopups, UpdateButtonsGrowFromAThirdOfASecondAndYesOpensTheStore) {
    UpdateAppPopup* popup = runLayer<UpdateAppPopup>();
    addWitness(static_cast<zv::Scene*>(popup->getParent()));
    // At 0.25 s the buttons have not begun to grow, so the tap on Yes must do nothing.
    advance(0.25);
    harness().tap(zv::Harness::centreOf(popup->yesButton()));
    advance(0.5);
    EXPECT_EQ(urlsOpened(), 0u);
    EXPECT_NE(findOf<UpdateAppPopup>(), nullptr);
    advance(1.0);
    // Neither the back key nor a tap outside the buttons may dismiss the notice.
    harness().pressBack();
    harness().tap({50, 50});
    EXPECT_NE(findOf<UpdateAppPopup>(), nullptr);
    harness().tap(zv::Harness::centreOf(popup->yesButton()));
    ASSERT_TRUE(passGrownUpGate(harness()));
    advance(0.45);
    EXPECT_EQ(urlsOpened(), 1u);
    EXPECT_EQ(findOf<UpdateAppPopup>(), nullptr);
    EXPECT_EQ(m_seenBelow, 0);
}

TEST_F(RatingPopups, OverTheSqueezedBookEitherDimmerCoversTheWholeWindow) {
    for (const bool rating : {true, false}) {
        SCOPED_TRACE(rating ? "rate-us" : "update");
        setHostChannel(std::make_unique<NewVersionHost>());
        isFirstTimeOpenVersion = false;
        // The host offers a new version in both rounds, so this count decides which popup is
        // expected: 2 for the rating prompt, 0 for the update notice.
        TotalViewPlay = rating ? 2 : 0;
        runLayer<LevelScreen3>();
        frames(1);
        ASSERT_NE(rating ? static_cast<zv::Node*>(findOf<RateUsPopup>()) : findOf<UpdateAppPopup>(), nullptr);
        zv::Sprite* dimmer = findSprite("Complete_PopupBg.png");
        ASSERT_NE(dimmer, nullptr);
        const zv::Rect box = dimmer->getBoundingBox();
        // The box is in the parent's units, so its edges are converted to the window, where the
        // book's squeeze counts.
        EXPECT_LE(dimmer->getParent()->convertToWorldSpace({box.minX(), 0}).x, 0.0f);
        EXPECT_GE(dimmer->getParent()->convertToWorldSpace({box.maxX(), 0}).x, harness().director().getWinSize().width);
    }
}
