/*
 * Checks how animations pose a skeleton: easing curves, bone, slot and draw order keys, and the
 * events fired between two times. The fixture loads the shared arm data and builds a fresh
 * skeleton for each test. A test then applies an animation at a chosen time and reads the bones or
 * slots back. The time of the previous call is passed in as well, and it decides which events
 * fire.
 */
#include "engine/skeleton/Animation.hpp"

#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.hpp"
#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv::skeleton {
namespace {

using testing::armData;
using testing::near;

TEST(Curve, EasedFractionAtChosenInstants) {
    // p is the fraction of time between two keys, and expected is the fraction of the way between
    // their values.
    struct Case {
        const char* name;
        Curve curve;
        float p;
        float expected;
    };
    const Case cases[] = {
        {"linear, a third", Curve{}, 0.33f, 0.33f},
        {"stepped holds", Curve{Curve::Type::Stepped}, 0.99f, 0.0f},
        {"symmetric ease, half way", Curve::bezier(0.25f, 0, 0.75f, 1), 0.5f, 0.5f},
        {"symmetric ease, a quarter", Curve::bezier(0.25f, 0, 0.75f, 1), 0.25f, 0.182356f},
        {"ease in", Curve::bezier(0.5f, 0, 1, 1), 0.3f, 0.106682f},
        {"overshoot", Curve::bezier(0, 0.8f, 0.2f, 1.4f), 0.7f, 1.111008f},
        {"ends are exact", Curve::bezier(0.9f, -3, 0.1f, 4), 1.0f, 1.0f},
        {"x outside [0, 1] is clamped", Curve::bezier(-2, 0, 3, 1), 0.5f, 0.5f},
    };
    // The overshoot case goes past 1, as a control point's y may lie outside [0, 1]. In the
    // clamping case x values of -2 and 3 become 0 and 1, which turns the curve into a straight
    // line and gives 0.5 at 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.apply(c.p), c.expected, 1e-4f);
    }
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = armData();
        // Stops the setup here, before the null data would be dereferenced.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(*data);
    }
    // Poses the skeleton at one time, without looping or collecting events, and returns the bone's
    // own rotation. The animation and the bone must exist, as neither lookup is checked.
    float at(const char* animation, float time, const char* bone) {
        data->findAnimation(animation)->apply(*skeleton, -1, time, false, nullptr, nullptr);
        return skeleton->findBone(bone)->rotation;
    }
    // Declared before the skeleton and so destroyed after it, as the skeleton is built from this
    // data.
    Ref<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

TEST_F(AnimationTest, RotateKeysWithBezierSteppedAndHold) {
    struct Case {
        float time;
        float rotation;  // setup -90 plus the keyed angle
    };
    // At 0.25 s the symmetric ease gives 0.182356 of the 90 degrees, so -90 + 16.41 = -73.59. The
    // value reached at 1 s holds until the key at 2 s, where it jumps to -45, and times past the
    // last key keep that.
    const Case cases[] = {{0.0f, -90.0f}, {0.25f, -90.0f + 90.0f * 0.182356f}, {0.5f, -45.0f},
                          {1.0f, 0.0f},   {1.5f, 0.0f},                        {1.99f, 0.0f},
                          {2.0f, -45.0f}, {10.0f, -45.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(at("wave", c.time, "lower"), c.rotation, 1e-3f);
    }
}

TEST_F(AnimationTest, RotationJoinsKeysTheShortWayRound) {
    // 170 to -170 passes through 180, not through 0.
    EXPECT_NEAR(at("spin", 0.5f, "upper"), 90.0f + 180.0f, 1e-3f);
    // The short way is 20 degrees, so a quarter of it adds 5 to 170. The bone's setup angle of 90
    // comes on top.
    EXPECT_NEAR(at("spin", 0.25f, "upper"), 90.0f + 175.0f, 1e-3f);
}

TEST_F(AnimationTest, TranslateAndScaleAreRelativeToTheSetupPose) {
    Animation* reach = const_cast<Animation*>(data->findAnimation("reach"));
    reach->apply(*skeleton, -1, 0.25f, false, nullptr, nullptr);
    const Bone* upper = skeleton->findBone("upper");
    EXPECT_TRUE(near(upper->x, 5.0f) && near(upper->y, -2.0f));
    EXPECT_TRUE(near(upper->scaleX, 1.5f) && near(upper->scaleY, 0.75f));
}

TEST_F(AnimationTest, SlotAttachmentColourAndDrawOrderKeys) {
    const Animation* blink = data->findAnimation("blink");
    Slot* slot = skeleton->findSlot("lower_slot");
    blink->apply(*skeleton, -1, 0.1f, false, nullptr, nullptr);
    EXPECT_EQ(slot->getAttachmentKey(), "lower");
    EXPECT_NEAR(slot->getColor().a, 0.8f, 1e-4f);
    // The slot is expected to be empty at this time, and a later key fills it again.
    blink->apply(*skeleton, -1, 0.3f, false, nullptr, nullptr);
    EXPECT_EQ(slot->getAttachment(), nullptr);
    blink->apply(*skeleton, -1, 0.6f, false, nullptr, nullptr);
    ASSERT_NE(slot->getAttachment(), nullptr);
    EXPECT_EQ(slot->getAttachment()->path, "dot");
    EXPECT_FLOAT_EQ(slot->getColor().a, 0.0f);

    const Animation* shuffle = data->findAnimation("shuffle");
    // Joins the slot names in drawing order, each followed by a space, so that a whole order
    // compares as one string.
    auto names = [&] {
        std::string s;
        for (const Slot* sl : skeleton->drawOrder()) s += sl->name() + " ";
        return s;
    };
    shuffle->apply(*skeleton, -1, 0.1f, false, nullptr, nullptr);  // before the first key: setup
    EXPECT_EQ(names(), "upper_slot lower_slot hand_slot ");
    shuffle->apply(*skeleton, -1, 0.3f, false, nullptr, nullptr);
    EXPECT_EQ(names(), "lower_slot hand_slot upper_slot ");
    shuffle->apply(*skeleton, -1, 0.5f, false, nullptr, nullptr);  // a key without offsets restores it
    EXPECT_EQ(names(), "upper_slot lower_slot hand_slot ");
}

TEST_F(AnimationTest, EventsFireInTheirIntervalAndWrapWithTheLoop) {
    const Animation* wave = data->findAnimation("wave");
    std::vector<const Event*> events;
    // The event at 0.5 s fires because the end of the interval is included; the next call starts
    // at 0.5 and must leave it out.
    wave->apply(*skeleton, 0.4f, 0.5f, true, &events, nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->data->name, "step");
    EXPECT_EQ(events[0]->intValue, 3);  // inherited from the declaration
    events.clear();
    wave->apply(*skeleton, 0.5f, 0.6f, true, &events, nullptr);
    EXPECT_TRUE(events.empty());  // (last, now]: not twice
    // The last time is greater than the current one, so the interval runs from 1.9 s to the end
    // and on from 0 to 0.6 s, passing the event at 0.5 s once.
    wave->apply(*skeleton, 1.9f, 0.6f, true, &events, nullptr);  // wrapped past the end
    EXPECT_EQ(events.size(), 1u);
    events.clear();
    wave->apply(*skeleton, 1.0f, 1.6f, false, &events, nullptr);
    ASSERT_EQ(events.size(), 1u);
    // This key carries a value of its own, which takes the place of the declared 3.
    EXPECT_EQ(events[0]->intValue, 7);
}

}  // namespace
}  // namespace zv::skeleton
