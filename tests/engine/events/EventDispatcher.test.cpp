/*
 * Sends touches and back-key presses through the harness and checks which listeners hear them and
 * in what order. The fixture runs a scene and collects a text log, and logger() builds listeners
 * that write each phase to it. A listener must claim a touch by returning true from onBegan to
 * hear its later phases, and one that also swallows hides it from those after it. Listeners are
 * tied to a node or given a fixed priority, and the dispatcher belongs to the harness's director.
 */
#include "engine/events/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

struct EventsTest : ::testing::Test {
    Harness h;
    Scene* scene = nullptr;
    std::vector<std::string> log;
    EventDispatcher& events() { return h.director().getEventDispatcher(); }
    void SetUp() override { scene = h.run(Scene::create()); }

    Node* addNode(Node* parent, int z, float globalZ = 0.0f) {
        Node* node = Node::create();
        node->setGlobalZOrder(globalZ);
        parent->addChild(node, z);
        return node;
    }
    // A listener that logs every phase under `name` and claims when `claims`.
    TouchListenerDef logger(const std::string& name, bool claims, bool swallows) {
        // The name and the claim flag are copied into the callbacks, which outlive this call; the
        // log is reached through the fixture.
        return {.swallows = swallows,
                .onBegan = [this, name, claims](const Touch&) { log.push_back(name + " began"); return claims; },
                .onMoved = [this, name](const Touch&) { log.push_back(name + " moved"); },
                .onEnded = [this, name](const Touch&) { log.push_back(name + " ended"); },
                .onCancelled = [this, name](const Touch&) { log.push_back(name + " cancelled"); }};
    }
};

TEST_F(EventsTest, TopmostFirstAndSwallowingHidesTheTouchBelow) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 5);
    Node* behind = addNode(front, -1);  // drawn before its parent
    Node* overlay = addNode(scene, 0, 10.0f);  // global z puts it on top of all
    events().addTouchListener(back, logger("back", true, false));
    events().addTouchListener(front, logger("front", true, false));
    events().addTouchListener(behind, logger("behind", false, false));
    events().addTouchListener(overlay, logger("overlay", false, false));
    events().addTouchListenerWithFixedPriority(-1, logger("first", false, false));
    events().addTouchListenerWithFixedPriority(3, logger("last", false, false));
    h.touchDown({1, 1});
    // Negative fixed priorities come first, then node listeners from the topmost drawn to the
    // lowest, then positive priorities. Global z beats local z, which is why the overlay leads the
    // nodes, and a child with z -1 comes after its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "overlay began", "front began", "behind began",
                                             "back began", "last began"}));
    log.clear();
    h.touchMove({2, 2});
    h.touchUp({2, 2});
    // Only the claimers hear the rest, in the order they claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"front moved", "back moved", "front ended", "back ended"}));

    log.clear();
    // The new listener sits on the same node as "front" yet is asked before it, so once it
    // swallows the touch neither "front", "back" nor "last" hears anything.
    events().addTouchListener(front, logger("front swallower", true, true));
    h.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"first began", "overlay began", "front swallower began",
                                             "front swallower ended"}));
}

