#include "engine/render/Texture.hpp"

#include "engine/base/Log.hpp"

namespace zv {

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_name(std::move(name)) {
    m_opaque = true;
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255) { m_opaque = false; break; }
}

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log("TEXTURE: %s: %zu bytes do not make a %dx%d picture", name.c_str(), rgba.size(), width, height);
        return nullptr;
    }
    auto* texture = new Texture(width, height, std::move(rgba), std::move(name));
    texture->autorelease();
    return texture;
}

}  // namespace zv
