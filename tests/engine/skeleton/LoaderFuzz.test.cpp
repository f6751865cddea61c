// Seeded random mutations of valid atlas and skeleton text: every result must load or fail
// cleanly (the sanitizers catch the rest).
#include <gtest/gtest.h>

#include <random>

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv::skeleton {
namespace {

using testing::blankTextures;
using testing::kArmAtlas;
using testing::kArmJson;

std::string mutate(const std::string& input, std::mt19937& rng) {
    static const char* kTokens[] = {"-1", "1e300", "999999999", "null", "[]", "{}", "\"", ",", ":", "0",
                                    "\"parent\":\"x\"", "true", "rotate: true", "\n", "  ", "size: 0,0"};
    std::string s = input;
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 5) {
        case 0: s[at] = char(rng() % 128); break;                       // flip a byte
        case 1: s.erase(at, 1 + rng() % 16); break;                     // drop a run
        case 2: s.insert(at, kTokens[rng() % std::size(kTokens)]); break;  // splice a token
        case 3: s.insert(at, s.substr(rng() % s.size(), rng() % 32)); break;  // duplicate a piece
        case 4: s.resize(at); break;                                    // truncate
        }
    }
    return s;
}

// Exercises what a loaded skeleton offers so bad data that loads cannot hide a fault.
void exercise(SkeletonData& data) {
    Skeleton skeleton(data);
    std::vector<float> vertices;
    for (const Animation& a : data.animations()) {
        a.apply(skeleton, -1, a.duration() * 0.5f, true, nullptr, nullptr);
        a.apply(skeleton, -1, a.duration() + 1.0f, false, nullptr, nullptr);
    }
    skeleton.updateWorldTransform();
    for (const Slot* slot : skeleton.drawOrder()) {
        const Attachment* a = slot->getAttachment();
        if (!a) continue;
        if (a->type() == AttachmentType::Mesh) {
            const auto& mesh = static_cast<const MeshAttachment&>(*a);
            vertices.resize(size_t(mesh.vertexCount) * 2 + 2);
            mesh.computeWorldVertices(skeleton, slot->bone(), vertices.data());
        } else {
            vertices.resize(8);
            static_cast<const RegionAttachment&>(*a).computeWorldVertices(slot->bone(), vertices.data());
        }
    }
}

TEST(LoaderFuzz, MutatedAtlasAndSkeletonTextLoadOrFailCleanly) {
    std::mt19937 rng(20240611u);
    setLogToStderr(false);
    Trace::instance().setRecordLogs(false);
    int loaded = 0;
    const std::string atlasText = kArmAtlas, json = kArmJson;
    Ref<Atlas> goodAtlas = Atlas::parse(atlasText, "", "arm.atlas", blankTextures());
    ASSERT_TRUE(goodAtlas);
    for (int i = 0; i < 1500; ++i) {
        Ref<Atlas> atlas = Atlas::parse(mutate(atlasText, rng), "", "fuzz.atlas", blankTextures());
        SkeletonJson reader(atlas ? atlas.get() : goodAtlas.get());
        if (Ref<SkeletonData> data = reader.read(kArmJson, "arm.json")) exercise(*data);
        AutoreleasePool::current().drain();  // the page textures of this round
    }
    for (int i = 0; i < 2500; ++i) {
        SkeletonJson reader(goodAtlas.get());
        if (Ref<SkeletonData> data = reader.read(mutate(json, rng), "fuzz.json")) {
            exercise(*data);
            ++loaded;
        }
    }
    setLogToStderr(true);
    Trace::instance().setRecordLogs(true);
    // Some mutations land in whitespace or values and still load; all of them failing would mean
    // the test no longer reaches the pose code.
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace zv::skeleton
