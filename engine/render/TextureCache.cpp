/*
 * Finds or decodes the texture for a file name. addImage looks in the entries, then among the
 * pictures decoded ahead, then reads the file and seeks a live texture made from the same bytes;
 * it decodes when all three fail. The cache's maps hold references, while a separate process-wide
 * table holds bare pointers that a texture's destructor takes out through textureDestroyed. That
 * table has a lock which is not recursive, so a texture's last reference must not be released
 * while holding it.
 */
#include "engine/render/TextureCache.hpp"

#include <mutex>
#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Image.hpp"

namespace zv {

namespace {
// Every texture addImage decoded that is still alive, with the bytes it came from (their length
// and hash). An emptied cache forgets its entries but sprites keep showing theirs: a scene that
// empties the cache and builds the same pictures again (a popup opened a second time) would
// otherwise hold two decoded copies of each. Pixels never change after decoding, so the same
// file bytes mean the same texture.
struct Decoded {
    // Holds no reference, so being listed here does not keep a texture alive or raise its
    // reference count.
    Texture* texture = nullptr;
    size_t fileBytes = 0;
    size_t fileHash = 0;
};
struct DecodedTextures {
    // Every texture's end reaches the table, also one made outside the cache on a loading thread.
    std::mutex lock;
    // Keyed by serial rather than address, since an address may be reused after a free.
    std::unordered_map<uint64_t, Decoded> bySerial;
};
DecodedTextures& decoded() {
    // Never destroyed: textures released at exit still tell it they are gone.
    static DecodedTextures* table = new DecodedTextures;
    return *table;
}
// Hashes the bytes in place through a view; nothing is copied.
size_t hashOf(const std::vector<uint8_t>& bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) {
        log("TEXTURE: empty picture name");
        return nullptr;
    }
    // An entry shared through addTexture also answers here, so a file of the same name is not
    // read.
    if (auto it = m_textures.find(fileName); it != m_textures.end()) return it->second.get();
    if (auto ahead = m_ahead.find(fileName); ahead != m_ahead.end()) {
        // Taken before the reference is moved into the entries, which leaves the map's own Ref
        // behind to be erased.
        Texture* texture = ahead->second.get();
        m_textures.emplace(fileName, std::move(ahead->second));
        m_ahead.erase(ahead);
        return texture;
    }
    const auto bytes = FileUtils::instance().getData(fileName);
    if (!bytes) {
        log("TEXTURE: %s: file not found", fileName.c_str());
        return nullptr;
    }
    const size_t fileHash = hashOf(*bytes);
    DecodedTextures& table = decoded();
    {
        std::lock_guard<std::mutex> hold(table.lock);
        // The name must match as well as the bytes, so an identical file under another name gets
        // its own texture.
        for (const auto& [serial, seen] : table.bySerial)
            if (seen.fileBytes == bytes->size() && seen.fileHash == fileHash && seen.texture->name() == fileName) {
                m_textures.emplace(fileName, Ref<Texture>(seen.texture));
                return seen.texture;
            }
    }
    auto image = decodePng(*bytes, fileName);
    if (!image) return nullptr;  // decodePng has logged the fault
    Texture* texture = Texture::createWithPixels(image->width, image->height, std::move(image->pixels), fileName);
    if (!texture) return nullptr;
    m_textures.emplace(fileName, Ref<Texture>(texture));
    // Locked only now, so other threads can use the table while the picture is being decoded.
    std::lock_guard<std::mutex> hold(table.lock);
    table.bySerial[texture->serial()] = {texture, bytes->size(), fileHash};
    return texture;
}

// `visit` runs with the table locked: it must not release a texture's last reference or call back
// into functions that use the table, or the thread would wait on itself.
void TextureCache::forEachDecoded(const std::function<void(const Texture& texture)>& visit) {
    DecodedTextures& table = decoded();
    std::lock_guard<std::mutex> hold(table.lock);
    for (const auto& [serial, seen] : table.bySerial) visit(*seen.texture);
}

// Textures made outside the cache come here too; erasing a serial that was not listed does
// nothing.
void TextureCache::textureDestroyed(uint64_t serial) {
    DecodedTextures& table = decoded();
    std::lock_guard<std::mutex> hold(table.lock);
    table.bySerial.erase(serial);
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
    // The mark is itself a reference and would otherwise keep the pixels alive. A picture still
    // waiting in m_ahead is left there.
    m_kept.erase(fileName);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_kept.clear();
    m_ahead.clear();
}

void TextureCache::addDecodedAhead(const std::string& fileName, Texture* texture, const std::vector<uint8_t>& file) {
    if (!texture || m_textures.count(fileName)) return;
    // Done before the lock is taken: replacing an earlier picture may destroy it, and its
    // destructor locks the table.
    m_ahead[fileName] = Ref<Texture>(texture);
    DecodedTextures& table = decoded();
    std::lock_guard<std::mutex> hold(table.lock);
    table.bySerial[texture->serial()] = {texture, file.size(), hashOf(file)};
}

// Tests in the same order as addImage, and hashes the file only when neither map knows the name.
bool TextureCache::hasDecoded(const std::string& fileName, const std::vector<uint8_t>& file) const {
    if (m_textures.count(fileName) || m_ahead.count(fileName)) return true;
    const size_t fileHash = hashOf(file);
    DecodedTextures& table = decoded();
    std::lock_guard<std::mutex> hold(table.lock);
    for (const auto& [serial, seen] : table.bySerial)
        if (seen.fileBytes == file.size() && seen.fileHash == fileHash && seen.texture->name() == fileName) return true;
    return false;
}

void TextureCache::removeDecodedAhead(const std::string& fileName) { m_ahead.erase(fileName); }

// The second reference is what protects a kept texture: with one in m_textures and one in m_kept
// its count is at least 2, and removeUnusedTextures drops only those at 1. Textures marked before
// keep their mark.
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

// Counts by entry, so a texture shared under two names is added twice. Pictures decoded ahead are
// included, unlike in size() and forEach.
size_t TextureCache::pixelBytes() const {
    size_t bytes = 0;
    for (const auto& entry : m_textures) bytes += entry.second->pixelData().size();
    for (const auto& entry : m_ahead) bytes += entry.second->pixelData().size();
    return bytes;
}

void TextureCache::forEach(
    const std::function<void(const std::string& name, const Texture& texture, bool kept)>& visit) const {
    for (const auto& [name, texture] : m_textures) visit(name, *texture, m_kept.count(name) != 0);
}

}  // namespace zv
