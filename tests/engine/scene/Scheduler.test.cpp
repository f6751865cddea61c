/*
 * Checks when scheduled callbacks run, in what order, and what happens when they are replaced,
 * removed or paused. Most tests schedule on a node in a running scene, step the harness at 60
 * frames a second and compare the frame numbers of the calls. A key names a timer on its node, so
 * scheduling the same key again replaces the earlier one.
 */
#include "engine/scene/Scheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

struct SchedulerTest : ::testing::Test {
    Harness h;
    Node* node = nullptr;
    std::vector<uint64_t> frames;  // frame numbers of the calls
    void SetUp() override {
        node = Node::create();
        // The node has to be in the running scene for its callbacks to be called.
        h.run(Scene::create())->addChild(node);
    }
    // The callback refers to the fixture, so one list collects the calls of whatever timers a test
    // makes with it.
    std::function<void(float)> record() {
        return [this](float) { frames.push_back(h.clock().frames()); };
    }
};

TEST_F(SchedulerTest, DelaysIntervalsAndRepeats) {
    // The repeat count leaves out the first call: with 2 repeats, a 0.5 s delay and a 0.25 s
    // interval there are three calls, at frames 30, 45 and 60. With no delay the first call waits
    // one interval.
    struct Case { const char* name; float interval; unsigned repeat; float delay; uint64_t run; std::vector<uint64_t> expected; };
    const Case cases[] = {
        {"once after a second", 0, 0, 1.0f, 120, {60}},
        {"every half second", 0.5f, kRepeatForever, 0, 120, {30, 60, 90, 120}},
        {"every frame", 0, kRepeatForever, 0, 3, {1, 2, 3}},
        {"two repeats after a delay", 0.25f, 2, 0.5f, 120, {30, 45, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames.clear();
        const uint64_t start = h.clock().frames();
        node->schedule(record(), c.interval, c.repeat, c.delay, "k");
        h.advanceFrames(c.run);
        // The clock runs on from case to case, so the frame numbers are made relative to the start
        // of this one.
        for (uint64_t& f : frames) f -= start;
        EXPECT_EQ(frames, c.expected);
        node->unschedule("k");
    }
}

TEST_F(SchedulerTest, ReschedulingAPendingKeyReplacesItsDelay) {
    node->scheduleOnce(record(), 1.0f, "enable");
    h.advanceSeconds(0.5);
    node->scheduleOnce(record(), 1.0f, "enable");  // counts from now
    EXPECT_TRUE(node->isScheduled("enable"));
    // This reaches frame 84, well past frame 60 where the first timer would have fired. The
    // replacement, made at frame 30, is due at 90.
    h.advanceSeconds(0.9);
    EXPECT_TRUE(frames.empty());
    h.advanceSeconds(0.1);
    EXPECT_EQ(frames, (std::vector<uint64_t>{90}));
    EXPECT_FALSE(node->isScheduled("enable"));
    EXPECT_EQ(h.director().getScheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, CallbacksMayRescheduleOrUnscheduleThemselvesAndOthers) {
    int ticks = 0;
    node->schedule([&](float) {
        // The first tick comes at 0.5 s and puts a one-shot under its own key, which removes the
        // repeating timer while it is being called.
        if (++ticks < 3) node->scheduleOnce([&](float) { ++ticks; }, 0.0f, "self");
    }, 0.5f, kRepeatForever, 0.0f, "self");
    // Scheduled before the victim and so called before it; the removal must count within the same
    // frame.
    node->schedule([&](float) { node->unschedule("victim"); }, "killer");
    node->schedule([&](float) { ADD_FAILURE() << "unscheduled earlier in the same frame"; }, "victim");
    h.advanceSeconds(1.0);
    EXPECT_EQ(ticks, 2);  // the repeating one replaced itself by a one-shot, which ran once
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isScheduled("killer"));
}

TEST_F(SchedulerTest, PausedTargetsHoldStill) {
    node->scheduleOnce(record(), 0.5f, "k");
    // Paused time does not count towards the delay, so the full 0.5 s is still to run after
    // resume.
    node->pause();
    h.advanceSeconds(2.0);
    EXPECT_TRUE(frames.empty());
    node->resume();
    h.advanceSeconds(0.5);
    EXPECT_EQ(frames.size(), 1u);

    frames.clear();
    node->scheduleOnce(record(), 0.5f, "k");
    h.director().pause();  // the director's pause also stops callbacks
    h.advanceSeconds(1.0);
    EXPECT_TRUE(frames.empty());
    h.director().resume();
    h.advanceSeconds(0.5);
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<std::string> order;
    struct Ticker : Node {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void update(float) override { order->push_back(name); }
    };
    // The tickers are added in neither priority nor reverse order, so the expected sequence can
    // come from the priorities alone.
    for (auto [name, priority] : {std::pair{"late", 5}, std::pair{"early", -5}, std::pair{"middle", 0}}) {
        auto* t = makeAutoreleased<Ticker>();
        t->order = &order;
        t->name = name;
        node->addChild(t);
        t->scheduleUpdate(priority);
    }
    node->schedule([&](float) { order.push_back("timer"); }, "k");
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late", "timer"}));
    // Removing the nodes must also end their updates, leaving just the timer on the parent.
    node->removeAllChildren();
    order.clear();
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"timer"}));
}

TEST_F(SchedulerTest, CallbackArgumentIsTheTimeSinceTheLastCall) {
    std::vector<float> gaps;
    // Called at 0.25 s and again at 0.75 s: the first gap is the delay and the second the
    // interval.
    node->schedule([&](float dt) { gaps.push_back(dt); }, 0.5f, 1, 0.25f, "k");
    h.advanceSeconds(1.0);
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_NEAR(gaps[0], 0.25f, 1e-4f);
    EXPECT_NEAR(gaps[1], 0.5f, 1e-4f);
}

}  // namespace
}  // namespace zv

TEST(SchedulerReset, UnscheduleAllThenUnschedulingAnUpdateIsSafe) {
    zv::Scheduler scheduler;
    // Its address serves as the key; the scheduler is used here without a node or a Harness.
    int target = 0;
    scheduler.scheduleUpdate(&target, 0, false, [](float) {});
    scheduler.unscheduleAll();
    EXPECT_FALSE(scheduler.isUpdateScheduled(&target));
    scheduler.unscheduleUpdate(&target);  // used to touch the freed entry
    scheduler.scheduleUpdate(&target, 0, false, [](float) {});
    EXPECT_TRUE(scheduler.isUpdateScheduled(&target));
}
