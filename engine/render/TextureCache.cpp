#include "engine/render/TextureCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Image.hpp"

namespace zv {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) {
        log("TEXTURE: empty picture name");
        return nullptr;
    }
    if (auto it = m_textures.find(fileName); it != m_textures.end()) return it->second.get();
    const auto bytes = FileUtils::instance().getData(fileName);
    if (!bytes) {
        log("TEXTURE: %s: file not found", fileName.c_str());
        return nullptr;
    }
    auto image = decodePng(*bytes, fileName);
    if (!image) return nullptr;  // decodePng has logged the fault
    Texture* texture = Texture::createWithPixels(image->width, image->height, std::move(image->pixels), fileName);
    if (texture) m_textures.emplace(fileName, Ref<Texture>(texture));
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& fileName) const {
    const auto it = m_textures.find(fileName);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (texture) m_textures[key] = Ref<Texture>(texture);
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    m_textures.erase(fileName);
    m_kept.erase(fileName);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_kept.clear();
}

void TextureCache::keepTexturesInUse() {
    for (const auto& [name, texture] : m_textures)
        if (texture->referenceCount() > 1) m_kept.emplace(name, texture);
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->referenceCount() == 1) {
            it = m_textures.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

size_t TextureCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& entry : m_textures) bytes += entry.second->pixelData().size();
    return bytes;
}

void TextureCache::forEach(
    const std::function<void(const std::string& name, const Texture& texture, bool kept)>& visit) const {
    for (const auto& [name, texture] : m_textures) visit(name, *texture, m_kept.count(name) != 0);
}

}  // namespace zv
