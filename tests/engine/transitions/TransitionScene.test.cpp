#include "engine/transitions/TransitionScene.hpp"

#include <gtest/gtest.h>

#include "engine/actions/DelayTime.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/Scale.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/testing/Harness.hpp"
#include "engine/transitions/TransitionFade.hpp"
#include "tests/engine/transitions/TransitionTestScenes.hpp"

namespace zv {
namespace {

using testing::colorScene;
using testing::ColorScreen;

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kBlue{0, 0, 255};

// The kind of subclass the game writes: an iris mask that closes on the old scene and opens on
// the new one, built from actions on a node of the transition.
class IrisTransition : public TransitionScene {
public:
    static IrisTransition* create(float duration, Scene* inScene) {
        auto* iris = new IrisTransition();
        iris->initWithDuration(duration, inScene);
        iris->m_mask = Sprite::createWithTexture(Texture::createWithPixels(1, 1, {0, 0, 0, 255}));
        iris->m_mask->setPosition(512, 384);
        iris->addChild(iris->m_mask, 2);
        iris->autorelease();
        return iris;
    }
    [[nodiscard]] const char* transitionName() const override { return "roundfade"; }
    void onEnter() override {
        TransitionScene::onEnter();
        getInScene()->setVisible(false);
        m_mask->setScale(17.0f);
        const float half = getDuration() * 0.5f;
        m_mask->runAction(Sequence::create(ScaleTo::create(half, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                                           ScaleTo::create(half, 17.0f), CallFunc::create([this] { finish(); })));
    }
    Sprite* m_mask = nullptr;
};

TEST(TransitionScene, ASubclassAnimatesWithActionsAndNamesItsKind) {
    Harness h;
    Ref<Scene> outgoing = h.run(colorScene(kRed, "RedScreen"));
    Scene* incoming = colorScene(kBlue, "BlueScreen");
    auto* iris = IrisTransition::create(1.0f, incoming);
    h.run(iris);
    h.step();
    EXPECT_FALSE(incoming->isVisible());
    h.advanceFrames(30);
    EXPECT_FLOAT_EQ(iris->m_mask->getScale(), 1.0f);
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_TRUE(incoming->isVisible());
    h.advanceFrames(30);
    EXPECT_EQ(h.runningScene(), incoming);
    EXPECT_TRUE(incoming->isVisible());
    const TraceEvent* scene = h.trace().last("scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->str("transition"), "roundfade");
    EXPECT_NEAR(scene->num("duration"), 1.0, 1e-6);
}

// Interrupted by a plain scene: both sides of the transition end, the new scene runs at once.
TEST(TransitionScene, APlainSceneRequestedMidwayEndsBothSides) {
    Harness h;
    ColorScreen* red = nullptr;
    ColorScreen* blue = nullptr;
    ColorScreen* green = nullptr;
    // Kept so that they can be looked at after the transition has let them go.
    Ref<Scene> keepRed = h.run(colorScene(kRed, "RedScreen", &red));
    Ref<Scene> keepBlue = colorScene(kBlue, "BlueScreen", &blue);
    h.run(TransitionFade::create(1.0f, keepBlue.get()));
    h.step();
    bool blueTimerFired = false;
    blue->scheduleOnce([&](float) { blueTimerFired = true; }, 0.5f, "late");
    h.advanceSeconds(0.25);

    Scene* plain = h.run(colorScene(kGreen, "GreenScreen", &green));
    h.step();
    EXPECT_EQ(h.runningScene(), plain);
    EXPECT_EQ(red->exited, 1);
    EXPECT_EQ(blue->exited, 1);
    EXPECT_EQ(blue->finished, 0);
    EXPECT_FALSE(blue->isRunning());
    h.advanceSeconds(1.0);
    EXPECT_FALSE(blueTimerFired) << "the abandoned incoming scene was cleaned up";
    h.tap({512, 384});
    EXPECT_EQ(green->touches, 1) << "touches are back on";
    EXPECT_EQ(h.trace().last("scene")->str("transition"), "none");
}

// Interrupted by another transition: it starts from where the first one was going.
TEST(TransitionScene, ANewTransitionMidwayStartsFromTheInterruptedOnesIncomingScene) {
    Harness h;
    ColorScreen* red = nullptr;
    ColorScreen* blue = nullptr;
    ColorScreen* green = nullptr;
    Ref<Scene> keepRed = h.run(colorScene(kRed, "RedScreen", &red));
    Ref<Scene> blueScene = colorScene(kBlue, "BlueScreen", &blue);
    Ref<TransitionFade> first = TransitionFade::create(1.0f, blueScene.get());
    h.run(first.get());
    h.step();
    h.advanceSeconds(0.75);

    Scene* greenScene = colorScene(kGreen, "GreenScreen", &green);
    auto* second = TransitionFade::create(0.5f, greenScene);
    h.run(second);
    h.step();
    EXPECT_EQ(h.runningScene(), second);
    EXPECT_EQ(second->getOutScene(), blueScene.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(red->exited, 1);
    EXPECT_TRUE(blue->isRunning());
    EXPECT_TRUE(blueScene->isVisible());

    h.advanceSeconds(0.5);
    h.step();
    EXPECT_EQ(h.runningScene(), greenScene);
    EXPECT_EQ(blue->exited, 1);
    EXPECT_EQ(green->finished, 1);
    h.tap({512, 384});
    EXPECT_EQ(green->touches, 1);
    const auto scenes = h.trace().ofKind("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[2]->str("name"), "GreenScreen");
}

// A request made in the frame the transition finishes, after it, wins; the incoming scene,
// which never takes over, must not keep running unseen.
TEST(TransitionScene, ARequestInTheFinishingFrameLeavesNoOrphanRunning) {
    Harness h;
    ColorScreen* blue = nullptr;
    ColorScreen* green = nullptr;
    h.run(colorScene(kRed, "RedScreen"));
    h.run(TransitionFade::create(1.0f, colorScene(kBlue, "BlueScreen", &blue)));
    h.step();
    Ref<ColorScreen> keepBlue(blue);  // its scene dies with the transition
    Scene* greenScene = colorScene(kGreen, "GreenScreen", &green);
    Ref<Scene> keepGreen(greenScene);
    blue->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([greenScene] {
                                         Director::getInstance()->replaceScene(greenScene);
                                     })));
    h.advanceFrames(62);
    EXPECT_EQ(h.runningScene(), greenScene);
    EXPECT_FALSE(blue->isRunning());
    EXPECT_EQ(blue->exited, 1);
}

}  // namespace
}  // namespace zv
