/*
 * Checks how a skeleton turns local bone values into world transforms, and how slots turn
 * attachments into vertices and texture coordinates. Tests build a skeleton from the arm rig or
 * from short inline JSON, change bones or slots, and compare with positions worked out by hand.
 * Changes to a bone's local values reach the world transforms through updateWorldTransform, so
 * that call has to come before world positions are read. The skeleton is built from the data by
 * reference, so each test holds the data for as long as the skeleton.
 */
#include "engine/skeleton/Skeleton.hpp"

#include <gtest/gtest.h>

#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv::skeleton {
namespace {

using testing::armAtlas;
using testing::armData;
using testing::near;

// The field order matters, since the expected boxes are written as plain brace lists: both
// minimums, then both maximums.
struct Box {
    float minX, minY, maxX, maxY;
};
// Expects x and y in turn, with count given in floats, not vertices: 8 for a quad. The box starts
// from the first vertex, so at least one must be present.
Box boxOf(const float* v, size_t count) {
    Box b{v[0], v[1], v[0], v[1]};
    for (size_t i = 0; i < count; i += 2) {
        b.minX = std::min(b.minX, v[i]);
        b.maxX = std::max(b.maxX, v[i]);
        b.minY = std::min(b.minY, v[i + 1]);
        b.maxY = std::max(b.maxY, v[i + 1]);
    }
    return b;
}
void expectBox(const Box& got, const Box& want) {
    EXPECT_TRUE(near(got.minX, want.minX) && near(got.minY, want.minY) && near(got.maxX, want.maxX) &&
                near(got.maxY, want.maxY))
        << "got [" << got.minX << ", " << got.minY << " .. " << got.maxX << ", " << got.maxY << "]";
}

TEST(Skeleton, TwoBoneArmWorldTransforms) {
    Ref<SkeletonData> data = armData();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    Bone* upper = skeleton.findBone("upper");
    Bone* lower = skeleton.findBone("lower");
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(lower->parent(), upper);
    // Upper points straight up; lower sits at its tip, turned back to point right.
    EXPECT_TRUE(near(upper->getWorldRotationX(), 90.0f));
    // Readable straight after construction, without a call to updateWorldTransform. The offset of
    // 50 along an upper bone that points up lands at (0, 50), and 90 - 90 leaves the lower bone at
    // rotation 0.
    EXPECT_TRUE(near(lower->getWorldX(), 0.0f) && near(lower->getWorldY(), 50.0f));
    EXPECT_TRUE(near(lower->getWorldRotationX(), 0.0f));
    const Vec2 tip = lower->localToWorld({40, 0});
    EXPECT_TRUE(near(tip.x, 40.0f) && near(tip.y, 50.0f));

    // Turning the upper arm 90° counter-clockwise swings the forearm to the left of the root.
    upper->rotation = 180.0f;
    skeleton.updateWorldTransform();
    // The lower bone's own values are untouched, yet it moves with its parent: 50 along a bone at
    // 180 degrees is (-50, 0), and 180 - 90 gives 90.
    EXPECT_TRUE(near(lower->getWorldX(), -50.0f) && near(lower->getWorldY(), 0.0f));
    EXPECT_TRUE(near(lower->getWorldRotationX(), 90.0f));

    // A negative skeleton scale mirrors the figure.
    upper->rotation = 90.0f;
    skeleton.scaleX = -1.0f;
    skeleton.updateWorldTransform();
    // The tip was at (40, 50), and scaleX of -1 flips x alone.
    const Vec2 mirrored = lower->localToWorld({40, 0});
    EXPECT_TRUE(near(mirrored.x, -40.0f) && near(mirrored.y, 50.0f));
}

TEST(Skeleton, ScaleAndShearFollowTheBoneAxes) {
    // No atlas is needed, as this JSON has bones but no attachments.
    SkeletonJson reader(nullptr);
    Ref<SkeletonData> data = reader.read(R"({"bones":[
        {"name":"r","scaleX":2},
        {"name":"a","parent":"r","rotation":90,"x":3},
        {"name":"s","parent":"r","shearY":-90},
        {"name":"t","parent":"r","transform":"onlyTranslation","x":1},
        {"name":"n","parent":"r","transform":"noScale","rotation":90}]})", "t.json");
    ASSERT_TRUE(data) << reader.error();
    Skeleton skeleton(*data);
    const Bone* a = skeleton.findBone("a");
    // Parent scales x by 2: the child's position doubles, its up-pointing axis is stretched sideways only.
    EXPECT_TRUE(near(a->getWorldX(), 6.0f));
    // The local X axis points up, where the parent does not scale, so one unit stays one unit. The
    // local Y axis points left, where the parent doubles it: 6 - 2 = 4.
    const Vec2 p = a->localToWorld({1, 0});
    EXPECT_TRUE(near(p.x, 6.0f) && near(p.y, 1.0f));
    const Vec2 q = a->localToWorld({0, 1});
    EXPECT_TRUE(near(q.x, 4.0f) && near(q.y, 0.0f));
    // shearY -90 lays the Y axis onto the X axis.
    const Bone* s = skeleton.findBone("s");
    EXPECT_TRUE(near(s->b(), 2.0f) && near(s->d(), 0.0f));
    const Bone* t = skeleton.findBone("t");
    // With onlyTranslation the position still passes through the parent, 1 * 2 = 2, but the bone's
    // own axes ignore the parent's scale, so a stays 1.
    EXPECT_TRUE(near(t->getWorldX(), 2.0f) && near(t->a(), 1.0f));
    const Bone* n = skeleton.findBone("n");
    EXPECT_TRUE(near(n->getWorldScaleX(), 1.0f) && near(n->getWorldRotationX(), 90.0f));
}

