// PNG through the engine's wrapper: decodes or is refused; what decodes encodes again and reads
// back at the same size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Image.hpp"
#include "tests/fuzz/Quiet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    zv::fuzz::OneInput input;
    const std::optional<zv::Image> image = zv::decodePng(bytes, size, "fuzz.png");
    if (!image) return 0;
    const std::vector<uint8_t> again = zv::encodePng(image->width, image->height, image->pixels.data(), true);
    const std::optional<zv::Image> back = zv::decodePng(again, "again.png");
    if (!back || back->width != image->width || back->height != image->height) std::abort();
    return 0;
}
