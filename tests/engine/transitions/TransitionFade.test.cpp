/*
 * Fades between two plain coloured scenes on the test harness and checks centre pixels, scene
 * life-cycle counts, touches and trace records. Each test runs the outgoing scene first, then a
 * fade that wraps the incoming one. The fade is itself the running scene until its time is up, and
 * then the incoming scene takes its place. Frames have to be stepped for any of this to happen, so
 * the frame counts are part of what is tested.
 */
#include "engine/transitions/TransitionFade.hpp"

#include <gtest/gtest.h>

#include "engine/testing/Harness.hpp"
#include "tests/engine/transitions/TransitionTestScenes.hpp"

namespace zv {
namespace {

using testing::centrePixel;
using testing::colorScene;
using testing::ColorScreen;

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kBlue{0, 0, 255};

TEST(TransitionFade, FadesThroughBlackAndHandsOverAtTheEnd) {
    Harness h;
    ColorScreen* red = nullptr;
    ColorScreen* blue = nullptr;
    // Kept so that they can be looked at after the transition has let them go.
    Ref<Scene> outgoing = h.run(colorScene(kRed, "RedScreen", &red));
    Ref<Scene> incoming = colorScene(kBlue, "BlueScreen", &blue);
    h.run(TransitionFade::create(1.0f, incoming.get()));
    h.step();  // the replacement takes effect; the fade's clock starts with the next frame

    ASSERT_TRUE(h.runningScene()->isTransition());
    EXPECT_EQ(blue->entered, 1);
    // The incoming scene is entered as soon as the fade starts, but counts as finished only at the
    // hand-over.
    EXPECT_EQ(blue->finished, 0);
    EXPECT_EQ(centrePixel(), (Color4B{255, 0, 0, 255}));

    // 15 frames are a quarter of the one second, so a frame is 1/60 s. The cover needs half the
    // duration to turn black, so it is now at 50% and red drops from 255 to about 128.
    h.advanceFrames(15);  // a quarter: the outgoing scene half covered
    Color4B c = centrePixel();
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_EQ(c.b, 0);

    h.advanceFrames(15);  // half way: all black, the incoming scene now under the cover
    EXPECT_EQ(centrePixel(), (Color4B{0, 0, 0, 255}));
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_TRUE(incoming->isVisible());

    h.advanceFrames(15);  // three quarters: the incoming scene half uncovered
    c = centrePixel();
    EXPECT_NEAR(c.b, 128, 3);
    EXPECT_EQ(c.r, 0);

    // 15 + 15 + 15 + 14 = 59 of the 60 frames, so the single step below is the one that ends the
    // fade.
    h.advanceFrames(14);
    EXPECT_TRUE(h.runningScene()->isTransition()) << "one frame before the end";
    h.step();
    EXPECT_EQ(h.runningScene(), incoming.get());
    EXPECT_EQ(blue->entered, 1) << "entered once, at the start";
    EXPECT_EQ(blue->finished, 1);
    EXPECT_EQ(red->exited, 1);
    EXPECT_FALSE(outgoing->isRunning());
    EXPECT_EQ(centrePixel(), (Color4B{0, 0, 255, 255}));
}

TEST(TransitionFade, TheIncomingSceneKeepsTheScaleItWasGivenWhenTheReplacementBegan) {
    Harness h;
    h.run(colorScene(kRed, "RedScreen"));
    // As the game's replacement hook does with its stored vertical scale.
    Director::getInstance()->setSceneReplaceHook([](Scene*, Scene* incoming) {
        if (incoming) incoming->setScaleY(0.75f);
    });
    Ref<Scene> incoming = colorScene(kBlue, "BlueScreen");
    h.run(TransitionFade::create(0.5f, incoming.get()));
    h.advanceSeconds(1.0);
    ASSERT_EQ(h.runningScene(), incoming.get());
    // The hook sets the scale when the replacement begins. Reading it after the hand-over shows
    // that the fade did not reset it on the way.
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(incoming->getScaleX(), 1.0f);
    // The Director is shared, so the hook is removed before another test replaces a scene.
    Director::getInstance()->setSceneReplaceHook(nullptr);
}

TEST(TransitionFade, TouchesAreOffWhileItRunsAndOnAfter) {
    Harness h;
    ColorScreen* red = nullptr;
    ColorScreen* blue = nullptr;
    Ref<Scene> keepRed = h.run(colorScene(kRed, "RedScreen", &red));
    h.run(TransitionFade::create(0.5f, colorScene(kBlue, "BlueScreen", &blue)));
    h.step();
    // The taps fall at frames 0, 10 and 20 of a fade that lasts 30, so all three come while it
    // runs, and the last advance completes it.
    for (int i = 0; i < 3; ++i) {
        h.tap({512, 384});
        h.advanceFrames(10);
    }
    // The sum covers both scenes: neither the one leaving nor the one arriving may receive a tap.
    EXPECT_EQ(red->touches + blue->touches, 0);
    EXPECT_FALSE(h.runningScene()->isTransition());
    h.tap({512, 384});
    EXPECT_EQ(blue->touches, 1);
}

TEST(TransitionFade, TheTraceNamesTheIncomingScreenTheKindAndTheDuration) {
    Harness h;
    h.run(colorScene(kRed, "RedScreen"));
    h.run(TransitionFade::create(0.1f, colorScene(kBlue, "BlueScreen")));
    h.advanceSeconds(0.5);
    const auto scenes = h.trace().ofKind("scene");
    // The two records are the first run and the start of the fade. The ASSERT guards the indexing
    // below.
    ASSERT_EQ(scenes.size(), 2u) << "the hand-over at the end is not a scene change of its own";
    EXPECT_EQ(scenes[0]->str("transition"), "none");
    EXPECT_EQ(scenes[1]->str("name"), "BlueScreen");
    EXPECT_EQ(scenes[1]->str("transition"), "fade");
    EXPECT_NEAR(scenes[1]->num("duration"), 0.1, 1e-6);
}

TEST(TransitionFade, ZeroDurationHandsOverOnItsFirstFrame) {
    Harness h;
    h.run(colorScene(kRed, "RedScreen"));
    Scene* incoming = colorScene(kBlue, "BlueScreen");
    h.run(TransitionFade::create(0.0f, incoming));
    // One frame puts the fade in place and the next ends it, so a duration of zero must count as
    // complete at once.
    h.advanceFrames(2);
    EXPECT_EQ(h.runningScene(), incoming);
}

}  // namespace
}  // namespace zv