TEST_F(EventsTest, SilentWhileDisabledPausedNotRunningOrSwitchedOff) {
    Node* node = addNode(scene, 0);
    const ListenerId id = events().addTouchListener(node, logger("n", true, true));
    // The Ref keeps this node alive, since no parent owns it. It never joins the running scene, so
    // its listener must stay silent in all the cases below.
    Ref<Node> loose = Node::create();
    events().addTouchListener(loose.get(), logger("loose", true, false));
    struct Case { const char* name; std::function<void()> set, unset; };
    const Case cases[] = {
        {"listener disabled", [&] { events().setListenerEnabled(id, false); }, [&] { events().setListenerEnabled(id, true); }},
        {"node paused", [&] { node->pause(); }, [&] { node->resume(); }},
        {"global switch off", [&] { events().setEnabled(false); }, [&] { events().setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.set();
        h.tap({5, 5});
        EXPECT_TRUE(log.empty());
        // Undoing the change and tapping again shows that the silence came from the switch and
        // that the listener survived it.
        c.unset();
        h.tap({5, 5});
        EXPECT_EQ(log, (std::vector<std::string>{"n began", "n ended"}));
    }
    // Pausing the director does not stop touches.
    log.clear();
    h.director().pause();
    h.tap({5, 5});
    EXPECT_EQ(log.size(), 2u);
    h.director().resume();
}

TEST_F(EventsTest, AListenerSwitchedOffMidTouchHearsNoMore) {
    Node* node = addNode(scene, 0);
    const ListenerId id = events().addTouchListener(node, logger("n", true, false));
    h.touchDown({0, 0});
    // The listener has already claimed the touch, but from here on it gets neither moved, ended
    // nor cancelled.
    events().setListenerEnabled(id, false);
    h.touchMove({1, 0});
    h.touchUp({1, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"n began"}));
}

TEST_F(EventsTest, RemovalIsSafeTwiceAndFromInsideACallback) {
    Node* node = addNode(scene, 0);
    ListenerId self;
    // The callback holds self by reference because the id is assigned only once addTouchListener
    // has returned; it is read later, when the tap arrives.
    self = events().addTouchListener(node, {.onBegan = [&](const Touch&) {
        events().removeListener(self);  // removes itself while running
        log.push_back("once");
        return true;
    }});
    h.tap({0, 0});
    h.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"once"}));
    // A second removal of the same id, and then removal of a default-made id, must both do
    // nothing.
    events().removeListener(self);
    events().removeListener(ListenerId{});
    EXPECT_FALSE(events().isListenerAlive(self));

    // A stale id does not reach a listener that reused its slot.
    const ListenerId fresh = events().addTouchListener(node, logger("fresh", true, false));
    // The old id is used again after a new listener was added, and the new one has to stay alive.
    // An id therefore has to tell apart two listeners that held the same slot in turn.
    events().removeListener(self);
    EXPECT_TRUE(events().isListenerAlive(fresh));

    // A node's cleanup and death take its listeners with it.
    node->removeFromParent();
    EXPECT_FALSE(events().isListenerAlive(fresh));
}

TEST_F(EventsTest, TouchCarriesDesignPointsAndHistory) {
    Node* node = addNode(scene, 0);
    std::vector<Touch> seen;
    events().addTouchListener(node, {.onBegan = [&](const Touch& t) { seen.push_back(t); return true; },
                                     .onMoved = [&](const Touch& t) { seen.push_back(t); }});
    h.drag({100, 100}, {200, 50}, 2);
    // Two drag steps give one began and two moves, at (150, 75) and (200, 50). The release adds
    // nothing because no onEnded is set.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].getLocation(), (Vec2{150, 75}));
    // The previous point follows each move, while the start point stays where the touch went down.
    EXPECT_EQ(seen[2].getPreviousLocation(), (Vec2{150, 75}));
    EXPECT_EQ(seen[2].getStartLocation(), (Vec2{100, 100}));
}

TEST_F(EventsTest, BackKeyReachesActiveKeyListeners) {
    Node* node = addNode(scene, 0);
    std::vector<int> keys;
    const ListenerId id = events().addKeyListener(node, {.onKeyReleased = [&](int code) { keys.push_back(code); }});
    events().setListenerEnabled(id, false);  // the scenes start with it off
    h.pressBack();
    EXPECT_TRUE(keys.empty());
    events().setListenerEnabled(id, true);
    h.pressBack();
    node->pause();
    h.pressBack();
    // Of three presses only the middle one counts: the first meets a disabled listener and the
    // last a paused node.
    EXPECT_EQ(keys, (std::vector<int>{kKeyBack}));
}

}  // namespace
}  // namespace zv
