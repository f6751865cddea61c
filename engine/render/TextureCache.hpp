#pragma once
// Shared textures keyed by file name, loaded through the asset search paths.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Texture.hpp"

namespace zv {

class TextureCache {
public:
    static TextureCache& instance();

    /// The texture of a PNG file found through FileUtils' search paths, loaded on first use and
    /// shared afterwards; null (with one log line) when the file is missing or damaged. The cache
    /// keeps a reference; the pointer stays valid until the texture is purged and unused.
    /// After a purge the file is read again; when a texture decoded from the very same bytes is
    /// still alive (sprites hold it), that one is taken back instead of decoding a second copy.
    Texture* addImage(const std::string& fileName);
    /// The cached texture of `fileName`, or null (never loads).
    [[nodiscard]] Texture* getTextureForKey(const std::string& fileName) const;
    /// Shares an existing texture under `key` (render targets, generated pictures); retains it.
    void addTexture(const std::string& key, Texture* texture);
    /// Drops one entry; a texture still used by sprites lives on with them.
    void removeTextureForKey(const std::string& fileName);
    /// Drops every entry, so the next addImage reads the file from disk again (and decodes it
    /// unless its bytes are those of a texture still alive).
    void removeAllTextures();
    /// Drops the entries nothing but the cache holds (no sprite, atlas or frame uses them), so
    /// that their pixels are freed; returns how many. Those in use stay, shared as before.
    size_t removeUnusedTextures();
    /// Marks every texture in use now as kept: later removeUnusedTextures() calls leave it (the
    /// pictures of the menus a player keeps coming back to). removeAllTextures() clears the marks.
    void keepTexturesInUse();
    [[nodiscard]] size_t size() const { return m_textures.size(); }
    /// The pixel bytes of every cached texture (what the cache holds alive, shared or not).
    [[nodiscard]] size_t pixelBytes() const;
    /// Calls `visit` for every cached texture, with whether it is kept for the run.
    void forEach(const std::function<void(const std::string& name, const Texture& texture, bool kept)>& visit) const;
    /// Calls `visit` for every texture decoded by addImage that is still alive, cached or not
    /// (memory accounting: what the cache lost track of after a purge).
    static void forEachDecoded(const std::function<void(const Texture& texture)>& visit);
    /// Called by a texture as it is destroyed, so that it is no longer found by its file.
    static void textureDestroyed(uint64_t serial);

    /// A picture decoded ahead for a scene not built yet (while the player waits in the scene
    /// before it). It is held apart from the entries, so the drops at a change of scene, the kept
    /// marks and forEach do not see it, until addImage asks for `fileName`: then it becomes an
    /// entry like any other, with no decoding. Ignored when `fileName` is already an entry.
    /// `file` is the bytes it was decoded from: like a picture addImage decoded, it is then found
    /// again by them after a purge while something still shows it.
    void addDecodedAhead(const std::string& fileName, Texture* texture, const std::vector<uint8_t>& file);
    /// Whether addImage would take an existing texture for `fileName` rather than decode `file`:
    /// an entry, one decoded ahead, or a live texture decoded from these very bytes.
    [[nodiscard]] bool hasDecoded(const std::string& fileName, const std::vector<uint8_t>& file) const;
    /// Lets go of a picture decoded ahead that no addImage took (nothing once it was taken).
    void removeDecodedAhead(const std::string& fileName);
    /// Whether `fileName` waits decoded ahead, not yet taken.
    [[nodiscard]] bool isDecodedAhead(const std::string& fileName) const { return m_ahead.count(fileName) != 0; }

private:
    TextureCache() = default;
    std::unordered_map<std::string, Ref<Texture>> m_textures;
    std::unordered_map<std::string, Ref<Texture>> m_kept;  // a second reference to each kept one
    std::unordered_map<std::string, Ref<Texture>> m_ahead;  // decoded ahead, not asked for yet
};

}  // namespace zv
