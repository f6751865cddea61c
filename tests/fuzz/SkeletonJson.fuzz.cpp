// Skeleton JSON: every input loads or fails with a reason; what loads is posed through every
// animation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonJson.hpp"
#include "tests/fuzz/Quiet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace zv::skeleton;
    zv::fuzz::OneInput input;
    SkeletonJson reader(nullptr);
    if (zv::Ref<SkeletonData> data = reader.read(std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz.json")) {
        Skeleton skeleton(*data);
        for (const Animation& a : data->animations()) {
            a.apply(skeleton, -1, a.duration() * 0.5f, true, nullptr, nullptr);
            a.apply(skeleton, -1, a.duration() + 1.0f, false, nullptr, nullptr);
        }
        skeleton.updateWorldTransform();
    }
    return 0;
}
