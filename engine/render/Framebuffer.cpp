#include "engine/render/Framebuffer.hpp"

#include <algorithm>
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
    // One row's worth pixel by pixel, then copies of what is filled (a pixel at a time was a
    // fifth of a still frame's time at 2400 × 1080).
    const size_t first = std::min<size_t>(count, 256);
    for (size_t i = 0; i < first; ++i) std::memcpy(out + i * 4, px, 4);
    for (size_t done = first; done < count;) {
        const size_t n = std::min(done, count - done);
        std::memcpy(out + done * 4, out, n * 4);
        done += n;
    }
}

}  // namespace zv
