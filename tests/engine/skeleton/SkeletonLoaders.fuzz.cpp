// libFuzzer entry: the first byte picks the loader, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/skeleton/Skeleton.hpp"
#include "engine/skeleton/SkeletonJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace zv::skeleton;
    // Millions of rejected inputs: keep their log lines out of stderr and the in-memory trace.
    static const bool quiet = (zv::setLogToStderr(false), zv::Trace::instance().setRecordLogs(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    if (bytes[0] & 1) {
        (void)Atlas::parse(text, "", "fuzz.atlas", {});
    } else {
        SkeletonJson reader(nullptr);
        if (zv::Ref<SkeletonData> data = reader.read(text, "fuzz.json")) {
            Skeleton skeleton(*data);
            for (const Animation& a : data->animations()) a.apply(skeleton, -1, a.duration(), true, nullptr, nullptr);
            skeleton.updateWorldTransform();
        }
    }
    return 0;
}
