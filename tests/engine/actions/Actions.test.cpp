/*
 * Runs actions on nodes of a live scene and compares position, scale, opacity, call counts or
 * recorded events with values worked out by hand. Time moves only when a test advances it, at 60
 * frames to the second, so half of a one-second action is exactly 30 frames. Small helper types
 * record what an action does to its target: starts and stops, shown frames, a percentage. An
 * action makes progress only while its node is in the running scene and neither the node nor the
 * director is paused, which is why the fixture adds its node to a scene first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.hpp"
#include "engine/scene/Node.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

struct ActionsTest : ::testing::Test {
    Harness h;
    Node* node = nullptr;
    void SetUp() override {
        node = Node::create();
        h.run(Scene::create())->addChild(node);
    }
};

// Each row starts one action on a fresh node and reads one value after some frames.
TEST_F(ActionsTest, TimedActionsAtChosenInstants) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        // Counted in frames of 1/60 s, so 30 here means half a second.
        uint64_t frames;
        std::function<float(Node*)> read;
        float expected;
    };
    auto x = [](Node* n) { return n->getPosition().x; };
    auto y = [](Node* n) { return n->getPosition().y; };
    // Each expected value follows from the share of time passed. MoveBy over 2 s has done a
    // quarter after 30 frames: -80 / 4 = -20. Two hops in 1 s last 0.5 s each, so the first peaks
    // at frame 15. FadeOut after a quarter leaves 255 x 0.75 = 191.25, stored as 191. The tint is
    // half way from 255 to 55, at 155.
    const Case cases[] = {
        {"MoveTo half way", [] { return MoveTo::create(1.0f, {200, 0}); }, 30, x, 100.0f},
        {"MoveTo done", [] { return MoveTo::create(1.0f, {200, 0}); }, 60, x, 200.0f},
        {"MoveBy a quarter", [] { return MoveBy::create(2.0f, {0, -80}); }, 30, y, -20.0f},
        {"JumpBy top of the first of two hops", [] { return JumpBy::create(1.0f, {0, 0}, 50.0f, 2); }, 15, y, 50.0f},
        {"JumpBy lands between hops", [] { return JumpBy::create(1.0f, {100, 0}, 50.0f, 2); }, 30, y, 0.0f},
        {"JumpTo ends at the target", [] { return JumpTo::create(0.5f, {40, 30}, 80.0f, 3); }, 30, y, 30.0f},
        {"ScaleTo half way", [] { return ScaleTo::create(1.0f, 3.0f); }, 30, [](Node* n) { return n->getScaleX(); }, 2.0f},
        {"ScaleTo per axis", [] { return ScaleTo::create(1.0f, 1.0f, 0.0f); }, 60, [](Node* n) { return n->getScaleY(); }, 0.0f},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 0.5f); }, 30, [](Node* n) { return n->getScale(); }, 0.5f},
        {"RotateBy", [] { return RotateBy::create(1.0f, 90.0f); }, 30, [](Node* n) { return n->getRotation(); }, 45.0f},
        {"RotateTo 3-D about Y", [] { return RotateTo::create(1.0f, Vec4{0, -180, 0, 0}); }, 60,
         [](Node* n) { return n->getRotation3D().y; }, -180.0f},
        {"FadeOut a quarter", [] { return FadeOut::create(1.0f); }, 15, [](Node* n) { return float(n->getOpacity()); }, 191.0f},
        {"FadeTo", [] { return FadeTo::create(0.25f, 100); }, 15, [](Node* n) { return float(n->getOpacity()); }, 100.0f},
        {"TintTo green channel", [] { return TintTo::create(1.0f, 255, 55, 255); }, 30,
         [](Node* n) { return float(n->getColor().g); }, 155.0f},
        {"DelayTime leaves the node alone", [] { return DelayTime::create(1.0f); }, 30, x, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each row keeps the position, scale or opacity left by one action from
        // changing the result of the next.
        node->removeFromParent();
        node = Node::create();
        h.runningScene()->addChild(node);
        node->runAction(c.make());
        h.advanceFrames(c.frames);
        EXPECT_NEAR(c.read(node), c.expected, 0.01f);
    }
}

TEST_F(ActionsTest, ActionEndsOnItsLastFrameExactly) {
    node->runAction(MoveTo::create(1.0f, {33.3f, 77.7f}));
    // The action must neither end a frame early nor need a 61st one. The position is then compared
    // for equality, so the last frame has to land on the target without any rounding left over.
    h.advanceFrames(59);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.advanceFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), (Vec2{33.3f, 77.7f}));
}

// Each move adds its own step to wherever the node is now. If it wrote a position worked out from
// its start alone, the later one would wipe out the other.
TEST_F(ActionsTest, ConcurrentMovesAddUp) {
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    node->runAction(MoveBy::create(1.0f, {0, 50}));
    h.advanceSeconds(1.0);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 50.0f, 1e-3f);
}

TEST_F(ActionsTest, TagsCountsAndStopping) {
    Action* move = node->runAction(MoveBy::create(1.0f, {10, 0}));
    move->setTag(7);
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)))->setTag(7);
    node->runAction(DelayTime::create(5.0f))->setTag(8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // Two actions share tag 7, and the lookup returns the one started first. Stopping by tag then
    // removes a single action, 3 to 2, while the "all" form clears the one that still has the tag,
    // 2 to 1.
    EXPECT_EQ(node->getActionByTag(7), move);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatRunsItsCountAndRepeatForeverNeverEnds) {
    int calls = 0;
    auto count = [&] { ++calls; };
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create(count)), 3));
    // Rounds end at 0.5, 1.0 and 1.5 s, so there are two calls after the first second. The third
    // comes in the next, and the action then removes itself.
    h.advanceSeconds(1.0);
    EXPECT_EQ(calls, 2);
    h.advanceSeconds(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    calls = 0;
    // Rounds without length must not wait for a frame each; all four calls happen in one step.
    node->runAction(Repeat::create(CallFunc::create(count), 4));  // zero length: all at once
    h.step();
    EXPECT_EQ(calls, 4);

    calls = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create(count)), kRepeatForever));
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create(count))));
    // 10 s hold 40 rounds of 0.25 s, and two such actions make 80 calls. Time lost at the end of a
    // round would add up and lower the count. Both are still running afterwards.
    h.advanceSeconds(10.0);
    EXPECT_EQ(calls, 80);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, RepeatRestartsRelativeActions) {
    // Each round starts from where the last one ended, so x goes 10, 20, 30. Going back to the
    // first start would leave it at 10.
    node->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    h.advanceSeconds(1.5);
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
}

// A custom action in the game's style: ends something when it is stopped.
class Holder : public ActionInterval {
public:
    // The log is borrowed and not owned, so it must outlive the action and every clone of it.
    static Holder* create(float duration, std::vector<std::string>* log, std::string name) {
        auto* a = makeAutoreleased<Holder>();
        a->initWithDuration(duration);
        a->m_log = log;
        a->m_name = std::move(name);
        return a;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_log->push_back("start " + m_name);
    }
    void stop() override {
        // The entry is made before the base class finishes the stop, so the log shows the order in
        // which actions end.
        m_log->push_back("stop " + m_name);
        ActionInterval::stop();
    }
    // The copy has the same duration, name and log but has not been started.
    Holder* clone() const override { return create(m_duration, m_log, m_name); }

private:
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

TEST_F(ActionsTest, SubclassedActionsAreStartedAndStoppedInTurn) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(Holder::create(2.0f, &log, "a"), Holder::create(1.0f, &log, "b"),
                                     DelayTime::create(1.0f)));
    // On the time line a runs from 0 to 2 s, b from 2 to 3 s and the delay from 3 to 4 s. At 2 s
    // the stop of a must come before the start of b, or both would hold the node at once.
    h.advanceSeconds(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"start a"}));
    h.advanceSeconds(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "stop a", "start b"}));
    h.advanceSeconds(1.0);
    EXPECT_EQ(log.back(), "stop b");

    // Stopping the node's actions stops the running one too.
    log.clear();
    // A list closed by a null pointer is accepted too, and so is a sequence of a single action.
    node->runAction(Sequence::create(Holder::create(2.0f, &log, "c"), nullptr));
    // One frame lets c begin; the stop below is then passed on by the sequence to the action
    // inside it.
    h.step();
    node->stopAllActions();
    EXPECT_EQ(log, (std::vector<std::string>{"start c", "stop c"}));
    // Code that reverses an action must be ready for null when the type does not define a reverse.
    EXPECT_EQ(Holder::create(1.0f, &log, "x")->reverse(), nullptr);  // no reverse by default
}

TEST_F(ActionsTest, ReversesUndoWhatTheGameReverses) {
    node->setScale(2.0f);
    node->runAction(Sequence::create(ScaleBy::create(0.5f, 1.5f), MoveBy::create(0.5f, {10, 5}), FadeOut::create(0.5f)));
    h.advanceSeconds(1.5);
    // The forward run takes the scale from 2 to 3, x to 10 and the opacity to 0. The reversed
    // sequence is built from new actions, so it has to work from the values given and not from a
    // recorded run.
    Sequence* back = Sequence::create(ScaleBy::create(0.5f, 1.5f), MoveBy::create(0.5f, {10, 5}), FadeOut::create(0.5f))->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    h.advanceSeconds(1.5);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-5f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(node->getOpacity(), 255);
    // An absolute target says nothing about where the node came from, so there is nothing to go
    // back to.
    EXPECT_EQ(MoveTo::create(1.0f, {})->reverse(), nullptr);
}

// Keeps each frame it is handed, in order. The pointers are raw, so the test's own list of frames
// has to keep them alive.
struct FrameSprite : Node, AnimationFrameTarget {
    std::vector<RefCounted*> shown;
    void setAnimationFrame(RefCounted* frame) override { shown.push_back(frame); }
};

// Holds just the percentage, so progress actions can be checked without anything being drawn.
struct Meter : Node, ProgressTarget {
    float percent = 0.0f;
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
};

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelay) {
    auto* sprite = makeAutoreleased<FrameSprite>();
    h.runningScene()->addChild(sprite);
    // Any counted object will do as a frame, so plain nodes serve here and are told apart by
    // address.
    std::vector<Ref<RefCounted>> frames = {Node::create(), Node::create(), Node::create()};
    sprite->runAction(Animate::create(frames, 0.1f));
    // 0.1 s is 6 frames. The first image shows after 1 frame, the second by frame 7, and all three
    // have had their time by frame 18. Each is set once and not again in every frame.
    h.advanceFrames(1);
    ASSERT_EQ(sprite->shown.size(), 1u);
    EXPECT_EQ(sprite->shown[0], frames[0].get());
    h.advanceFrames(6);
    EXPECT_EQ(sprite->shown.back(), frames[1].get());
    h.advanceFrames(11);
    EXPECT_EQ(sprite->shown, (std::vector<RefCounted*>{frames[0].get(), frames[1].get(), frames[2].get()}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A setter reaches nodes that know nothing of frames.
    std::vector<RefCounted*> seen;
    // A plain node has no setAnimationFrame, so the setter is called in its place. With no delay
    // the whole run fits in one step and ends on the last image.
    node->runAction(Animate::create(frames, 0.0f, [&](Node* n, RefCounted* f) { if (n == node) seen.push_back(f); }));
    h.step();
    EXPECT_EQ(seen.back(), frames[2].get());
    // No frames means no animation: the result is null.
    EXPECT_EQ(Animate::create({}, 0.1f), nullptr);
}

TEST_F(ActionsTest, ProgressActionsDriveAPercentage) {
    auto* meter = makeAutoreleased<Meter>();
    h.runningScene()->addChild(meter);
    meter->percent = 20.0f;
    // Starts from the value the meter has now: half way from 20 to 100 is 60.
    meter->runAction(ProgressTo::create(1.0f, 100.0f));
    h.advanceFrames(30);
    EXPECT_NEAR(meter->percent, 60.0f, 0.01f);
    // Brings its own start value, so the 60 left by the action before does not matter.
    meter->runAction(ProgressFromTo::create(0.5f, 100.0f, 0.0f));
    h.advanceFrames(30);
    EXPECT_NEAR(meter->percent, 0.0f, 0.01f);
    node->runAction(ProgressTo::create(0.1f, 50.0f));  // not a progress node: harmless
    h.advanceFrames(10);
}

TEST_F(ActionsTest, ActionsOfAPausedOrDetachedNodeHoldStill) {
    // Paused before the action is added: the new action has to wait as well, and none of that
    // second counts once the node resumes.
    node->pause();
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    h.advanceSeconds(1.0);
    EXPECT_EQ(node->getPosition().x, 0.0f);
    node->resume();
    h.advanceFrames(30);
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);

    // No parent holds this node, so the Ref keeps it alive while time is advanced.
    Ref<Node> loose = Node::create();  // never added: not running
    loose->runAction(MoveBy::create(1.0f, {60, 0}));
    h.advanceSeconds(1.0);
    EXPECT_EQ(loose->getPosition().x, 0.0f);
    // Entering the scene sets the waiting action going from its beginning, so the full 60 are
    // covered in the second after it.
    h.runningScene()->addChild(loose.get());
    h.advanceSeconds(1.0);
    EXPECT_NEAR(loose->getPosition().x, 60.0f, 1e-3f);
}

TEST_F(ActionsTest, DirectorPauseStopsActions) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // Pausing the director holds actions on nodes that are not paused themselves. After the resume
    // the lost second is not caught up: one more second gives exactly 60.
    h.director().pause();
    h.advanceSeconds(1.0);
    EXPECT_EQ(node->getPosition().x, 0.0f);
    h.director().resume();
    h.advanceSeconds(1.0);
    EXPECT_NEAR(node->getPosition().x, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace zv
