// The grown-ups' gate: only a three-second hold on its button lets a link through; every other
// way of leaving it returns to the scene exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SceneFactory.hpp"
#include "common/LinkGate.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/Sprite.hpp"
#include "popups/GrownUpGate.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/GrownUpGateSteps.hpp"

using namespace zv;

namespace {
// A scene with something that moves, to see the gate freeze and thaw it.
class MovingLayer : public Layer {
public:
    bool init() override {
        mover = Sprite::create();
        mover->setPosition(100, 100);
        addChild(mover);
        mover->runAction(RepeatForever::create(MoveBy::create(10.0f, {1000, 0})));
        return true;
    }
    [[nodiscard]] const char* typeName() const override { return "MovingLayer"; }
    ~MovingLayer() override { ++destroyed; }
    Sprite* mover = nullptr;
    static inline int destroyed = 0;
};
}  // namespace

class GrownUpGateTest : public GameFixture {
protected:
    MovingLayer* layer = nullptr;
    int passed = 0;
    int closed = 0;

    void SetUp() override {
        GameFixture::SetUp();
        if (!packageBuilt()) GTEST_SKIP() << "asset package not built";
        layer = runLayer<MovingLayer>();
        frames(1);
    }
    GrownUpGate* open() {
        GrownUpGate* gate = GrownUpGate::ask([this] { ++passed; }, [this] { ++closed; });
        EXPECT_NE(gate, nullptr);
        return gate;
    }
    Vec2 holdPoint(GrownUpGate* gate) const { return Harness::centreOf(gate->holdButton()); }
};

TEST_F(GrownUpGateTest, AThreeSecondHoldPassesOnceAndTheSceneRunsOnFromWhereItStopped) {
    GrownUpGate* gate = open();
    const float frozenAt = layer->mover->getPosition().x;
    const Vec2 at = holdPoint(gate);  // the gate is gone by the time the finger lifts
    harness().touchDown(at);
    advance(2.9);
    EXPECT_EQ(passed, 0);
    EXPECT_TRUE(gate->isHolding());
    EXPECT_GT(gate->ring()->getPercentage(), 90.0f);
    EXPECT_EQ(layer->mover->getPosition().x, frozenAt);  // frozen while the gate is up
    advance(0.2);
    EXPECT_EQ(passed, 1);  // at three seconds, before the finger is lifted
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(GrownUpGate::current(), nullptr);
    EXPECT_EQ(findOf<GrownUpGate>(), nullptr);
    harness().touchUp(at);
    const float thawedAt = layer->mover->getPosition().x;
    EXPECT_NEAR(thawedAt, frozenAt + 10.0f, 3.0f);  // it ran only the 0.1 s since the pass
    advance(1.0);
    EXPECT_EQ(passed, 1);
    EXPECT_NEAR(layer->mover->getPosition().x, thawedAt + 100.0f, 3.0f);
}

TEST_F(GrownUpGateTest, EveryOtherWayOutClosesItWithoutPassing) {
    // Each acts on the harness with the gate's button centre.
    struct Case {
        const char* name;
        std::function<void(Harness&, GrownUpGate*, Vec2)> act;
    };
    const Case cases[] = {
        {"a tap on the button", [](Harness& h, GrownUpGate*, Vec2 at) { h.tap(at); }},
        {"let go too soon",
         [](Harness& h, GrownUpGate*, Vec2 at) {
             h.touchDown(at);
             h.advanceSeconds(2.5);
             h.touchUp(at);
         }},
        {"the finger slides off",
         [](Harness& h, GrownUpGate*, Vec2 at) {
             h.touchDown(at);
             h.advanceSeconds(1.0);
             h.touchMove(at + Vec2{150, 0});
         }},
        {"the close button", [](Harness& h, GrownUpGate* g, Vec2) { h.tap(Harness::centreOf(g->closeButton())); }},
        {"a tap beside the panel", [](Harness& h, GrownUpGate*, Vec2) { h.tap({40, 40}); }},
        {"the back key", [](Harness& h, GrownUpGate*, Vec2) { h.pressBack(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        passed = closed = 0;
        GrownUpGate* gate = open();
        const float frozenAt = layer->mover->getPosition().x;
        c.act(harness(), gate, holdPoint(gate));
        advance(4.0);  // a hold still counting would have passed by now
        EXPECT_EQ(passed, 0);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(GrownUpGate::current(), nullptr);
        EXPECT_GT(layer->mover->getPosition().x, frozenAt);  // the scene runs again
        layer->mover->setPosition(100, 100);
    }
}

TEST_F(GrownUpGateTest, ATapOnThePanelItselfKeepsItOpenAndASecondAskFindsTheSameGate) {
    GrownUpGate* gate = open();
    EXPECT_EQ(GrownUpGate::ask([] {}), gate);
    tap(Harness::centreOf(gate->panel()) + Vec2{-200, 150});  // the words, not the button
    EXPECT_EQ(GrownUpGate::current(), gate);
    EXPECT_TRUE(passGrownUpGate(harness()));
    EXPECT_EQ(passed, 1);
}

TEST_F(GrownUpGateTest, ThawsOnlyWhatItFroze) {
    Sprite* stopped = Sprite::create();
    layer->addChild(stopped);
    stopped->runAction(MoveBy::create(10.0f, {1000, 0}));
    stopped->pause();  // as a popup's pause leaves the activity below it
    open();
    ASSERT_TRUE(passGrownUpGate(harness()));
    advance(1.0);
    EXPECT_TRUE(stopped->isPaused());
    EXPECT_EQ(stopped->getPosition().x, 0.0f);
    EXPECT_FALSE(layer->mover->isPaused());
}

TEST_F(GrownUpGateTest, TheToolkitsLinksGoThroughIt) {
    int opened = 0;
    throughLinkGate([&] { ++opened; });
    EXPECT_EQ(opened, 0);
    ASSERT_NE(GrownUpGate::current(), nullptr);
    EXPECT_TRUE(passGrownUpGate(harness()));
    EXPECT_EQ(opened, 1);
}

TEST_F(GrownUpGateTest, ASceneReplacedUnderAnOpenGateGoesWithIt) {
    open();
    MovingLayer::destroyed = 0;
    runScene(Scene::create());  // as when the host's reward opens the next level
    frames(3);
    EXPECT_EQ(GrownUpGate::current(), nullptr);
    EXPECT_EQ(MovingLayer::destroyed, 1);  // what the gate froze does not keep the old scene alive
    EXPECT_EQ(passed + closed, 0);
}
