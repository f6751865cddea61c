/*
 * Drives two small scenes from a tap on the done button to what follows it: the level-complete
 * popup where no next scene is named, or a change to the named scene. The start helper sets the
 * level, runs the scene for one step and finds it in the tree. The tests then tap and advance the
 * clock, since the effects take time, and read the outcome from the tree, the store and the trace.
 */
#include "rituals/StandInActivity.hpp"

#include "common/CommonBotton.hpp"
#include "engine/render/Sprite.hpp"
#include "popups/CompletePopup.hpp"
#include "tests/app/AppFixture.hpp"

namespace {
// Stand-ins of their own, so that these tests hold whichever activities are built for real.
ZV_STAND_IN_ACTIVITY(StandInLastScene, {.screenName = "Zorvelle : StandInLastScene", .background = "Viday_BG.png"});
ZV_STAND_IN_ACTIVITY(StandInFirstScene, {.screenName = "Zorvelle : StandInFirstScene",
                                         .background = "RF_bg.png",
                                         .nextScene = "RingFinding2",
                                         .nextChange = SceneChange::fade(0.5f)});

class StandInActivityTest : public AppFixture {
protected:
    // Gives null when the running scene holds no T, so callers assert before using the result.
    template <class T>
    T* start(int level) {
        RunningLevel = level;
        store().setIntegerForKey("SpineIndex", 1);
        harness().run(T::createScene());
        harness().step();
        return harness().findOf<T>();
    }
};
}  // namespace

TEST_F(StandInActivityTest, DoneSavesThePhotoThenOpensTheLevelCompletePopup) {
    StandInLastScene* activity = start<StandInLastScene>(38);
    ASSERT_NE(activity, nullptr);
    ASSERT_NE(activity->overlay(), nullptr);
    harness().tap(zv::Harness::centreOf(activity->done()));
    harness().advanceSeconds(0.3);
    EXPECT_EQ(harness().findOf<CompletePopup>(), nullptr) << "the tap effect plays first";
    // 0.3 + 0.7 makes one second since the tap, enough for the effect to end and the popup to
    // open.
    harness().advanceSeconds(0.7);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Image_Save.png"));
    EXPECT_NE(harness().findOf<CompletePopup>(), nullptr);
    // Finishing level 38 unlocks the one after it, 38 + 1 = 39.
    EXPECT_TRUE(store().getBoolForKey("Level_39_Unlocked"));
    EXPECT_EQ(TotalViewPlay, 1) << "the phase shower counts a completed play";
    EXPECT_GE(zv::Trace::instance().count("screen"), 1u);
}

TEST_F(StandInActivityTest, TheFirstSceneOfATwoSceneLevelLeadsToItsSecondScene) {
    StandInFirstScene* activity = start<StandInFirstScene>(40);
    ASSERT_NE(activity, nullptr);
    harness().tap(zv::Harness::centreOf(activity->done()));
    harness().advanceSeconds(0.5);
    const zv::TraceEvent* scene = zv::Trace::instance().last("scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->str("name"), "RingFinding2");
    EXPECT_EQ(scene->str("transition"), "fade");
    // Finishing level 40 would set this flag for 41.
    EXPECT_FALSE(store().getBoolForKey("Level_41_Unlocked")) << "the level is not finished yet";
}
