#pragma once
// Helpers for the render tests that draw nodes: solid textures and pixel counts.
#include <cstdint>
#include <vector>

#include "engine/render/Framebuffer.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv::testpics {

/// An opaque one-colour texture (autoreleased).
inline Texture* solidTexture(int w, int h, Color4B c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
    }
    return Texture::createWithPixels(w, h, std::move(px), "solid");
}

/// The pixel at design point (x, y) (y up) of a 1024 × 768 frame.
inline Color4B atDesign(const Framebuffer& fb, int x, int y) { return fb.at(x, fb.height - 1 - y); }

/// Pixels whose red channel exceeds `threshold`.
inline int countRed(const Framebuffer& fb, int threshold = 127) {
    int n = 0;
    for (size_t i = 0; i < fb.pixels.size(); i += 4) n += fb.pixels[i] > threshold;
    return n;
}

/// Rows (top to bottom) in which column `x` has red above `threshold`.
inline int redHeightAtColumn(const Framebuffer& fb, int x, int threshold = 127) {
    int n = 0;
    for (int y = 0; y < fb.height; ++y) n += fb.at(x, y).r > threshold;
    return n;
}

}  // namespace zv::testpics
