/*
 * Checks how the player moves between levels: the names and keys tied to a level id, the scene and
 * transition each navigation call produces, when an ad is requested, and that the last level leads
 * back to the book. Tests set the RunningLevel global, call a navigation function, let the harness
 * advance and then read the trace. That global and the trace carry over within a test, so loops
 * set or clear them again for each case.
 */
#include "core/Navigation.hpp"

#include "common/ActivityLayer.hpp"
#include "common/CommonBotton.hpp"
#include "core/Globals.hpp"

#include "core/TransitionRoundFade.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "menus/IntroductionScreen.hpp"
#include "menus/LevelScreen3.hpp"
#include "tests/app/AppFixture.hpp"

namespace {
class LevelFlowTest : public AppFixture {
protected:
    // Navigation replaces a running scene, so an empty one is started first. The trace is cleared
    // last, which keeps this setup out of what the tests count.
    void SetUp() override {
        AppFixture::SetUp();
        harness().run(zv::Scene::create());
        harness().step();
        zv::Trace::instance().clear();
    }
    [[nodiscard]] const zv::TraceEvent* lastScene() const { return zv::Trace::instance().last("scene"); }
};
}  // namespace

TEST_F(LevelFlowTest, ViewNameInBothLanguagesAndForAnUnknownId) {
    struct Case {
        int level;
        bool hindi;
        const char* name;
    };
    // Ids 38 to 41 have a name in both languages. Ids 1 and 42 lie on either side of that range
    // and must give an empty name, not one left over from a neighbour.
    const Case cases[] = {{38, false, "Vidaai"},           {38, true, "विदाई"},
                          {39, false, "Griha Lakshmi"},    {39, true, "गृह लक्ष्मी"},
                          {40, false, "Fishing the ring"}, {40, true, "अंगूठी ढूंढ रहा है"},
                          {41, false, "Reception"},        {41, true, "रिसेप्शन"},
                          {1, false, ""},                  {42, true, ""}};
    for (const Case& c : cases) {
        RunningLevel = c.level;
        isHindi = c.hindi;
        EXPECT_EQ(ViewName(), c.name) << c.level << (c.hindi ? " hi" : " en");
    }
}

TEST_F(LevelFlowTest, EachWayNamesItsSceneTransitionAndDuration) {
    struct Case {
        const char* name;
        void (*go)();
        const char* scene;
        const char* transition;
        double duration;
        int levelAfter;
    };
    // The two calls that lead onward raise the level from 38 to 39 and differ in their transition;
    // the way back to the book leaves it at 38.
    const Case cases[] = {
        {"GlobalNext", GlobalNext, "IntroductionScreen", "roundfade", 1.0, 39},
        {"GlobleNext", GlobleNext, "IntroductionScreen", "none", 0.0, 39},
        {"gotoLevelScreen", gotoLevelScreen, "LevelScreen3", "fade", 0.1, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because the row before may have raised it.
        RunningLevel = 38;
        zv::Trace::instance().clear();
        c.go();
        harness().step();
        const zv::TraceEvent* scene = lastScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->str("name"), c.scene);
        EXPECT_EQ(scene->str("transition"), c.transition);
        EXPECT_NEAR(scene->num("duration"), c.duration, 1e-6);
        EXPECT_EQ(RunningLevel, c.levelAfter);
        // Longer than the longest transition here, 1.0 s, so the next row does not start in the
        // middle of a fade.
        harness().advanceSeconds(1.2);
    }
}

TEST_F(LevelFlowTest, EachLevelsFirstSceneReportsItsScreenName) {
    struct Case {
        int level;
        const char* layer;
        const char* screen;
    };
    const Case cases[] = {{38, "VidayView", "Zorvelle : VidayView"},
                          {39, "GruhPravesh", "Zorvelle : gruh pravesh"},
                          {40, "RingFinding1", "Zorvelle : RingFinding1"},
                          {41, "Reception_Decoration", "Zorvelle : Reception_Decoration"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        zv::Trace::instance().clear();
        const LevelEntry* level = findLevel(c.level);
        ASSERT_NE(level, nullptr);
        // The scene is created but not run: the screen name must already be in the trace after
        // creation.
        zv::Ref<zv::Scene> scene = createSceneNamed(level->firstScene);
        ASSERT_TRUE(scene);
        ASSERT_FALSE(scene->getChildren().empty());
        EXPECT_STREQ(scene->getChildren().front()->typeName(), c.layer);
        const zv::TraceEvent* screen = zv::Trace::instance().last("screen");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->str("name"), c.screen);
    }
    // Past the last id the lookup gives null and navigation reports false, so callers can test for
    // the end.
    EXPECT_EQ(findLevel(42), nullptr);
    EXPECT_FALSE(goToFirstSceneOfLevel(42));
}

TEST_F(LevelFlowTest, OnlyTheWayBackToTheBookAsksForAnAd) {
    // Counts over the whole trace since setup, so the final 1 also shows that the earlier calls
    // added none.
    const auto adRequests = [] {
        size_t n = 0;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("host")) n += e->str("method") == "showInterstitialAd";
        return n;
    };
    RunningLevel = 38;
    GlobalNext();
    GlobleNext();
    harness().advanceSeconds(1.5);
    EXPECT_EQ(adRequests(), 0u);
    gotoLevelScreen();
    // Read without a step in between: the request has to be made during the call itself, not in a
    // later frame.
    EXPECT_EQ(adRequests(), 1u);
}

