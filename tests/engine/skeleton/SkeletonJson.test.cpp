/*
 * Checks the reader that turns skeleton JSON into SkeletonData: what it keeps, which forms it
 * accepts, and how it refuses bad input. Each test feeds text or the arm fixture to a reader and
 * inspects the bones, slots, skins and timelines it returns; a refused input gives an empty Ref
 * and leaves the reason in error(). The tests on malformed and unsorted input also catch the log
 * through a sink that writes to a local vector, so the sink has to be removed before that vector
 * goes away.
 */
#include "engine/skeleton/SkeletonJson.hpp"

#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv::skeleton {
namespace {

using testing::armAtlas;
using testing::armData;

TEST(SkeletonJson, ReadsBonesSlotsSkinsAnimationsAndEvents) {
    Ref<SkeletonData> data = armData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "3.8.99");
    ASSERT_EQ(data->bones().size(), 3u);
    // Parents are stored as indices into the bone list, so bone 2 hangs on bone 1.
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[2].x, 50.0f);
    ASSERT_EQ(data->slots().size(), 3u);
    EXPECT_EQ(data->slots()[1].attachmentName, "lower");
    // Colour channels are held as fractions of 255, not as bytes.
    EXPECT_FLOAT_EQ(data->slots()[1].color.g, 128.0f / 255.0f);
    EXPECT_EQ(data->slots()[2].blendMode, BlendMode::Additive);
    ASSERT_EQ(data->skins().size(), 2u);
    ASSERT_NE(data->defaultSkin(), nullptr);
    // Attachments are looked up by slot index plus name; slot 1 is the one whose setup attachment
    // is "lower".
    const Attachment* lower = data->defaultSkin()->getAttachment(1, "lower");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower->texture, nullptr);
    // An attachment's name and its path can differ: the skin knows this one as "lower_alt", while
    // its image is "dot".
    EXPECT_EQ(data->defaultSkin()->getAttachment(1, "lower_alt")->path, "dot");
    EXPECT_NE(data->findSkin("gloves"), nullptr);
    ASSERT_EQ(data->events().size(), 2u);
    EXPECT_EQ(data->findEvent("step")->intValue, 3);
    EXPECT_EQ(data->animations().size(), 5u);
    EXPECT_EQ(data->findAnimation("Wave"), nullptr);  // names are case-sensitive
}

TEST(SkeletonJson, DurationIsTheLastKeyOfAnyTimeline) {
    Ref<SkeletonData> data = armData();
    ASSERT_TRUE(data);
    struct Case {
        const char* animation;
        float duration;
    };
    // The expected value is the time of the latest key in the animation, whichever timeline holds
    // it.
    const Case cases[] = {{"wave", 2.0f}, {"reach", 0.5f}, {"blink", 0.5f}, {"shuffle", 0.4f}, {"spin", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        ASSERT_NE(data->findAnimation(c.animation), nullptr);
        EXPECT_FLOAT_EQ(data->findAnimation(c.animation)->duration(), c.duration);
    }
    // Keys of timelines the runtime does not apply, and lone events, still count.
    SkeletonJson reader(nullptr);
    // The first ik key has no time and counts as 0, so 3.5 comes from the second. The deform block
    // names a slot this skeleton does not have and still loads, because only its key times are
    // used. The event "e" has to be declared, since event keys naming an unknown event are
    // refused.
    Ref<SkeletonData> other = reader.read(R"({"bones":[{"name":"r"}],"events":{"e":{}},"animations":{
        "ik": {"ik": {"chain": [{"mix": 1}, {"time": 3.5, "mix": 0}]}},
        "deform": {"deform": {"default": {"s": {"m": [{"time": 0.5}, {"time": 1.25}]}}}},
        "ev": {"events": [{"time": 0.75, "name": "e"}]},
        "empty": {}}})", "x.json");
    ASSERT_TRUE(other) << reader.error();
    EXPECT_FLOAT_EQ(other->findAnimation("ik")->duration(), 3.5f);
    EXPECT_FLOAT_EQ(other->findAnimation("deform")->duration(), 1.25f);
    EXPECT_FLOAT_EQ(other->findAnimation("ev")->duration(), 0.75f);
    EXPECT_FLOAT_EQ(other->findAnimation("empty")->duration(), 0.0f);
}

