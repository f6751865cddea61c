/*
 * Checks the node tree: bounding boxes and coordinate conversion, child order, entering and
 * leaving the running scene, lifetime, and cascading opacity and colour. The geometry tests
 * compare with values worked out by hand, while the lifetime tests step the harness and watch
 * flags set by destructors. Each test makes its own Harness before its nodes. Nodes are created
 * autoreleased, so one that must outlast a frame needs a parent or a Ref.
 */
#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

// Compares the lower left corner and the size, with a tolerance for float rounding.
void expectRectNear(const Rect& a, const Rect& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.minX(), b.minX(), tol);
    EXPECT_NEAR(a.minY(), b.minY(), tol);
    EXPECT_NEAR(a.size.width, b.size.width, tol);
    EXPECT_NEAR(a.size.height, b.size.height, tol);
}

TEST(Node, BoundingBoxUnderScaleRotationAndAnchor) {
    Harness h;
    // The expected box is given as x, y, width, height in the parent's space. A centred anchor
    // puts the corner at 200 - 50 = 150 and 300 - 25 = 275. Mirroring about the centre leaves the
    // box as it was.
    struct Case { const char* name; Vec2 anchor; float sx, sy, rotation; Rect expected; };
    // A 100 x 50 node at (200, 300).
    const Case cases[] = {
        {"plain, anchor at the corner", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
        {"centred anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
        {"mirrored", {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
        {"quarter turn clockwise about the corner", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"45 degrees about the centre", {0.5f, 0.5f}, 1, 1, 45, {200 - 53.033f, 300 - 53.033f, 106.066f, 106.066f}},
    };
    // At 45 degrees both sides of the box are (100 + 50) * 0.7071 = 106.066, half of which is
    // 53.033. The clockwise quarter turn swings the 100 long side down from y = 300 to 200, giving
    // a box 50 wide and 100 high.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize({100, 50});
        node->setPosition(200, 300);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.sx, c.sy);
        node->setRotation(c.rotation);
        expectRectNear(node->getBoundingBox(), c.expected);
    }
}

TEST(Node, ScaleZeroHasAnEmptyBoxThatIsNeverHit) {
    Harness h;
    Node* node = Node::create();
    node->setContentSize({100, 100});
    node->setAnchorPoint({0.5f, 0.5f});
    // The point tested below is the node's own position, which its box would hold at any ordinary
    // scale.
    node->setPosition(50, 50);
    // One axis at 0 under a rotation is a slanted line: its axis-aligned box would have area.
    for (const float rotation : {0.0f, 30.0f})
        for (Vec2 scale : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}}) {
            // With a scale of 1 x 0 at 30 degrees, boxing the corners would give about 86.6 x 50,
            // so emptiness cannot be left to the corner arithmetic alone.
            node->setScale(scale.x, scale.y);
            node->setRotation(rotation);
            EXPECT_TRUE(node->getBoundingBox().empty()) << scale.x << " x " << scale.y << " at " << rotation;
            EXPECT_FALSE(node->getBoundingBox().contains({50, 50}));
        }
}

TEST(Node, LayerScalesAboutTheWindowCentre) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(layer->getContentSize(), (Size{1024, 768}));
    EXPECT_EQ(layer->getPosition(), (Vec2{0, 0}));
    // The width becomes 1024 * 0.8 = 819.2, and the remaining 204.8 is split evenly, which puts
    // the left edge at 102.4 although the position stays (0, 0).
    layer->setScaleX(0.8f);
    expectRectNear(layer->getBoundingBox(), {102.4f, 0, 819.2f, 768});
    Node* child = Node::create();
    child->setPosition(512, 100);
    layer->addChild(child);
    EXPECT_NEAR(child->convertToWorldSpace({}).x, 512.0f, 1e-3f);  // the centre stays put
    // The left edge moves towards the centre: 512 - 512 * 0.8 = 102.4.
    child->setPosition(0, 0);
    EXPECT_NEAR(child->convertToWorldSpace({}).x, 102.4f, 1e-3f);
}

