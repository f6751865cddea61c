// The store file: a damaged file is refused as a whole; one that decodes encodes to a file that
// decodes to the same bytes again (compared as bytes: a NaN float is not equal to itself).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/storage/UserDefault.hpp"
#include "tests/fuzz/Quiet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    zv::fuzz::OneInput input;
    const std::vector<uint8_t> file(bytes, bytes + size);
    const auto entries = zv::UserDefault::decode(file);
    if (!entries) return 0;
    const std::vector<uint8_t> encoded = zv::UserDefault::encode(*entries);
    const auto again = zv::UserDefault::decode(encoded);
    if (!again || zv::UserDefault::encode(*again) != encoded) std::abort();
    return 0;
}