TEST(SkeletonJson, ScaleMultipliesLengthsButNotAngles) {
    // With scale 0.5 the bone offset 50 becomes 25, the region width 32 becomes 16 and the
    // translation 10 becomes 5, while the 90 degree rotation stays.
    Ref<SkeletonData> data = armData(0.5f);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->bones()[2].x, 25.0f);
    EXPECT_FLOAT_EQ(data->bones()[1].rotation, 90.0f);
    // The cast is unchecked and relies on "upper" being a plain region in the fixture.
    const auto* upper = static_cast<const RegionAttachment*>(data->defaultSkin()->getAttachment(0, "upper"));
    EXPECT_FLOAT_EQ(upper->width, 16.0f);
    // Translate keys are stored as x, y pairs, so index 2 is the x of the second key.
    EXPECT_FLOAT_EQ(data->findAnimation("reach")->boneTimelines[0].values[2], 5.0f);
}

TEST(SkeletonJson, ReadsOlderSkinsAndCurveForms) {
    SkeletonJson reader(nullptr);
    // Here skins form an object keyed by skin name, where other tests use an array of named
    // entries, and the curve is an array of four numbers. The reader must bring both forms to the
    // same structures.
    Ref<SkeletonData> data = reader.read(R"({"bones":[{"name":"r"}],"slots":[{"name":"s","bone":"r","attachment":"a"}],
        "skins":{"default":{"s":{"a":{"width":4,"height":4}}}},
        "animations":{"a":{"bones":{"r":{"rotate":[{"time":0,"angle":0,"curve":[0.5,0,1,1]},{"time":1,"angle":10}]}}}}})",
                                         "old.json");
    ASSERT_TRUE(data) << reader.error();
    ASSERT_NE(data->defaultSkin(), nullptr);
    // The reader has no atlas, so the attachment loads without a region. With an atlas, a missing
    // region is an error.
    EXPECT_NE(data->defaultSkin()->getAttachment(0, "a"), nullptr);
    // curves[0] belongs to the first key and shapes the way to the second; the first number of the
    // array ends up in cx1.
    const Curve& curve = data->findAnimation("a")->boneTimelines[0].curves[0];
    EXPECT_EQ(curve.type, Curve::Type::Bezier);
    EXPECT_FLOAT_EQ(curve.cx1, 0.5f);
}

TEST(SkeletonJson, ReadsWeightedAndLinkedMeshes) {
    Ref<Atlas> atlas = armAtlas();
    SkeletonJson reader(atlas.get());
    // Each weighted vertex is an influence count followed by bone, x, y and weight for each
    // influence. The second vertex, 2,0,5,0,0.5,1,5,0,0.5, is therefore shared half and half by
    // bones 0 and 1. Six uv numbers make three vertices.
    Ref<SkeletonData> data = reader.read(R"({"bones":[{"name":"r"},{"name":"b","parent":"r","x":10}],
        "slots":[{"name":"s","bone":"r","attachment":"m"}],
        "skins":[{"name":"default","attachments":{"s":{
          "m":{"type":"mesh","path":"upper","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"hull":3,
               "vertices":[1,0,0,0,1, 2,0,5,0,0.5,1,5,0,0.5, 1,1,0,3,1]},
          "link":{"type":"linkedmesh","parent":"m","path":"dot"}}}}]})", "mesh.json");
    ASSERT_TRUE(data) << reader.error();
    const auto* mesh = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(0, "m"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->isWeighted());
    EXPECT_EQ(mesh->vertexCount, 3);
    // The bone list keeps the counts in line: {1, 0} is one influence from bone 0, {2, 0, 1} two
    // from bones 0 and 1, and {1, 1} one from bone 1. Code walking it must read each count to find
    // the next vertex.
    EXPECT_EQ(mesh->bones, (std::vector<int>{1, 0, 2, 0, 1, 1, 1}));
    const auto* link = static_cast<const MeshAttachment*>(data->defaultSkin()->getAttachment(0, "link"));
    ASSERT_NE(link, nullptr);
    // A linked mesh takes its triangles from the parent mesh but finds its own region through its
    // path.
    EXPECT_EQ(link->triangles, mesh->triangles);
    EXPECT_EQ(link->region, atlas->findRegion("dot"));
    EXPECT_FLOAT_EQ(link->uvs[2], 1.0f);  // mapped over its own region
}