TEST(Node, ConvertToNodeSpaceRoundTrips) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Layer* layer = Layer::create();
    // Uneven scales, a mirrored axis and rotations at different levels make the combined transform
    // skewed, so a conversion that merely undid position, angle and scale would not come back to
    // the start.
    layer->setScale(0.8f, 1.1f);
    scene->addChild(layer);
    Node* parent = Node::create();
    parent->setPosition(300, 200);
    parent->setRotation(30);
    parent->setScale(1.5f);
    layer->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(-20, 60);
    child->setRotation(-75);
    child->setScale(2.0f, -0.5f);
    parent->addChild(child);
    for (Vec2 p : {Vec2{0, 0}, Vec2{512, 384}, Vec2{-100, 900}, Vec2{33.3f, 12.5f}}) {
        // Going in and out again must give the starting point; the looser tolerance allows for
        // float error through the whole chain.
        const Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The anchor of the child lies where its position says, in its parent's space.
    const Vec2 anchorInParent = parent->convertToNodeSpace(child->convertToWorldSpace({20, 10}));
    EXPECT_NEAR(anchorInParent.x, -20.0f, 1e-3f);
    EXPECT_NEAR(anchorInParent.y, 60.0f, 1e-3f);

    // A sheet turned about the vertical axis: its far edge folds onto the hinge at -90 degrees.
    Node* sheet = Node::create();
    // The anchor at x = 0 makes the left edge the hinge, so the far edge is 200 away from it.
    sheet->setContentSize({200, 100});
    sheet->setAnchorPoint({0, 0.5f});
    sheet->setPosition(512, 384);
    scene->addChild(sheet);
    sheet->setRotation3D({0, -90, 0, 0});
    const Vec4 edge = sheet->getNodeToWorldTransform().apply(Vec4{200, 50, 0, 1});
    EXPECT_NEAR(edge.x, 512.0f, 1e-3f);
    EXPECT_NEAR(edge.z, 200.0f, 1e-3f);  // towards the viewer
    // Half a turn lays the sheet out on the other side of the hinge: 512 - 200 = 312.
    sheet->setRotation3D({0, -180, 0, 0});
    EXPECT_NEAR(sheet->convertToWorldSpace({200, 50}).x, 312.0f, 1e-3f);
}

TEST(Node, ChildrenKeepStableZOrder) {
    Harness h;
    Node* parent = Node::create();
    std::vector<Node*> added;
    // Each z value occurs twice and out of order, which tests both the sorting and the order among
    // equals.
    for (int z : {2, -1, 0, 2, -1, 0}) {
        Node* child = Node::create();
        parent->addChild(child, z);
        added.push_back(child);
    }
    const std::vector<Node*> expected = {added[1], added[4], added[2], added[5], added[0], added[3]};
    EXPECT_EQ(parent->getChildren(), expected);
    // The z value is the same as before, yet setting it again moves the node behind added[3].
    added[0]->setLocalZOrder(2);  // reordering puts it last among equals
    EXPECT_EQ(parent->getChildren().back(), added[0]);
    // This -1 is a tag, not a z value. No child was given a tag, so the default matches and the
    // first child in z order is returned.
    EXPECT_EQ(parent->getChildByTag(-1), added[1]);
}

TEST(Node, EnterExitFollowTheRunningScene) {
    Harness h;
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    Scene* scene = h.run(Scene::create());
    scene->addChild(a);
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(b->getScene(), scene);
    // Removal drops the parent's reference; this one keeps a, and with it b, valid for the checks
    // that follow.
    Ref<Node> keep(a);
    a->removeFromParent(false);
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->getScene(), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST(Node, CreatedNodesNotRetainedDieAtFrameEnd) {
    Harness h;
    h.run(Scene::create());
    // Reports its own destruction through a flag owned by the test, since the node cannot be asked
    // once it is gone.
    struct Probe : Node {
        bool* dead = nullptr;
        ~Probe() override { *dead = true; }
    };
    bool loneDead = false, keptDead = false;
    auto* lone = makeAutoreleased<Probe>();
    lone->dead = &loneDead;
    auto* kept = makeAutoreleased<Probe>();
    kept->dead = &keptDead;
    h.runningScene()->addChild(kept);
    EXPECT_FALSE(loneDead);
    h.step();
    EXPECT_TRUE(loneDead);
    EXPECT_FALSE(keptDead);
    // The autorelease reference has gone with the frame, leaving the parent as the sole owner.
    // Removing the node therefore destroys it at once, without waiting for another frame end.
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->removeFromParent();
    EXPECT_TRUE(keptDead);
}

TEST(Node, RemovingANodeDuringItsOwnCallbackIsSafe) {
    Harness h;
    Scene* scene = h.run(Scene::create());
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    // This action has no end of its own, so a count of zero at the finish shows that removal
    // stopped it.
    node->runAction(RepeatForever::create(MoveBy::create(1.0f, {10, 0})));
    node->schedule([&](float) { ++ticks; }, "tick");
    // Fires in frame 30. "tick" was scheduled earlier and still runs in that frame, which makes 30
    // ticks rather than 29.
    node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.5f, "bye");
    h.advanceSeconds(2.0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(h.director().getActionManager().getNumberOfRunningActions(), 0u);
}

TEST(Node, DisplayedOpacityAndColourCascadeOnlyWhenAsked) {
    Harness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    // Without cascading the child shows its own values, whatever the parent has.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::white());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The opacities multiply: 128 * 128 / 255 = 64.25, stored as 64. The child's white multiplied
    // by the parent's colour gives the parent's colour.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

}  // namespace
}  // namespace zv