TEST_F(LevelFlowTest, LevelUnlockedStoresTheNextLevelsKey) {
    RunningLevel = 39;
    // Finishing 39 opens 40. Checking that 41 stays locked catches an unlock that reaches too far.
    LevelUnlocked();
    EXPECT_TRUE(store().getBoolForKey("Level_40_Unlocked"));
    EXPECT_FALSE(store().getBoolForKey("Level_41_Unlocked"));
    EXPECT_EQ(unlockKey(40), "Level_40_Unlocked");
}

// Follows one fade of 1.0 s: the iris shrinks during the first half, the scenes swap at 0.5 s and
// the incoming scene runs alone at the end. Touches are suspended while the transition runs.
TEST_F(LevelFlowTest, RoundFadeClosesSwapsAndOpensWithTouchesOff) {
    zv::Ref<zv::Scene> outgoing = harness().runningScene();
    // Both scenes are held by Refs because their visibility is read after the director has moved
    // on from them.
    zv::Ref<zv::Scene> incoming = IntroductionScreen::createScene();
    zv::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0f, incoming.get()));
    harness().step();
    zv::Scene* transition = harness().runningScene();
    ASSERT_TRUE(transition->isTransition());
    // The iris has no accessor, so it is picked out as the transition's Sprite child.
    zv::Node* iris = nullptr;
    for (zv::Node* child : transition->getChildren())
        if (dynamic_cast<zv::Sprite*>(child)) iris = child;
    ASSERT_NE(iris, nullptr);
    EXPECT_GT(iris->getScale(), 16.0f);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(zv::Director::getInstance()->getEventDispatcher().areTouchesSuspended());

    harness().advanceSeconds(0.25);
    // At a quarter of the duration the iris is halfway through closing: smaller than at the start,
    // but not yet down to 1.
    EXPECT_LT(iris->getScale(), 16.0f);
    EXPECT_GT(iris->getScale(), 1.0f);
    EXPECT_FALSE(incoming->isVisible());
    harness().advanceSeconds(0.27);  // past d/2: the scenes have swapped
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(outgoing->isVisible());
    // Brings the total to 1.02 s plus the first step, just past the end. The director must then
    // run the incoming scene itself and no longer the transition that wrapped it.
    harness().advanceSeconds(0.5);
    EXPECT_EQ(harness().runningScene(), incoming.get());
    EXPECT_FALSE(zv::Director::getInstance()->getEventDispatcher().areTouchesSuspended());
}

TEST_F(LevelFlowTest, TheMenuScreensReportTheirAnalyticsNames) {
    const auto screens = [] {
        std::vector<std::string> names;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("screen")) names.push_back(e->str("name"));
        return names;
    };
    RunningLevel = 38;
    harness().run(IntroductionScreen::createScene());
    harness().step();
    harness().run(LevelScreen3::createScene());
    harness().step();
    const std::vector<std::string> names = screens();
    // Looks for each name anywhere in the list, so the order of the reports and any further names
    // do not matter.
    for (const char* expected : {"Zorvelle : IntroductionScreen", "LevelScreen3", "Quillomb : MoreAppBTNCommon"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

TEST_F(LevelFlowTest, NeitherSceneOfTheLastLevelCanBeSkipped) {
    // These globals are otherwise set by the app's launch, which this fixture does not run.
    isIphone5 = true;
    I5_Width = 120;
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    for (const char* sceneName : {"Reception_Decoration", "Prank_view"}) {
        SCOPED_TRACE(sceneName);
        RunningLevel = kLastLevel;
        zv::Trace::instance().clear();
        harness().run(createSceneNamed(sceneName));
        harness().advanceSeconds(2.5);  // the skip button would be shown by now
        CommonBotton* overlay = harness().findOf<CommonBotton>();
        ASSERT_NE(overlay, nullptr);
        // The button still exists but is parked at the out-of-sight position, so its position is
        // checked and not its absence.
        EXPECT_EQ(overlay->skipButton()->getPosition(), ActivityLayer::kOutOfSight);
        // Where the skip button would be: nothing asks for a video, and a reward that comes
        // anyway opens nothing.
        harness().tap({win.width - 80.0f, win.height - 90.0f});
        // Stands in for a reward arriving from the host, to show that the flag alone does not move
        // the game on.
        store().setBoolForKey("VideoWatchToSkipLevel", true);
        harness().advanceSeconds(1.0);
        EXPECT_EQ(countWhere("host", "method", "showVideoAd"), 0u);
        EXPECT_EQ(RunningLevel, kLastLevel);
        for (const std::string& entered : scenesEntered()) EXPECT_NE(entered, "IntroductionScreen");
        // The store lives on into the next pass of the loop, where a flag left on would be present
        // from the start.
        store().setBoolForKey("VideoWatchToSkipLevel", false);
    }
}

TEST_F(LevelFlowTest, NoWayOnFromTheLastLevelSetsAnIdWithoutALevel) {
    // The skip's and the level-complete popup's next steps, taken on the last level.
    for (void (*next)() : {&GlobleNext, &GlobalNext}) {
        RunningLevel = kLastLevel;
        zv::Trace::instance().clear();
        next();
        harness().advanceSeconds(1.5);
        EXPECT_EQ(RunningLevel, kLastLevel);
        ASSERT_FALSE(scenesEntered().empty());
        EXPECT_EQ(scenesEntered().back(), "LevelScreen3");
    }
    // Every other level leads to the next one's story.
    for (int id = kFirstLevel; id < kLastLevel; ++id) {
        RunningLevel = id;
        GlobleNext();
        // A short wait is enough, as GlobleNext changes scenes without a transition.
        harness().advanceSeconds(0.1);
        // The trace is not cleared in this loop, so it is the level id that proves each call moved
        // on by one.
        EXPECT_EQ(RunningLevel, id + 1);
        EXPECT_EQ(scenesEntered().back(), "IntroductionScreen");
    }
}