// Each row must fail with a log line naming the file and a reason containing `reason`.
TEST(SkeletonJson, MalformedInputFailsCleanlyWithAReason) {
    struct Case {
        const char* name;
        const char* json;
        const char* reason;
    };
    // Valid fragments to build rows from. The slot part starts with a comma, so it can be appended
    // straight after the bones, and each row then has a single defect.
    const std::string b = R"("bones":[{"name":"root"},{"name":"arm","parent":"root"}])";
    const std::string slot = R"(,"slots":[{"name":"s","bone":"arm"}])";
    // Wraps a body as animation "a" of a skeleton with bones "root" and "arm" and slot "s". A body
    // of {"events":[]} would give {bones, slots, "animations":{"a":{"events":[]}}}.
    auto anim = [&](const std::string& body) { return "{" + b + slot + R"(,"animations":{"a":)" + body + "}}"; };
    // Columns are the trace name, the JSON and a part of the expected reason. The parent rows pin
    // down that a parent must be listed before its child, which also rules out a bone being its
    // own parent. Influence counts have to be checked before use: 1000000 and -1 are refused as
    // counts, while a 2 followed by the numbers for one influence is a plausible count and fails
    // as data that ends early.
    const std::string rows[][3] = {
        {"not JSON", "{\"bones\": [", "malformed JSON"},
        {"not an object", "[1,2]", "not an object"},
        {"no bones", "{}", "no bones"},
        {"bones not an array", R"({"bones":{}})", "not an array"},
        {"bone without name", R"({"bones":[{"x":1}]})", "has no name"},
        {"unknown parent", R"({"bones":[{"name":"arm_l","parent":"torso"}]})",
         R"(bone "arm_l" names unknown parent "torso")"},
        {"parent listed after child", R"({"bones":[{"name":"r"},{"name":"a","parent":"b"},{"name":"b","parent":"r"}]})",
         "unknown parent"},
        {"bone is its own parent", R"({"bones":[{"name":"a","parent":"a"}]})", "unknown parent"},
        {"duplicate bone", R"({"bones":[{"name":"a"},{"name":"a"}]})", "listed twice"},
        {"number as string", R"({"bones":[{"name":"a","x":"1"}]})", "not a number"},
        {"overflowing number", R"({"bones":[{"name":"a","x":1e999}]})", "malformed JSON"},
        {"absurd number", R"({"bones":[{"name":"a","x":1e300}]})", "out of range"},
        {"unknown transform mode", R"({"bones":[{"name":"a","transform":"sideways"}]})", "transform mode"},
        {"slot with unknown bone", "{" + b + R"(,"slots":[{"name":"s","bone":"leg"}]})", "unknown bone \"leg\""},
        {"bad slot colour", "{" + b + R"(,"slots":[{"name":"s","bone":"arm","color":"fff"}]})", "bad colour"},
        {"unknown blend", "{" + b + R"(,"slots":[{"name":"s","bone":"arm","blend":"glow"}]})", "blend mode"},
        {"skin names unknown slot", "{" + b + slot + R"(,"skins":[{"name":"default","attachments":{"x":{}}}]})",
         "unknown slot"},
        {"region missing from atlas", "{" + b + slot + R"(,"skins":[{"name":"default","attachments":{"s":{"a":{}}}}]})",
         "atlas has no region \"a\""},
        {"attachment listed twice", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{},"upper":{"type":"linkedmesh","parent":"upper"}}}}]})",
         "listed twice"},
        {"unknown attachment type", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"hologram"}}}}]})", "unknown type"},
        {"triangle index out of range", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"mesh","uvs":[0,0,1,0,1,1],"vertices":[0,0,1,0,1,1],"triangles":[0,1,3]}}}}]})",
         "triangle index"},
        {"odd uvs", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"mesh","uvs":[0,0,1],"vertices":[0,0,1],"triangles":[]}}}}]})",
         "odd number"},
        {"huge influence count", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"mesh","uvs":[0,0],"vertices":[1000000,0,0,0,1],"triangles":[]}}}}]})",
         "influence count"},
        {"negative influence count", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"mesh","uvs":[0,0],"vertices":[-1,0,0,0,1],"triangles":[]}}}}]})",
         "influence count"},
        {"weighted vertex names unknown bone", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"mesh","uvs":[0,0],"vertices":[1,7,0,0,1],"triangles":[]}}}}]})",
         "names bone"},
        {"truncated weights", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"mesh","uvs":[0,0],"vertices":[2,0,0,0,1],"triangles":[]}}}}]})",
         "end early"},
        {"linked mesh without parent mesh", "{" + b + slot +
         R"(,"skins":[{"name":"default","attachments":{"s":{"upper":{"type":"linkedmesh","parent":"nope"}}}}]})",
         "unknown parent mesh"},
        {"negative key time", anim(R"({"bones":{"arm":{"rotate":[{"time":-1}]}}})"), "time out of range"},
        {"animation names unknown bone", anim(R"({"bones":{"leg":{"rotate":[]}}})"), "unknown bone \"leg\""},
        {"unknown bone timeline", anim(R"({"bones":{"arm":{"wobble":[]}}})"), "unknown timeline"},
        {"keys not an array", anim(R"({"bones":{"arm":{"rotate":{}}}})"), "not an array"},
        {"unknown curve", anim(R"({"bones":{"arm":{"rotate":[{"curve":"wiggly"}]}}})"), "unknown curve"},
        {"curve array of wrong length", anim(R"({"bones":{"arm":{"rotate":[{"curve":[1,2]}]}}})"), "unsupported curve"},
        {"animation names unknown slot", anim(R"({"slots":{"t":{"color":[]}}})"), "unknown slot"},
        {"colour key without colour", anim(R"({"slots":{"s":{"color":[{"time":0}]}}})"), "key without color"},
        {"unknown event", anim(R"({"events":[{"time":0,"name":"boom"}]})"), "unknown event"},
        {"draw order offset out of range", anim(R"({"drawOrder":[{"offsets":[{"slot":"s","offset":5}]}]})"),
         "out of the order"},
        {"draw order names unknown slot", anim(R"({"drawOrder":[{"offsets":[{"slot":"q","offset":0}]}]})"),
         "unknown slot"},
    };
    // A real atlas is needed: attachments named "upper" must get past the region lookup so that
    // the later checks on meshes and types are reached.
    Ref<Atlas> atlas = armAtlas();
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it may not stay installed after this test returns.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogToStderr(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        lines.clear();
        // A new reader for each row, so an error text left by the previous row cannot satisfy the
        // check.
        SkeletonJson reader(atlas.get());
        EXPECT_FALSE(reader.read(row[1], "bride.json"));
        EXPECT_NE(reader.error().find(row[2]), std::string::npos) << reader.error();
        // One refusal gives exactly one log line; a second one would mean the same failure was
        // reported at two levels.
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 can only match at the start, which makes this a test for the
        // prefix.
        EXPECT_EQ(lines[0].rfind("SKELETON: bride.json: ", 0), 0u) << lines[0];
    }
    setLogToStderr(true);
    setLogSink({});
}

