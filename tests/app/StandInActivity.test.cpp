#include "rituals/StandInActivity.hpp"

#include "common/CommonBotton.hpp"
#include "engine/render/Sprite.hpp"
#include "popups/CompletePopup.hpp"
#include "rituals/farewell/VidayView.hpp"
#include "rituals/ring_finding/RingFinding1.hpp"
#include "tests/app/AppFixture.hpp"

namespace {
class StandInActivityTest : public AppFixture {
protected:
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
    VidayView* activity = start<VidayView>(38);
    ASSERT_NE(activity, nullptr);
    ASSERT_NE(activity->overlay(), nullptr);
    harness().tap(zv::Harness::centreOf(activity->done()));
    harness().advanceSeconds(0.3);
    EXPECT_EQ(harness().findOf<CompletePopup>(), nullptr) << "the tap effect plays first";
    harness().advanceSeconds(0.7);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Image_Save.png"));
    EXPECT_NE(harness().findOf<CompletePopup>(), nullptr);
    EXPECT_TRUE(store().getBoolForKey("Level_39_Unlocked"));
    EXPECT_EQ(TotalViewPlay, 1) << "the phase shower counts a completed play";
    EXPECT_GE(zv::Trace::instance().count("screen"), 1u);
}

TEST_F(StandInActivityTest, TheFirstSceneOfATwoSceneLevelLeadsToItsSecondScene) {
    RingFinding1* activity = start<RingFinding1>(40);
    ASSERT_NE(activity, nullptr);
    harness().tap(zv::Harness::centreOf(activity->done()));
    harness().advanceSeconds(0.5);
    const zv::TraceEvent* scene = zv::Trace::instance().last("scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->str("name"), "RingFinding2");
    EXPECT_EQ(scene->str("transition"), "fade");
    EXPECT_FALSE(store().getBoolForKey("Level_41_Unlocked")) << "the level is not finished yet";
}
