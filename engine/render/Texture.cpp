/*
 * Wraps decoded pixels in a texture and works out once, in the constructor, what drawing can skip:
 * whether alpha is 255 throughout, and which box holds the non-zero texels. createWithPixels
 * checks the sizes before constructing. Construction adds to the live byte count and takes a
 * serial; destruction gives the bytes back and passes the serial to the rasterizer's kept pictures
 * and the texture cache.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/render/ResampledPictures.hpp"
#include "engine/render/TextureCache.hpp"

namespace zv {

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_name(std::move(name)) {
    static std::atomic<uint64_t> serials{0};
    // Counted up before use, so the first texture gets 1.
    m_serial = ++serials;
    liveTextureBytes() += m_pixels.size();
    m_opaque = true;
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255) { m_opaque = false; break; }
    if (m_opaque || m_pixels.size() != static_cast<size_t>(m_width) * m_height * 4) {
        m_content = {0, 0, m_width, m_height};
        return;
    }
    // Each row's first and last non-zero texel; a row is usually found at once from either end.
    m_content = {m_width, m_height, 0, 0};
    const auto texel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4], 4);
        return v;
    };
    for (int y = 0; y < m_height; ++y) {
        int first = 0;
        while (first < m_width && texel(first, y) == 0) ++first;
        if (first == m_width) continue;
        // The scan back needs no lower bound: texel(first, y) is non-zero and stops it.
        int last = m_width - 1;
        while (texel(last, y) == 0) --last;
        m_content.x0 = std::min(m_content.x0, first);
        // The right edge is exclusive: a row with texels 2 and 3 set gives x0 = 2, x1 = 4.
        m_content.x1 = std::max(m_content.x1, last + 1);
        m_content.y0 = std::min(m_content.y0, y);
        m_content.y1 = y + 1;
    }
    // With no texel set, x0 is still the width and x1 still 0.
    if (m_content.x1 <= m_content.x0) m_content = {};
}

// What the rasterizer kept of this texture's pictures goes with it, and the cache no longer
// finds it by its file.
Texture::~Texture() {
    liveTextureBytes() -= m_pixels.size();
    raster::kept::forgetTexture(m_serial);
    TextureCache::textureDestroyed(m_serial);
}

std::atomic<size_t>& Texture::liveTextureBytes() {
    static std::atomic<size_t> bytes{0};
    return bytes;
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
    // Widened before multiplying, so that large sizes do not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log("TEXTURE: %s: %zu bytes do not make a %dx%d picture", name.c_str(), rgba.size(), width, height);
        return nullptr;
    }
    auto* texture = new Texture(width, height, std::move(rgba), std::move(name));
    texture->autorelease();
    return texture;
}

}  // namespace zv
