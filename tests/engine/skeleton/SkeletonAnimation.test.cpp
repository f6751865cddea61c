/*
 * Exercises the node that animates and draws a skeleton: draw batches, bone positions, bounds,
 * rendered pixels and shared skeleton data. The first tests build a node from the in-memory arm
 * fixture, change a slot, a track or the node's transform, and read the effect back from draw
 * commands, bones, boxes or a framebuffer. The later ones write the fixture out as files and load
 * it again, once through a subclass with a static cache that outlives a test and so has to be
 * cleared. Data and nodes are reference counted, so the sharing tests drain the autorelease pool
 * before they drop a node.
 */
#include "engine/skeleton/SkeletonAnimation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include <unistd.h>

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv {
namespace {

using skeleton::testing::armData;
using skeleton::testing::near;

// Sums over all commands, so the result does not depend on how the quads were batched. Each arm
// part is a quad of 4 vertices, which makes 12 the count for the whole arm.
size_t vertexCount(const std::vector<DrawCommand>& commands) {
    size_t n = 0;
    for (const DrawCommand& c : commands) n += c.vertices.size();
    return n;
}

TEST(SkeletonAnimation, DrawsAttachmentsInBatchesWithSlotColourTimesNodeOpacity) {
    Ref<skeleton::SkeletonData> data = armData();
    ASSERT_TRUE(data);
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
    ASSERT_TRUE(node);
    EXPECT_STREQ(node->typeName(), "SkeletonAnimation");
    std::vector<DrawCommand> commands;
    node->buildDrawCommands(commands, Mat4::identity());
    // upper + lower share the page and blend; the additive hand starts a second command.
    ASSERT_EQ(commands.size(), 2u);
    // Two quads in one command: 2 x 4 vertices, and 2 x 6 indices for two triangles each.
    EXPECT_EQ(commands[0].vertices.size(), 8u);
    EXPECT_EQ(commands[0].indices.size(), 12u);
    // Index 6 is the first one of the second quad. It must be shifted past the first quad's
    // vertices 0..3, or the forearm would be drawn with the upper arm's corners.
    EXPECT_EQ(commands[0].indices[6], 4u);
    EXPECT_EQ(commands[1].blend, BlendFunc::additive());
    EXPECT_EQ(commands[0].texture, commands[1].texture);
    // Vertex 4 is the first corner of the forearm, so it carries the colour of the lower slot.
    const Color4B lower = commands[0].vertices[4].color;
    EXPECT_EQ(lower, Color4B(255, 128, 0, 255));
    EXPECT_TRUE(near(commands[0].vertices[4].x, 12.0f) && near(commands[0].vertices[4].y, 46.0f));

    // Opacity scales alpha alone: 255 * 128 / 255 = 128, while red, green and blue keep the slot's
    // values. The list is cleared before each build so that the checks see one build only.
    node->setOpacity(128);
    commands.clear();
    node->buildDrawCommands(commands, Mat4::identity());
    EXPECT_EQ(commands[0].vertices[4].color, Color4B(255, 128, 0, 128));
    // At opacity 0 no command is produced at all, rather than quads with alpha 0.
    node->setOpacity(0);
    commands.clear();
    node->buildDrawCommands(commands, Mat4::identity());
    EXPECT_TRUE(commands.empty());
}

TEST(SkeletonAnimation, SlotAlphaZeroHidesThatPartOnly) {
    Ref<skeleton::SkeletonData> data = armData();
    ASSERT_TRUE(data);
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
    skeleton::Slot* slot = node->findSlot("lower_slot");
    ASSERT_NE(slot, nullptr);
    // The colour is changed directly on the slot with no update in between, so the next build has
    // to read it afresh.
    slot->color().a = 0.0f;
    std::vector<DrawCommand> commands;
    node->buildDrawCommands(commands, Mat4::identity());
    EXPECT_EQ(vertexCount(commands), 8u);  // upper and hand remain
    // Bringing alpha back is enough to show the part again: hiding it did not detach anything from
    // the slot.
    slot->color().a = 1.0f;
    commands.clear();
    node->buildDrawCommands(commands, Mat4::identity());
    EXPECT_EQ(vertexCount(commands), 12u);
    EXPECT_EQ(node->findSlot("nope"), nullptr);
}

TEST(SkeletonAnimation, UpdateAnimatesAndBonesReportNodeSpacePositions) {
    Ref<skeleton::SkeletonData> data = armData();
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
    node->setPosition(300, 200);  // the node's own transform is not part of skeleton space
    skeleton::Bone* lower = node->findBone("lower");
    ASSERT_NE(lower, nullptr);
    // Positions are already valid before the first update, and the node's (300, 200) is not added
    // to them.
    EXPECT_TRUE(near(lower->getWorldX(), 0.0f) && near(lower->getWorldY(), 50.0f));
    ASSERT_NE(node->setAnimation(0, "reach", false), nullptr);
    EXPECT_FLOAT_EQ(node->findAnimation("wave")->duration(), 2.0f);
    EXPECT_EQ(node->findAnimation("none"), nullptr);
    // "reach" lasts 0.5 s, so this single step plays it to its end. The forearm sits 50 along an
    // upper arm that points up, giving y = 50 * 2 - 4 = 96 and x = 0 + 10.
    node->update(0.5f);
    // upper moved by (10, -4) and stretched 2x along its length: the forearm's base rides along.
    EXPECT_TRUE(near(lower->getWorldX(), 10.0f) && near(lower->getWorldY(), 96.0f)) << lower->getWorldY();
    EXPECT_EQ(node->getCurrent(0), nullptr);  // one-shot done, pose kept
    // Resetting the pose and recomputing world transforms are separate calls; the world position
    // is read after both.
    node->setToSetupPose();
    node->updateWorldTransform();
    EXPECT_TRUE(near(lower->getWorldY(), 50.0f));
    // The time scale multiplies the step: 0.25 s * 2 = 0.5 s of track time, still inside the first
    // loop of "spin".
    node->setTimeScale(2.0f);
    node->setAnimation(1, "spin", true);
    node->update(0.25f);
    EXPECT_NEAR(node->getCurrent(1)->getTrackTime(), 0.5f, 1e-6f);
    // The result tells whether the skin exists in the data; an unknown name is reported, not
    // fatal.
    EXPECT_TRUE(node->setSkin("gloves"));
    EXPECT_FALSE(node->setSkin("hats"));
}

// Compares the lower-left corner and the size within the tolerance of near. The four checks share
// one expectation, so the actual rectangle is printed to show which of them failed.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_TRUE(near(r.minX(), x) && near(r.minY(), y) && near(r.size.width, w) && near(r.size.height, h))
        << r.minX() << ", " << r.minY() << " " << r.size.width << " x " << r.size.height;
}

// The arm in its setup pose spans x -16..44 (upper, then the hand's stripped quad) and y 17..54.
TEST(SkeletonAnimation, BoundingBoxIsThePoseUnderTheNodesTransform) {
    Ref<skeleton::SkeletonData> data = armData();
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
    EXPECT_EQ(node->getContentSize(), Size(0, 0));
    expectRect(node->getSkeletonBounds(), -16, 17, 60, 37);
    node->setPosition(300, 200);
    // The box is the skeleton's bounds moved by the position: -16 + 300 = 284 and 17 + 200 = 217,
    // size unchanged.
    expectRect(node->getBoundingBox(), 284, 217, 60, 37);
    EXPECT_TRUE(node->getBoundingBox().contains({300, 230}));  // on the upper arm
    EXPECT_FALSE(node->getBoundingBox().contains({300, 200}));  // the root itself shows nothing

    // Scaling acts about the node's origin, not the box centre: 300 - 2 * 16 = 268, 200 + 2 * 17 =
    // 234, and the size doubles.
    node->setScale(2.0f);
    expectRect(node->getBoundingBox(), 268, 234, 120, 74);
    node->setScale(1.0f);
    // A point (x, y) goes to (y, -x). So y 17..54 becomes x 317..354, and x -16..44 becomes y
    // 156..216, which swaps width and height.
    node->setRotation(90);  // clockwise: node-space +y turns to parent +x
    expectRect(node->getBoundingBox(), 317, 156, 37, 60);
    node->setRotation(0);

    // A transparent slot is hidden and leaves the box.
    node->findSlot("hand_slot")->color().a = 0.0f;
    expectRect(node->getSkeletonBounds(), -16, 17, 44, 37);  // x ends with the forearm
    node->findSlot("hand_slot")->color().a = 1.0f;

    // The box follows the current pose: reach moves the upper arm by (10, -4) and stretches it.
    node->setAnimation(0, "reach", false);
    // The forearm's base rises from 50 to 96, well over the 30 units required here above the old
    // top of 54.
    node->update(0.5f);
    EXPECT_GT(node->getBoundingBox().maxY(), 200 + 54 + 30);

    // A zero on either axis flattens the box, and a flat box counts as empty. With {0, 1} it
    // collapses onto x = 300, the very x being tested, and still must not contain the point.
    for (const Vec2 scale : {Vec2{0, 1}, Vec2{1, 0}, Vec2{0, 0}}) {
        node->setScale(scale.x, scale.y);
        EXPECT_TRUE(node->getBoundingBox().empty());
        EXPECT_FALSE(node->getBoundingBox().contains({300, 230}));
    }
    // Scale returns to 1 first, so that the empty box below comes from the slots and not from the
    // flattening above.
    node->setScale(1.0f);
    for (const char* slot : {"upper_slot", "lower_slot", "hand_slot"}) node->setAttachment(slot, "");
    EXPECT_TRUE(node->getBoundingBox().empty());
    // Through the base class, as the game's touch tests call it.
    const Node& asNode = *node;
    EXPECT_TRUE(asNode.getBoundingBox().empty());
}

// The setup pose rasterised: white upper arm, orange forearm, additive white hand, nothing else.
TEST(SkeletonAnimation, RendersAKnownPoseIntoTheExpectedPixels) {
    Ref<skeleton::SkeletonData> data = armData();
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
    node->setPosition(300, 300);
    Renderer renderer;
    // The order matters: beginFrame opens the frame, visit hands over the node's drawing, and
    // render then rasterises it into the cleared framebuffer.
    renderer.beginFrame();
    node->visit(renderer, Mat4::identity());
    Framebuffer fb(1024, 768);
    fb.clear({0, 0, 0, 255});
    renderer.render(fb);
    // The cases use y pointing up while framebuffer rows count down from the top: y = 325 is row
    // 767 - 325 = 442.
    const auto at = [&](int x, int y) { return fb.at(x, fb.height - 1 - y); };
    struct Case { int x, y; Color4B expected; };
    // The ranges in the remarks are in skeleton space, the coordinates are offset by the node's
    // 300: (320, 350) is (20, 50) in the skeleton, inside the forearm. Over the black background
    // the additive white hand comes out plain white.
    const Case cases[] = {
        {300, 325, {255, 255, 255, 255}},  // upper arm, x -16..16, y 17..33
        {286, 320, {255, 255, 255, 255}},
        {320, 350, {255, 128, 0, 255}},    // forearm, x 12..28, y 46..54
        {339, 349, {255, 255, 255, 255}},  // hand, x 34..44, y 44..54
        {300, 300, {0, 0, 0, 255}},        // the root shows nothing
        {300, 340, {0, 0, 0, 255}},        // between the upper arm and the forearm
        {330, 350, {0, 0, 0, 255}},        // between the forearm and the hand
        {320, 360, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST(SkeletonAnimation, NodesShareDataAndOutliveEachOther) {
    Ref<skeleton::SkeletonData> data = armData();
    ASSERT_TRUE(data);
    // A plain pointer adds no reference, so the count can still be read after the test's own
    // reference is gone. It stays valid only while a node holds the data.
    skeleton::SkeletonData* raw = data.get();
    const uint32_t before = raw->referenceCount();
    Ref<SkeletonAnimation> first = SkeletonAnimation::createWithData(raw, false);
    // Measured instead of assumed, because how many references one node takes is its own affair.
    // It has to be read before the second node adds more.
    const uint32_t perNode = raw->referenceCount() - before;
    Ref<SkeletonAnimation> second = SkeletonAnimation::createWithData(raw, false);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    first->setAnimation(0, "wave", true);
    second->setAnimation(0, "spin", true);
    first->update(0.5f);
    second->update(0.5f);
    EXPECT_NE(first->findBone("upper")->rotation, second->findBone("upper")->rotation);  // own poses
    // The pool may still hold the new nodes; without the drain, the reset below would drop one
    // reference and leave the first node alive.
    AutoreleasePool::current().drain();
    first.reset();  // destroys the first node
    data.reset();   // and the test's own reference: the second keeps the data alive
    second->update(0.5f);
    std::vector<DrawCommand> commands;
    second->buildDrawCommands(commands, Mat4::identity());
    EXPECT_EQ(vertexCount(commands), 12u);
    EXPECT_EQ(raw->referenceCount(), perNode);  // only the second node's references remain
}

// The game's loader: the first node parses, later nodes on the same atlas reuse the data.
class CachedSkeleton : public SkeletonAnimation {
public:
    // Keyed by the atlas path alone, so the JSON path and scale count only on the call that fills
    // an entry.
    static inline std::map<std::string, Ref<skeleton::SkeletonData>> cache;
    // Counts load attempts, including those that fail.
    static inline int parses = 0;
    static CachedSkeleton* create(const std::string& json, const std::string& atlas) {
        auto* node = new CachedSkeleton();
        if (!node->initWithJsonFile(json, atlas, 1.0f)) {
            // On failure the creating reference is dropped here. On success it goes to the pool,
            // so the caller must take a Ref before the next drain.
            node->release();
            return nullptr;
        }
        node->autorelease();
        return node;
    }
    bool initWithJsonFile(const std::string& json, const std::string& atlas, float scale) override {
        initialize();
        // operator[] inserts an empty Ref for a new path. A failed load leaves it empty, so the
        // next call for that atlas tries again.
        Ref<skeleton::SkeletonData>& slot = cache[atlas];
        // Must be taken before the load fills the entry, since afterwards both cases look alike.
        // It makes the parsing node the owner and later nodes mere users.
        const bool fromCache = bool(slot);
        if (!slot) {
            slot = loadSkeletonData(json, atlas, scale);
            ++parses;
        }
        if (!slot) return false;
        setSkeletonData(slot.get(), !fromCache);
        return true;
    }
};

class SkeletonFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("zv-skel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        write("arm.atlas", skeleton::testing::kArmAtlas);
        write("arm.json", skeleton::testing::kArmJson);
        for (auto [name, w, h] : {std::tuple{"arm.png", 64, 32}, std::tuple{"extra.png", 16, 16}}) {
            // Four bytes per pixel, all 255: opaque white images, 64 * 32 * 4 = 8192 bytes for the
            // arm page.
            std::vector<uint8_t> pixels(size_t(w) * h * 4, 255);
            const std::vector<uint8_t> png = encodePng(w, h, pixels.data(), true);
            write(name, std::string(png.begin(), png.end()));
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the PNG bytes unchanged, and the temporary stream closes at the end of
        // the statement, so the file is complete on return.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(SkeletonFilesTest, CreateWithJsonFileLoadsPagesThroughTheTextureCache) {
    Ref<SkeletonAnimation> node = SkeletonAnimation::createWithJsonFile(path("arm.json"), path("arm.atlas"), 1.0f);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->ownsSkeletonData());
    ASSERT_TRUE(node->getSkeletonData()->atlas()->pages()[0].texture);
    // 64 is the width of the arm.png that SetUp wrote, so the texture really came from that file.
    EXPECT_EQ(node->getSkeletonData()->atlas()->pages()[0].texture->width(), 64);
    std::vector<DrawCommand> commands;
    node->buildDrawCommands(commands, Mat4::identity());
    EXPECT_EQ(vertexCount(commands), 12u);
}

TEST_F(SkeletonFilesTest, MissingFilesGiveNoNode) {
    setLogToStderr(false);
    EXPECT_FALSE(SkeletonAnimation::createWithJsonFile(path("arm.json"), path("none.atlas"), 1.0f));
    EXPECT_FALSE(SkeletonAnimation::createWithJsonFile(path("none.json"), path("arm.atlas"), 1.0f));
    // Well-formed JSON whose slot hangs on a bone that is not listed: rejected for its content,
    // not its syntax.
    write("broken.json", "{\"bones\": [{\"name\": \"root\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"nope\"}]}");
    EXPECT_FALSE(SkeletonAnimation::createWithJsonFile(path("broken.json"), path("arm.atlas"), 1.0f));
    setLogToStderr(true);
}

TEST_F(SkeletonFilesTest, AGameLoaderCanBuildLaterNodesOnCachedData) {
    // Both statics survive from test to test, so the count of 1 below only holds from a cleared
    // start.
    CachedSkeleton::cache.clear();
    CachedSkeleton::parses = 0;
    Ref<CachedSkeleton> first = CachedSkeleton::create(path("arm.json"), path("arm.atlas"));
    Ref<CachedSkeleton> second = CachedSkeleton::create(path("arm.json"), path("arm.atlas"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(CachedSkeleton::parses, 1);
    EXPECT_TRUE(first->ownsSkeletonData());
    EXPECT_FALSE(second->ownsSkeletonData());
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    // Draining and then resetting destroys the node that owns the data. The cache and the second
    // node still hold references, so the animation below keeps working.
    AutoreleasePool::current().drain();
    first.reset();
    second->setAnimation(1, "wave", true);
    second->update(0.5f);
    EXPECT_EQ(second->getCurrent(1)->getAnimationName(), "wave");
    CachedSkeleton::cache.clear();
}

}  // namespace
}  // namespace zv
