#pragma once
// Procedural pictures for the render tests: soft-edged, colourful, premultiplied.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Framebuffer.hpp"
#include "engine/render/Texture.hpp"

namespace zv::testpics {

/// Ends a test's "frame": releases what create() put in the autorelease pool. Declare it first.
struct PoolDrain {
    PoolDrain() = default;
    PoolDrain(const PoolDrain&) = delete;
    PoolDrain& operator=(const PoolDrain&) = delete;
    ~PoolDrain() { AutoreleasePool::current().drain(); }
};

/// A rounded blob with a colour gradient, a checker inside and an alpha ramp at its rim.
inline std::vector<uint8_t> softBlob(int w, int h, uint32_t seed = 1, bool opaque = false) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float nx = (x + 0.5f) / w * 2 - 1, ny = (y + 0.5f) / h * 2 - 1;
            const float d = std::sqrt(nx * nx * nx * nx + ny * ny * ny * ny);
            float a = opaque ? 1.0f : std::clamp((1.0f - d) * 6.0f, 0.0f, 1.0f);
            const bool check = ((x / 4 + y / 4 + static_cast<int>(seed)) & 1) != 0;
            const float r = 0.5f + 0.5f * std::sin(x * 0.11f + seed), g = static_cast<float>(y) / h;
            const float b = check ? 0.75f : 0.35f;  // sharp enough to show a misplaced sample
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
            p[0] = static_cast<uint8_t>(std::lround(r * a * 255));
            p[1] = static_cast<uint8_t>(std::lround(g * a * 255));
            p[2] = static_cast<uint8_t>(std::lround(b * a * 255));
        }
    return px;
}

/// A framebuffer with a semi-transparent diagonal gradient, so OVER has something to meet.
inline Framebuffer gradientBackdrop(int w, int h) {
    Framebuffer fb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &fb.pixels[(static_cast<size_t>(y) * w + x) * 4];
            const int a = 128 + (x + y) % 128;
            p[0] = static_cast<uint8_t>(x * a / 255 / 5 % (a + 1));
            p[1] = static_cast<uint8_t>(y * a / 767);
            p[2] = static_cast<uint8_t>(a / 2);
            p[3] = static_cast<uint8_t>(a);
        }
    return fb;
}

inline int maxChannelDifference(const Framebuffer& a, const Framebuffer& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
    return worst;
}

}  // namespace zv::testpics
