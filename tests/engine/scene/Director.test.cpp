/*
 * Checks how the Director swaps scenes, hands over through a transition and maps window
 * coordinates. A replacement is requested first and carried out in the next harness step, so the
 * tests look at the state on both sides of that step. The scene hook and the trace events show
 * which scenes took part.
 */
#include "engine/scene/Director.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

// The trace is expected to report this layer's type name for the plain Scene that holds it.
struct NamedLayer : Layer {
    const char* typeName() const override { return "TitleLayer"; }
    static NamedLayer* create() { return makeAutoreleased<NamedLayer>(); }
};

TEST(Director, ReplacementTakesEffectAfterTheFrameCallbacks) {
    Harness h;
    Scene* first = h.run(Scene::create());
    // The Ref keeps the scene alive over the frames before the swap, when no parent or director
    // holds it yet.
    Ref<Scene> second = Scene::create();
    second->addChild(NamedLayer::create());
    std::vector<std::string> seen;
    h.director().setSceneReplaceHook([&](Scene* out, Scene* in) {
        out->setScaleY(1.0f);
        in->setScaleY(0.9f);
        seen.push_back("hook");
    });
    // At 60 frames a second 0.5 s falls on frame 30, so the 29 frames below stop just short of the
    // swap.
    first->scheduleOnce([&](float) { h.director().replaceScene(second.get()); }, 0.5f, "go");
    first->schedule([&](float) { seen.push_back("old tick"); }, "tick");  // still runs in frame 30
    h.advanceFrames(29);
    EXPECT_EQ(h.runningScene(), first);
    // Drops the 29 earlier ticks, leaving the order within frame 30 to be compared.
    seen.clear();
    h.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"old tick", "hook"}));
    EXPECT_EQ(h.runningScene(), second.get());
    EXPECT_EQ(second->getScaleY(), 0.9f);
    EXPECT_TRUE(second->getChildren()[0]->isRunning());
    const TraceEvent* change = h.trace().last("scene");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->str("name"), "TitleLayer");
    EXPECT_EQ(change->str("transition"), "none");
    EXPECT_NEAR(change->time, 0.5, 1e-9);
    h.step();
    EXPECT_EQ(seen.size(), 2u);  // the old scene's tick went with it
}

TEST(Director, OutgoingSceneIsReleasedWithItsNodes) {
    Harness h;
    struct Probe : Node {
        bool* dead = nullptr;
        ~Probe() override { *dead = true; }
    };
    bool dead = false;
    Scene* first = h.run(Scene::create());
    auto* probe = makeAutoreleased<Probe>();
    probe->dead = &dead;
    first->addChild(probe);
    h.step();
    // The request alone must not destroy the old scene; its nodes go in the following step.
    h.director().replaceScene(Scene::create());
    EXPECT_FALSE(dead);
    h.step();
    EXPECT_TRUE(dead);
}

// A stand-in for the transition scenes: shows both scenes for a second, then hands over.
struct FakeTransition : Scene {
    Ref<Scene> in;
    Ref<Scene> out;  // a transition keeps the outgoing scene alive until it ends
    bool isTransition() const override { return true; }
    Scene* getInScene() const override { return in.get(); }
    const char* typeName() const override { return "FakeTransition"; }
    const char* transitionName() const override { return "fakefade"; }
    // Enters the incoming scene itself, so that it runs beside the outgoing one until the timer
    // asks for the handover.
    void onEnter() override {
        Scene::onEnter();
        in->onEnter();
        scheduleOnce([this](float) { Director::getInstance()->replaceScene(in.get()); }, 1.0f, "finish");
    }
    // The outgoing scene is still running when the transition ends, so the transition has to exit
    // it and clean it up.
    void onExit() override {
        Scene::onExit();
        out->onExit();
        out->cleanup();
    }
};

TEST(Director, TransitionsSuspendTouchesAndHandOver) {
    Harness h;
    Ref<Scene> first = h.run(Scene::create());
    int touches = 0;
    Ref<Scene> second = Scene::create();
    h.director().getEventDispatcher().addTouchListenerWithFixedPriority(1, {.onBegan = [&](const Touch&) {
        // Counts the touch without claiming it.
        ++touches;
        return false;
    }});
    int hooks = 0;
    h.director().setSceneReplaceHook([&](Scene* out, Scene* in) {
        // The hook is expected to see the real incoming scene rather than the transition, and to
        // be called once for the whole exchange.
        EXPECT_EQ(out, first.get());
        EXPECT_EQ(in, second.get());
        ++hooks;
    });
    auto* fade = makeAutoreleased<FakeTransition>();
    fade->in = second;
    fade->out = first;
    h.director().replaceScene(fade);
    h.step();
    EXPECT_EQ(h.runningScene(), fade);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    h.tap({10, 10});
    EXPECT_EQ(touches, 0);
    h.advanceSeconds(1.0);
    EXPECT_EQ(h.runningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(hooks, 1);
    // The handover from the fade to the second scene adds no event of its own.
    EXPECT_EQ(h.trace().count("scene"), 2u);  // the first run and the fade
    EXPECT_EQ(h.trace().last("scene")->str("transition"), "fakefade");
    h.tap({10, 10});
    EXPECT_EQ(touches, 1);
}

TEST(Director, WindowAndFrameGeometry) {
    Harness h;
    Director& d = h.director();
    EXPECT_EQ(d.getWinSize(), (Size{1024, 768}));
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60.0);
    // Twice the 1024 x 768 design size on both axes. Frame y runs down and design y runs up, so
    // frame (2048, 0) becomes (1024, 768).
    d.setFrameSize(2048, 1536);
    const Vec2 p = d.frameToDesign({2048, 0});  // top-right pixel
    EXPECT_EQ(p, (Vec2{1024, 768}));
    EXPECT_EQ(d.getFrameSize(), (Size{2048, 1536}));
    h.advanceSeconds(2.0);
    EXPECT_NEAR(d.getGameTime(), 2.0, 1e-9);
    h.trace().emit("probe");
    EXPECT_NEAR(h.trace().last("probe")->time, 2.0, 1e-9);
}

}  // namespace
}  // namespace zv
