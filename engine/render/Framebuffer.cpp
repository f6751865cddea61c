#include "engine/render/Framebuffer.hpp"

#include <cstring>

namespace zv {

void Framebuffer::clear(Color4B color) {
    auto mul = [](unsigned c, unsigned a) {
        const unsigned t = c * a + 128;
        return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    const uint8_t px[4] = {mul(color.r, color.a), mul(color.g, color.a), mul(color.b, color.a), color.a};
    const size_t count = pixels.size() / 4;
    uint8_t* out = pixels.data();
    for (size_t i = 0; i < count; ++i) std::memcpy(out + i * 4, px, 4);
}

}  // namespace zv
