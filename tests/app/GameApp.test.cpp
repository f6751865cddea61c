/*
 * Drives the application object through launch, background and foreground, and checks what it
 * leaves behind in the store, the globals, the audio volumes and the trace. The fixture empties
 * the store and the trace before each test, so a launch counts as the first one unless the test
 * seeds keys beforehand. Timed behaviour is reached by advancing the harness clock, and the scene
 * on show is identified by the type name of its first child.
 */
#include "app/GameApp.hpp"

#include "app/SplashScreen.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/app/AppFixture.hpp"

namespace {
class GameAppTest : public AppFixture {
protected:
    GameApp app;
    // Gives an empty string when no scene is running or the scene has no children, so a comparison
    // fails cleanly instead of crashing.
    [[nodiscard]] std::string runningLayer() const {
        zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front()->typeName() : "";
    }
};
}  // namespace

TEST_F(GameAppTest, FirstLaunchRunsNoClearingPassAndSetsTheCacheIndex) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FALSE(store().getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 120);
    EXPECT_FLOAT_EQ(zv::AudioEngine::instance().getBackgroundMusicVolume(), 0.3f);
    EXPECT_EQ(zv::FileUtils::instance().searchPaths(), (std::vector<std::string>{"Ombrel", "MP3"}));
    // No pass: the only flag writes are none at all.
    for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("store"))
        EXPECT_EQ(e->str("key").rfind("SpineDataFlag_", 0), std::string::npos) << e->str("key");
    EXPECT_EQ(runningLayer(), "SplashScreen");
    // Looks at the latest host event, so this also fails if the launch makes another host call
    // after hiding the ad.
    const zv::TraceEvent* host = zv::Trace::instance().last("host");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->str("method"), "hideRectAd");
}

TEST_F(GameAppTest, AShapeReportedBeforeTheLaunchKeepsItsEdgeInset) {
    // The host may report its screen while the library starts (the runner does so at once).
    hostcb::ScreenResolution("0.6", "1.0");
    app.applicationDidFinishLaunching();
    EXPECT_EQ(I5_Width, 333);
    // The horizontal background scale is the inverse of the reported 0.6, about 1.667.
    EXPECT_NEAR(bgScaleXValue, 1.0f / 0.6f, 1e-4f);
}

// SpineResetData holds the next free journal number, counted from 1000. At 1003, three atlas names
// are stored under the keys "1000" to "1002", each with its own flag. Launch walks the journal,
// clears the flags and sets the counter back to 1000.
TEST_F(GameAppTest, LaunchAfterThreeCachedAtlasesClearsTheirFlagsAndTheNextJournalNumber) {
    store().setIntegerForKey("SpineResetData", 1003);
    const char* atlases[] = {"Bride.atlas", "Groom.atlas", "Dadi.atlas"};
    for (int i = 0; i < 3; ++i) {
        store().setStringForKey(std::to_string(1000 + i), atlases[i]);
        store().setBoolForKey(std::string("SpineDataFlag_") + atlases[i], true);
    }
    store().flush();
    // The seeding above also writes flag keys; without this clear they would be counted among the
    // launch's own writes.
    zv::Trace::instance().clear();

    app.applicationDidFinishLaunching();

    std::vector<std::string> cleared;
    for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("store"))
        if (e->str("key").rfind("SpineDataFlag_", 0) == 0) cleared.push_back(e->str("key"));
    // Four writes for three atlases: the pass goes on to number 1003, where no name is stored, so
    // the last key is the bare prefix. The order must match the journal's.
    EXPECT_EQ(cleared, (std::vector<std::string>{"SpineDataFlag_Bride.atlas", "SpineDataFlag_Groom.atlas",
                                                 "SpineDataFlag_Dadi.atlas", "SpineDataFlag_"}));
    for (const char* atlas : atlases) EXPECT_FALSE(store().getBoolForKey(std::string("SpineDataFlag_") + atlas));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
}

TEST_F(GameAppTest, SplashLeavesForTheHomeScreenAfterOneSecond) {
    app.applicationDidFinishLaunching();
    // Checks at 0.95 s and 1.05 s enclose the one-second mark without depending on the exact frame
    // in which the change happens.
    harness().advanceSeconds(0.95);
    EXPECT_EQ(runningLayer(), "SplashScreen");
    harness().advanceSeconds(0.1);
    EXPECT_EQ(runningLayer(), "MainScreenPostWed");
    const zv::TraceEvent* scene = zv::Trace::instance().last("scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->str("transition"), "none");
}

TEST_F(GameAppTest, BackgroundSilencesAndForegroundRestoresOnlyTheSwitchedOnChannels) {
    struct Case {
        bool music, vocal;
        float musicVolume, effectsVolume;
    };
    // Each row pairs the two switches with the volumes expected after the return: 0.3 for music
    // and 1.0 for effects when on, 0 when off. The volumes in the background are 0 in all four
    // rows.
    const Case cases[] = {{true, true, 0.3f, 1.0f}, {false, true, 0.0f, 1.0f}, {true, false, 0.3f, 0.0f},
                          {false, false, 0.0f, 0.0f}};
    app.applicationDidFinishLaunching();
    auto& audio = zv::AudioEngine::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " vocal " << c.vocal);
        // Set before entering the background, so the same switches hold through both calls.
        isPlayBackgroundMusic = c.music;
        isPlayVocal = c.vocal;
        app.applicationDidEnterBackground();
        EXPECT_FALSE(zv::Director::getInstance()->isAnimating());
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
        EXPECT_NE(zv::Trace::instance().last("effects-pause-all"), nullptr);
        app.applicationWillEnterForeground();
        EXPECT_TRUE(zv::Director::getInstance()->isAnimating());
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.effectsVolume);
    }
}

TEST_F(GameAppTest, EveryReplacementGivesTheIncomingSceneTheStoredVerticalScale) {
    app.applicationDidFinishLaunching();
    // Written after launch, when the splash scene already exists. The splash therefore stays at
    // 1.0, and 0.5 shows up on the scene that replaces it.
    store().setFloatForKey("Scale_Ratio", 0.5f);
    // Held by a Ref so that its scale can still be read after it has been replaced.
    const zv::Ref<zv::Scene> first = zv::Director::getInstance()->getRunningScene();
    harness().advanceSeconds(1.1);
    EXPECT_FLOAT_EQ(first->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(zv::Director::getInstance()->getRunningScene()->getScaleY(), 0.5f);
}