TEST(SkeletonJson, KeysOutOfOrderAreSortedByTimeWithALogLine) {
    // Other tools export such timelines and play them by time: the skeleton loads.
    const char* json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "events":{"e":{}},"animations":{"a":{
        "bones":{"root":{"rotate":[{"time":1,"angle":10,"curve":"stepped"},{"time":0.25,"angle":20},{"time":0.5,"angle":30}],
                         "translate":[{"time":0.8,"x":1,"y":2},{"time":0.2,"x":3,"y":4}]}},
        "slots":{"s":{"attachment":[{"time":0.6,"name":"late"},{"time":0.1,"name":"early"}],
                      "color":[{"time":0.9,"color":"ff0000ff"},{"time":0.3,"color":"00ff00ff"}]}},
        "events":[{"time":0.7,"name":"e","int":7},{"time":0.4,"name":"e","int":4}]}}})";
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogToStderr(false);
    SkeletonJson reader(nullptr);
    Ref<SkeletonData> data = reader.read(json, "other-tool.json");
    // Logging is restored before the first assertion, so a failed assertion cannot return with the
    // sink still pointing at lines.
    setLogToStderr(true);
    setLogSink({});
    ASSERT_TRUE(data) << reader.error();
    const Animation& a = *data->findAnimation("a");
    ASSERT_EQ(a.boneTimelines.size(), 2u);
    const BoneTimeline& rotate = a.boneTimelines[0];
    // The file order 1, 0.25, 0.5 with angles 10, 20, 30 becomes 0.25, 0.5, 1 with 20, 30, 10:
    // values must move along with their times.
    EXPECT_EQ(rotate.times, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_EQ(rotate.values, (std::vector<float>{20, 30, 10}));
    EXPECT_EQ(rotate.curves[2].type, Curve::Type::Stepped) << "a key's curve travels with it";
    const BoneTimeline& translate = a.boneTimelines[1];
    // Both numbers of a key move as a unit: (3, 4) at 0.2 now comes before (1, 2) at 0.8.
    EXPECT_EQ(translate.values, (std::vector<float>{3, 4, 1, 2}));
    EXPECT_EQ(a.attachmentTimelines[0].names[0], "early");
    // The key at 0.3 is pure green and now leads; before sorting, the red key at 0.9 was first.
    EXPECT_FLOAT_EQ(a.colorTimelines[0].colors[0].g, 1.0f);
    ASSERT_EQ(a.events.size(), 2u);
    EXPECT_EQ(a.events[0].intValue, 4);
    // The longest timeline listed its last key first, so taking the final key in file order would
    // have given 0.5.
    EXPECT_FLOAT_EQ(a.duration(), 1.0f);
    // Rotate, translate, attachment, colour and events were each out of order, which makes five.
    ASSERT_EQ(lines.size(), 5u) << "one line per sorted timeline";
    for (const std::string& line : lines) EXPECT_NE(line.find("other-tool.json"), std::string::npos) << line;
    EXPECT_NE(lines[0].find("keys out of order"), std::string::npos) << lines[0];
}

TEST(SkeletonJson, MissingFileAndBadScaleFail) {
    setLogToStderr(false);
    SkeletonJson reader(nullptr);
    EXPECT_FALSE(reader.readFile("/nonexistent/none.json"));
    EXPECT_EQ(reader.error(), "file not found");
    // A scale of 0 is refused even though the JSON itself is acceptable.
    SkeletonJson zero(nullptr, 0.0f);
    EXPECT_FALSE(zero.read(R"({"bones":[{"name":"r"}]})", "z.json"));
    setLogToStderr(true);
}

}  // namespace
}  // namespace zv::skeleton
