/*
 * Drives AnimationState with chosen time steps and checks the pose, the queue and the listener
 * calls that result. The fixture gives each test new data, a skeleton and a state; a test then
 * sets or queues entries on numbered tracks and advances with step or run. Time moves through the
 * state into the bones' local pose, and from there into world transforms. The expected numbers
 * follow from the key times and values of the arm rig, so editing that rig shifts them.
 */
#include "engine/skeleton/AnimationState.hpp"

#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv::skeleton {
namespace {

using testing::armData;
using testing::near;

// Durations in the fixture: wave 2.0, reach 0.5, blink 0.5, shuffle 0.4, spin 1.0.
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = armData();
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(*data);
        state = std::make_unique<AnimationState>(*data);
    }
    // One frame as the node runs it.
    void step(float dt) {
        // The clock moves first so that apply poses the skeleton at the new time. World transforms
        // come last because they are computed from the local pose that apply has just written.
        state->update(dt);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }
    // Takes whole frames and so can overshoot: 0.25 s in frames of 0.1 would take three. The small
    // tolerance absorbs rounding in the sum that could otherwise add one more frame.
    void run(float seconds, float frame = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-6f; t += frame) step(frame);
    }
    std::string current(int track = 0) {
        TrackEntry* e = state->getCurrent(track);
        return e ? e->getAnimationName() : "-";
    }
    Bone& bone(const char* name) { return *skeleton->findBone(name); }

    // Declared first so that it is destroyed last, after the skeleton and the state that are built
    // from it.
    Ref<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