TEST(Skeleton, RegionQuadsCoverTheImageIncludingStrippedAndRotatedRegions) {
    Ref<SkeletonData> data = armData();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    float v[8];
    struct Case {
        const char* slot;
        Box box;
    };
    // The lower image is centred 20 along its bone, at (20, 50), and with a size of 16x8 spans 12
    // to 28 and 46 to 54. The full hand image would start at (30, 42); adding the offset gives
    // (34, 44), and the 10 packed pixels end at (44, 54).
    const Case cases[] = {
        {"upper_slot", {-16, 17, 16, 33}},  // turned -90° on an up-pointing bone: upright again
        {"lower_slot", {12, 46, 28, 54}},
        {"hand_slot", {34, 44, 44, 54}},  // 20x16 image, 10x10 packed pixels offset (4, 2)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Slot* slot = skeleton.findSlot(c.slot);
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->getAttachment(), nullptr);
        // The cast is unchecked and holds because these attachments are plain regions; a mesh in
        // one of these slots would need another type.
        const auto& region = static_cast<const RegionAttachment&>(*slot->getAttachment());
        region.computeWorldVertices(slot->bone(), v);
        expectBox(boxOf(v, 8), c.box);
    }
    // The rotated region's bottom-left corner samples the page's lower-right of its rectangle.
    const auto& lower = static_cast<const RegionAttachment&>(*skeleton.findSlot("lower_slot")->getAttachment());
    EXPECT_EQ(lower.uvs, (std::array<float, 8>{0.625f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.625f, 0.0f}));
}

