/*
 * Runs composed actions on a node in a live scene and checks when each part acts and where the
 * node ends up. The fixture gives the tests a harness, one attached node and an event list that
 * callbacks fill with frame-stamped names. Tests start actions, advance a counted number of frames
 * and then compare events, position or child counts. Sixty frames make one second.
 */
#include "engine/actions/Sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.hpp"
#include "engine/scene/Node.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

struct SequenceTest : ::testing::Test {
    Harness h;
    Node* node = nullptr;
    std::vector<std::string> events;
    void SetUp() override {
        node = Node::create();
        h.run(Scene::create())->addChild(node);
    }
    // The frame number is read when the callback fires, not when the action is built, so "b@60"
    // tells when the sequence reached it. The name is captured by value because the parameter is
    // gone by then.
    CallFunc* note(std::string what) {
        return CallFunc::create([this, what] { events.push_back(what + "@" + std::to_string(h.clock().frames())); });
    }
};

TEST_F(SequenceTest, ZeroDurationActionsActInTheFrameTheyAreReached) {
    node->runAction(Sequence::create(Place::create({5, 6}), note("a"), DelayTime::create(1.0f), note("b"),
                                     Hide::create(), note("c"), DelayTime::create(0.5f), note("d")));
    h.step();
    EXPECT_EQ(node->getPosition(), (Vec2{5, 6}));
    EXPECT_EQ(events, (std::vector<std::string>{"a@1"}));
    // With the first step this makes 60 frames. The delay counts from the start of frame 1, where
    // the zero-length actions ran, so "b" comes at 60 and not 61.
    h.advanceFrames(59);
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "b@60", "c@60"}));
    EXPECT_FALSE(node->isVisible());
    h.advanceFrames(30);
    EXPECT_EQ(events.back(), "d@90");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, AllZeroSequenceAndTrailingNullRunInOneStep) {
    node->runAction(Sequence::create(note("a"), note("b"), Show::create(), nullptr));
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, LeftoverTimeCarriesIntoTheNextAction) {
    // 0.1 s does not fall on a frame boundary; the second move must still end at 0.3 s.
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.2f, {20, 0})));
    h.advanceFrames(9);  // 0.15 s: a quarter into the second move
    // The first move gives 10, and 0.05 s of the second one's 0.2 s gives a quarter of 20, so 15.
    EXPECT_NEAR(node->getPosition().x, 15.0f, 1e-3f);
    h.advanceFrames(9);
    EXPECT_NEAR(node->getPosition().x, 30.0f, 1e-3f);
}

TEST_F(SequenceTest, RemoveSelfAndCallbacksThatRemoveTheNodeAreSafe) {
    Node* parent = h.runningScene();
    Node* doomed = Node::create();
    parent->addChild(doomed);
    doomed->scheduleOnce([this](float) { events.push_back("timer"); }, 2.0f, "later");
    doomed->runAction(MoveBy::create(5.0f, {100, 0}));
    // The removal comes while the five-second move is still running and the two-second timer is
    // pending, so both have to go with the node.
    doomed->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), note("after")));
    h.advanceSeconds(0.5);
    EXPECT_EQ(parent->getChildrenCount(), 1u);  // only `node`
    // Passes the timer's due time of 2 s, so an event list that is still empty means it was
    // dropped, not just late.
    h.advanceSeconds(3.0);
    EXPECT_TRUE(events.empty());  // the rest of the sequence and the timer died with it

    Node* other = Node::create();
    parent->addChild(other);
    other->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([other] { other->removeFromParent(); })));
    // This callback removes the very node whose action is running it, while the one above removes
    // a different node that still has an endless action.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { node->removeFromParent(); })));
    h.advanceSeconds(0.5);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(SequenceTest, SpawnRunsSideBySideAndEndsWithTheLongest) {
    node->runAction(Sequence::create(Spawn::create(MoveBy::create(1.0f, {100, 0}), FadeOut::create(0.5f), note("s")),
                                     note("end")));
    h.step();
    EXPECT_EQ(events, (std::vector<std::string>{"s@1"}));
    h.advanceFrames(29);
    // At frame 30 the half-second fade is done but the move is only halfway, so "end" must wait
    // until frame 60.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPosition().x, 50.0f, 1e-3f);
    h.advanceFrames(30);
    EXPECT_EQ(events.back(), "end@60");
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-3f);
}

TEST_F(SequenceTest, EasedSequenceCrossesItsActionsOnTheCurve) {
    node->runAction(EaseSineOut::create(Sequence::create(MoveBy::create(0.5f, {50, 0}), MoveBy::create(0.5f, {50, 0}))));
    h.advanceFrames(30);
    // The curve gives about 0.707 at half time, so the node is already some 20.7 units into the
    // second move although only half the time has passed.
    EXPECT_NEAR(node->getPosition().x, 100.0f * easeSineOut(0.5f), 0.05f);
    h.advanceFrames(30);
    EXPECT_NEAR(node->getPosition().x, 100.0f, 1e-3f);
}

TEST_F(SequenceTest, ClonesRunIndependently) {
    Sequence* original = Sequence::create(MoveBy::create(1.0f, {10, 0}), note("x"));
    Node* twin = Node::create();
    h.runningScene()->addChild(twin);
    node->runAction(original);
    // Both copies must cover the full 10 units and fire their own callback, which gives two events
    // in the shared list.
    twin->runAction(original->clone());
    h.advanceSeconds(1.0);
    EXPECT_NEAR(node->getPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(twin->getPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
}  // namespace zv