TEST_F(AnimationStateTest, SetReplacesTheCurrentEntryAndDropsTheQueue) {
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(5), nullptr);  // never used
    ASSERT_NE(state->setAnimation(1, "wave", true), nullptr);
    state->addAnimation(1, "reach", false, 0);
    ASSERT_NE(state->getCurrent(1)->getNext(), nullptr);
    EXPECT_EQ(state->getCurrent(1)->getNext()->getAnimationName(), "reach");
    state->setAnimation(1, "blink", false);
    EXPECT_EQ(current(1), "blink");
    EXPECT_EQ(state->getCurrent(1)->getNext(), nullptr);
    EXPECT_EQ(current(0), "-");

    setLogToStderr(false);
    // Names are matched by case, so "Blink" does not find "blink". A failed call returns null and
    // leaves the track as it was, which the last check confirms.
    EXPECT_EQ(state->setAnimation(1, "Blink", false), nullptr);
    EXPECT_EQ(state->addAnimation(0, "nope", false, 0), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "wave", false), nullptr);
    setLogToStderr(true);
    EXPECT_EQ(current(1), "blink");
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenTheOneBeforeEndsAndCarriesTheRest) {
    struct Case {
        const char* name;
        bool firstLoops;
        float played;   // time the first entry has played when the second is queued
        float delay;
        float startsAt; // track time of the first entry at which the second becomes current
    };
    const Case cases[] = {
        {"one-shot, delay 0", false, 0.0f, 0.0f, 1.0f},
        {"one-shot, negative delay starts early", false, 0.0f, -0.25f, 0.75f},
        {"positive delay counts from the first's start", false, 0.1f, 0.3f, 0.3f},
        {"looping: at its next loop end", true, 2.5f, 0.0f, 3.0f},
        {"looping, not yet played: its first loop end", true, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new skeleton and state for each case, so that no track time or queue carries
        // over from the one before.
        SetUp();
        state->setAnimation(0, "spin", c.firstLoops);
        if (c.played > 0) step(c.played);
        TrackEntry* queued = state->addAnimation(0, "reach", false, c.delay);
        ASSERT_NE(queued, nullptr);
        // The delay is resolved when the entry is queued, into a track time of the entry before
        // it. Zero or less counts from an end of that entry: 1.0 - 0.25 = 0.75 for the one-shot,
        // while a loop that has played 2.5 finishes its current pass at 3.0.
        EXPECT_FLOAT_EQ(queued->getDelay(), c.startsAt);
        // Stops 0.01 s short of the switch. The next step of 0.05 s crosses it, and the remaining
        // 0.04 s must be played by the new entry within the same update.
        step(c.startsAt - c.played - 0.01f);
        EXPECT_EQ(current(), "spin");
        step(0.05f);
        ASSERT_EQ(current(), "reach");
        EXPECT_NEAR(state->getCurrent(0)->getTrackTime(), 0.04f, 1e-4f);  // time past the switch
        EXPECT_EQ(state->getCurrent(0)->getNext(), nullptr);
    }
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackStartsAfterItsDelay) {
    TrackEntry* e = state->addAnimation(2, "reach", false, 0.5f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(state->getCurrent(2), e);
    step(0.4f);
    EXPECT_FLOAT_EQ(bone("upper").x, 0.0f);  // still waiting
    EXPECT_FLOAT_EQ(e->getTrackTime(), 0.0f);
    // 0.75 s in total minus the 0.5 s delay leaves 0.25 s, half of reach, so x is halfway from 0
    // to 10.
    step(0.35f);
    EXPECT_NEAR(e->getTrackTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(bone("upper").x, 5.0f, 1e-3f);
}

TEST_F(AnimationStateTest, FinishedOneShotLeavesItsTrackAndKeepsItsLastPose) {
    state->setAnimation(1, "reach", false);
    run(0.45f);
    EXPECT_EQ(current(1), "reach");
    EXPECT_TRUE(state->getCurrent(1)->getNext() == nullptr);
    run(0.1f);
    EXPECT_EQ(state->getCurrent(1), nullptr);
    // The last frame was shown, not the one before the end.
    EXPECT_FLOAT_EQ(bone("upper").x, 10.0f);
    EXPECT_FLOAT_EQ(bone("upper").scaleX, 2.0f);
    run(1.0f);
    EXPECT_FLOAT_EQ(bone("upper").x, 10.0f);
    // With something queued it is not removed but replaced.
    state->setAnimation(1, "reach", false);
    state->addAnimation(1, "blink", false, 0);
    // Reach ends after 0.5 s, which leaves blink about 0.1 s into its own 0.5 s and therefore
    // still current.
    run(0.6f);
    EXPECT_EQ(current(1), "blink");
}

TEST_F(AnimationStateTest, LoopWrapsAroundAndSetAgainRestarts) {
    state->setAnimation(0, "spin", true);
    step(1.25f);
    EXPECT_EQ(current(), "spin");
    EXPECT_NEAR(state->getCurrent(0)->getAnimationTime(), 0.25f, 1e-5f);
    // The keys go from 170 to -170, and rotation takes the short way of 20 degrees across 180. A
    // quarter of that gives 175, added to the setup rotation of 90.
    EXPECT_NEAR(bone("upper").rotation, 90.0f + 175.0f, 1e-3f);
    EXPECT_TRUE(state->getCurrent(0)->isComplete());
    state->setAnimation(0, "spin", true);
    EXPECT_FLOAT_EQ(state->getCurrent(0)->getTrackTime(), 0.0f);
    // A step of zero still applies the pose, here the first key of the restarted entry.
    step(0.0f);
    EXPECT_NEAR(bone("upper").rotation, 90.0f + 170.0f, 1e-3f);
}

TEST_F(AnimationStateTest, ReplacingPutsPropertiesOnlyTheOldEntryKeyedBackToSetup) {
    state->setAnimation(1, "reach", true);
    step(0.25f);
    EXPECT_NEAR(bone("upper").x, 5.0f, 1e-3f);
    state->setAnimation(1, "wave", true);
    // Wave keys the lower bone's rotation and nothing on the upper one, so the translation and
    // scale left by reach must return to 0 and 1. Halfway through its symmetric curve, wave adds
    // 45 to the setup rotation of -90.
    step(0.5f);
    EXPECT_FLOAT_EQ(bone("upper").x, 0.0f);
    EXPECT_FLOAT_EQ(bone("upper").scaleX, 1.0f);
    EXPECT_NEAR(bone("lower").rotation, -45.0f, 1e-3f);
    // clearTrack leaves the pose alone.
    state->clearTrack(1);
    step(0.1f);
    EXPECT_EQ(state->getCurrent(1), nullptr);
    EXPECT_NEAR(bone("lower").rotation, -45.0f, 1e-3f);
}

TEST_F(AnimationStateTest, HigherTracksApplyOverLowerOnes) {
    state->setAnimation(0, "wave", true);
    state->setAnimation(1, "reach", true);
    step(0.25f);
    EXPECT_NEAR(bone("lower").rotation, -90.0f + 90.0f * 0.182356f, 1e-3f);  // only track 0 keys it
    EXPECT_NEAR(bone("upper").x, 5.0f, 1e-3f);
    state->setAnimation(1, "spin", true);
    // Track 0 keeps its own time when track 1 is replaced: 0.25 + 0.75 puts wave at 1.0, where its
    // key of 90 cancels the setup rotation of -90.
    step(0.75f);
    EXPECT_FLOAT_EQ(bone("upper").x, 0.0f);
    EXPECT_NEAR(bone("lower").rotation, 0.0f, 1e-3f);  // wave at 1.0
    state->clearTracks();
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, ListenerHearsStartsEventsCompletionsAndEnds) {
    std::vector<std::string> heard;
    state->setListener([&](TrackEntry& e, TrackEvent type, const Event* event) {
        // Indexed by the numeric value of TrackEvent, so the order of these names has to match the
        // enum.
        const char* names[] = {"start", "end", "complete", "event"};
        heard.push_back(e.getAnimationName() + ":" + names[int(type)] + (event ? ":" + event->data->name : ""));
    });
    state->setAnimation(0, "wave", false);
    state->addAnimation(0, "reach", false, 0);
    // Wave takes 2.0 s and reach 0.5 s, so 2.7 s covers both ends. The expected list also fixes
    // the order at the switch: complete, then end, then the next entry's start.
    run(2.7f, 0.1f);
    const std::vector<std::string> want = {"wave:start", "wave:event:step", "wave:event:clap", "wave:complete",
                                           "wave:end", "reach:start", "reach:complete", "reach:end"};
    EXPECT_EQ(heard, want);
}

TEST_F(AnimationStateTest, PairsQueuedWhenTheQueueRunsOutAlternateForever) {
    // The game's idle keeper: whenever nothing is queued after the current entry, queue a pair.
    std::vector<std::string> started;
    state->setListener([&](TrackEntry& e, TrackEvent type, const Event*) {
        if (type == TrackEvent::Start) started.push_back(e.getAnimationName());
    });
    state->setAnimation(1, "spin", true);
    for (int frame = 0; frame < 60 * 6; ++frame) {
        TrackEntry* e = state->getCurrent(1);
        // True again once blink becomes current, since reach still has blink behind it. The next
        // pair is thus queued while blink plays, before the track can run empty.
        if (!e || !e->getNext()) {
            state->addAnimation(1, "reach", false, 0);
            state->addAnimation(1, "blink", false, 0);
        }
        step(1.0f / 60.0f);
        ASSERT_NE(state->getCurrent(1), nullptr) << "frame " << frame;
    }
    // Spin gives way at 1.0 s and a new entry follows every 0.5 s, about ten in the six seconds;
    // the bound leaves room for frame rounding.
    ASSERT_GE(started.size(), 9u);
    EXPECT_EQ(started[0], "spin");
    for (size_t i = 1; i < started.size(); ++i) EXPECT_EQ(started[i], i % 2 ? "reach" : "blink") << i;
}

TEST_F(AnimationStateTest, TimeScalesSlowTheState) {
    state->setTimeScale(0.5f);
    TrackEntry* e = state->setAnimation(0, "spin", true);
    e->setTimeScale(0.5f);
    // Both scales multiply: 1.0 * 0.5 * 0.5 = 0.25.
    step(1.0f);
    EXPECT_NEAR(e->getTrackTime(), 0.25f, 1e-6f);
}

}  // namespace
}  // namespace zv::skeleton