TEST(Skeleton, WeightedMeshVerticesBlendTheirBones) {
    Ref<Atlas> atlas = armAtlas();
    SkeletonJson reader(atlas.get());
    // A weighted vertex is written as a bone count followed by bone index, x, y and weight for
    // each bone, so the three vertices of "m" use one, two and one bones. "plain" has just an x
    // and y per vertex, as many numbers as its uvs, and follows its slot's bone.
    Ref<SkeletonData> data = reader.read(R"({"bones":[{"name":"r"},{"name":"b","parent":"r","x":10}],
        "slots":[{"name":"s","bone":"r","attachment":"m"},{"name":"u","bone":"b","attachment":"plain"}],
        "skins":[{"name":"default","attachments":{
          "s":{"m":{"type":"mesh","path":"upper","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],
               "vertices":[1,0,0,0,1, 2,0,5,0,0.5,1,5,0,0.5, 1,1,0,3,1]}},
          "u":{"plain":{"type":"mesh","path":"lower","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[0,0,2,0,0,2]}}}}]})",
                                         "mesh.json");
    ASSERT_TRUE(data) << reader.error();
    Skeleton skeleton(*data);
    skeleton.findBone("b")->rotation = 90.0f;
    skeleton.updateWorldTransform();
    float v[6];
    Slot* s = skeleton.findSlot("s");
    static_cast<const MeshAttachment*>(s->getAttachment())->computeWorldVertices(skeleton, s->bone(), v);
    // Vertex 1: half of (5, 0) on the root plus half of (5, 0) on the turned bone at (10, 0).
    const float want[6] = {0, 0, 7.5f, 2.5f, 7, 0};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(near(v[i], want[i])) << i << ": " << v[i];

    Slot* u = skeleton.findSlot("u");
    const auto* plain = static_cast<const MeshAttachment*>(u->getAttachment());
    EXPECT_FALSE(plain->isWeighted());
    plain->computeWorldVertices(skeleton, u->bone(), v);
    // The second vertex, (2, 0), is turned to (0, 2) and moved to the bone's position at (10, 0).
    EXPECT_TRUE(near(v[2], 10.0f) && near(v[3], 2.0f));
    // Rotated region: (s, t) = (0, 0) maps to the page's (u1, v2).
    EXPECT_FLOAT_EQ(plain->uvs[0], 0.5f);
    EXPECT_FLOAT_EQ(plain->uvs[1], 0.5f);
}

TEST(Skeleton, SkinsAttachmentsAndSetupPose) {
    Ref<SkeletonData> data = armData();
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    Slot* hand = skeleton.findSlot("hand_slot");
    const Attachment* bare = hand->getAttachment();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(skeleton.setSkin("gloves"));
    // Compares identity, since both skins use the name "hand" for different attachments. Setting
    // the skin swaps the attachment at once, without a reset to the setup pose.
    EXPECT_NE(hand->getAttachment(), bare);
    EXPECT_EQ(hand->getAttachment()->path, "dot");
    // Slots the skin does not cover fall back to the default skin.
    EXPECT_EQ(skeleton.findSlot("lower_slot")->getAttachment()->path, "lower");
    // An unknown skin is refused and the current one stays in effect.
    EXPECT_FALSE(skeleton.setSkin("nope"));
    EXPECT_EQ(hand->getAttachment()->path, "dot");

    EXPECT_TRUE(skeleton.setAttachment("lower_slot", "lower_alt"));
    EXPECT_FALSE(skeleton.setAttachment("lower_slot", "missing"));
    EXPECT_FALSE(skeleton.setAttachment("nope", "lower"));
    // An empty name clears the slot and counts as success, unlike a name that is not found.
    EXPECT_TRUE(skeleton.setAttachment("upper_slot", ""));
    EXPECT_EQ(skeleton.findSlot("upper_slot")->getAttachment(), nullptr);
    skeleton.findSlot("lower_slot")->color().a = 0.0f;
    skeleton.findBone("upper")->x = 99.0f;
    // Undoes all the changes above: the swapped and the cleared attachment, the slot's alpha and
    // the bone's position.
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.findSlot("lower_slot")->getAttachment()->path, "lower");
    EXPECT_NE(skeleton.findSlot("upper_slot")->getAttachment(), nullptr);
    EXPECT_FLOAT_EQ(skeleton.findSlot("lower_slot")->getColor().a, 1.0f);
    EXPECT_FLOAT_EQ(skeleton.findBone("upper")->x, 0.0f);
    // Bone names are matched by case.
    EXPECT_EQ(skeleton.findBone("Upper"), nullptr);
}

}  // namespace
}  // namespace zv::skeleton
