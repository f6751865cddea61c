// Atlas text: pages get blank pictures of the size they claim (bounded), regions must fit them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/Texture.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "tests/fuzz/Quiet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace zv::skeleton;
    zv::fuzz::OneInput input;
    const auto blank = [](const std::string& page) -> zv::Texture* {
        return zv::Texture::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255), page);
    };
    (void)Atlas::parse(std::string_view(reinterpret_cast<const char*>(bytes), size), "", "fuzz.atlas", blank);
    return 0;
}
