// Progress timers: how much of the picture shows at a percentage.
#include <gtest/gtest.h>

#include "engine/render/FrameCapture.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "tests/engine/render/SceneRendering.hpp"

namespace zv {
namespace {

using testpics::atDesign;

// Renders a scene holding one progress timer and counts the red pixels that show, in total and by
// half, so the tests can compare areas. The picture covers 100 × 100 = 10000 pixels, which makes
// one percent worth 100. Left and right add up to the total, while top is a separate cut of the
// same pixels.
struct Shown {
    int total, left, right, top;
};

// A 100 × 100 red picture centred on (300, 300).
Shown render(ProgressType type, float percentage, Vec2 midpoint = {0.5f, 0.5f}, Vec2 rate = {1, 1}) {
    Ref<Node> root = Node::create();
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(testpics::solidTexture(100, 100, {255, 0, 0, 255})));
    timer->setType(type);
    timer->setMidpoint(midpoint);
    timer->setBarChangeRate(rate);
    timer->setPercentage(percentage);
    timer->setPosition(300, 300);
    root->addChild(timer);
    const Framebuffer fb = renderSceneToFramebuffer(root.get());
    Shown s{0, 0, 0, 0};
    // The window is exactly the picture's square, 250 to 349 each way around (300, 300).
    for (int y = 250; y < 350; ++y)
        for (int x = 250; x < 350; ++x) {
            // A pixel counts as shown from half red upwards, which settles the blended ones along
            // a cut edge.
            if (atDesign(fb, x, y).r < 128) continue;
            ++s.total;
            s.left += x < 300;
            s.right += x >= 300;
            s.top += y >= 300;
        }
    return s;
}

TEST(ProgressTimer, RadialSweepsClockwiseFromTheTop) {
    testpics::PoolDrain drain;
    EXPECT_EQ(render(ProgressType::Radial, 0).total, 0);
    const Shown half = render(ProgressType::Radial, 50);
    EXPECT_NEAR(half.right, 5000, 60);
    EXPECT_LE(half.left, 60) << "clockwise from 12 o'clock fills the right half first";
    const Shown quarter = render(ProgressType::Radial, 25);
    // A quarter turn uncovers one 50 × 50 corner; total and top both near 2500 put it in the upper
    // half.
    EXPECT_NEAR(quarter.total, 2500, 60);
    EXPECT_NEAR(quarter.top, 2500, 60) << "the first quarter is the top-right one";
    EXPECT_EQ(render(ProgressType::Radial, 100).total, 10000);
    EXPECT_EQ(render(ProgressType::Radial, 250).total, 10000) << "clamped to 100";
}

TEST(ProgressTimer, BarGrowsFromItsMidpointAlongTheChangeRate) {
    testpics::PoolDrain drain;
    EXPECT_EQ(render(ProgressType::Bar, 0, {0, 0.5f}, {1, 0}).total, 0);
    // Midpoint x = 0 pins the left edge and rate {1, 0} changes the width alone, so 50% leaves
    // columns 250 to 299.
    const Shown fromLeft = render(ProgressType::Bar, 50, {0, 0.5f}, {1, 0});
    EXPECT_NEAR(fromLeft.left, 5000, 100);
    EXPECT_LE(fromLeft.right, 100);
    // From the centre the same 50 columns split into 25 on each side, 2500 pixels each.
    const Shown centred = render(ProgressType::Bar, 50, {0.5f, 0.5f}, {1, 0});
    EXPECT_NEAR(centred.left, 2500, 100);
    EXPECT_NEAR(centred.right, 2500, 100);
    EXPECT_NEAR(render(ProgressType::Bar, 50, {0.5f, 0}, {0, 1}).total, 5000, 100);
    EXPECT_EQ(render(ProgressType::Bar, 100, {0, 0.5f}, {1, 0}).total, 10000);
}

}  // namespace
}  // namespace zv
