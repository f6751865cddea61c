/*
 * Checks easing curves at two levels: first as plain functions from progress to eased progress,
 * then as wrappers around move actions on a running node. The second test compares the node's
 * position after a counted number of harness frames with the value of the curve itself, so a fault
 * in the wrapper shows apart from one in the curve. Sixty frames make one second.
 */
#include "engine/actions/Easing.hpp"

#include <gtest/gtest.h>

#include "engine/actions/Ease.hpp"
#include "engine/actions/Move.hpp"
#include "engine/scene/Node.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

TEST(Easing, CurvesAtChosenInstants) {
    struct Case { const char* name; float (*ease)(float); float t; float expected; };
    const Case cases[] = {
        {"sine out, half way", easeSineOut, 0.5f, 0.70711f},
        {"back in, half way", easeBackIn, 0.5f, -0.08770f},
        {"back in, dips below 0", easeBackIn, 0.2f, -0.04645f},
        {"back out, overshoots", easeBackOut, 0.6f, 1.09935f},
        {"back in-out, quarter", easeBackInOut, 0.25f, -0.09968f},
        {"back in-out, three quarters", easeBackInOut, 0.75f, 1.09968f},
        {"bounce out, first landing", easeBounceOut, 1.0f / 2.75f, 1.0f},
        {"bounce out, top of second hop", easeBounceOut, 1.5f / 2.75f, 0.75f},
        {"bounce in-out, half way", easeBounceInOut, 0.5f, 0.5f},
        {"bounce in-out, quarter", easeBounceInOut, 0.25f, 0.1171875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-4f);
    }
    // Every curve must start at 0 and finish at 1, however far it strays between, or a wrapped
    // action would jump at its ends.
    for (float (*ease)(float) : {easeSineOut, easeBackIn, easeBackOut, easeBackInOut, easeBounceOut, easeBounceInOut}) {
        EXPECT_NEAR(ease(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(1.0f), 1.0f, 1e-6f);
    }
    EXPECT_NEAR(easeIn(0.5f, 3.0f), 0.125f, 1e-6f);
}

TEST(Easing, WrapperFollowsCurveAndLandsExactly) {
    Harness h;
    Node* node = Node::create();
    h.run(Scene::create())->addChild(node);
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, {100, 0})));
    h.advanceFrames(36);  // t = 0.6: the overshoot
    EXPECT_NEAR(node->getPosition().x, 100.0f * easeBackOut(0.6f), 0.01f);
    h.advanceFrames(24);
    // Compared exactly, unlike the mid-flight check: the last step must leave no rounding error.
    EXPECT_EQ(node->getPosition(), (Vec2{100, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->setPosition(0, 0);
    node->runAction(EaseIn::create(MoveBy::create(1.0f, {100, 0}), 2.0f));
    h.advanceFrames(30);
    // Halfway with rate 2 gives 0.5 squared, 0.25, so 25 of 100.
    EXPECT_NEAR(node->getPosition().x, 25.0f, 0.01f);
}

}  // namespace
}  // namespace zv
