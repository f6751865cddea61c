#pragma once
// An RGBA8 premultiplied pixel buffer, rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.hpp"

namespace zv {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4, premultiplied RGBA.

    Framebuffer() = default;
    Framebuffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    void clear(Color4B color);
    [[nodiscard]] Color4B at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace zv
