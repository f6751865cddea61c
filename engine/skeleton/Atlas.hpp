#pragma once
// Texture atlas in the packer's text format: pages (one picture each) holding named regions.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Texture.hpp"

namespace zv::skeleton {

/// Loads a page picture by its path (atlas folder + page name); returns a borrowed texture or
/// null. The default goes through the engine's texture cache.
using AtlasTextureLoader = std::function<Texture*(const std::string& path)>;

/// The loader used when none is given: `TextureCache::instance().addImage(path)`.
AtlasTextureLoader defaultAtlasTextureLoader();

/// One page picture of an atlas.
struct AtlasPage {
    std::string name;        ///< Picture file name as written in the atlas.
    int width = 0;           ///< Pixels, from `size` (falls back to the texture's size).
    int height = 0;
    bool premultiplied = false;  ///< `pma: true`; 3.x atlases carry no flag (straight alpha).
    Ref<Texture> texture;    ///< Null when the picture could not be loaded (regions draw nothing).
};

/// A named rectangle of a page. Sizes are in pixels, as the packer wrote them.
struct AtlasRegion {
    std::string name;
    int page = 0;             ///< Index into Atlas::pages().
    int x = 0, y = 0;         ///< Top-left corner on the page, y down.
    int width = 0, height = 0;   ///< Packed size in the image's own (unrotated) orientation.
    int originalWidth = 0, originalHeight = 0;  ///< Size before whitespace stripping.
    int offsetX = 0, offsetY = 0;  ///< Pixels stripped from the original's left and bottom.
    bool rotated = false;     ///< Stored turned 90° counter-clockwise on the page.
    int index = -1;           ///< Frame number of an image sequence, -1 for none.
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;  ///< Page texture coordinates of the page rectangle, v down.
};

/// A parsed atlas; immutable once loaded. Retains its page textures.
class Atlas : public RefCounted {
public:
    /// Parses atlas text; `directory` (empty or ending in '/') prefixes page names for the loader;
    /// `fileName` only names the atlas in log lines. Null (with a log line) when malformed.
    [[nodiscard]] static Ref<Atlas> parse(std::string_view text, const std::string& directory,
                                          const std::string& fileName, const AtlasTextureLoader& loader);
    /// Reads the file through FileUtils and parses it; page pictures are looked up beside it.
    [[nodiscard]] static Ref<Atlas> loadFile(const std::string& fileName,
                                             const AtlasTextureLoader& loader = defaultAtlasTextureLoader());

    [[nodiscard]] const std::vector<AtlasPage>& pages() const { return m_pages; }
    [[nodiscard]] const std::vector<AtlasRegion>& regions() const { return m_regions; }
    /// The first region with that name (lowest index when several frames share it), or null.
    [[nodiscard]] const AtlasRegion* findRegion(std::string_view name) const;
    /// The texture of a region's page, or null.
    [[nodiscard]] const Texture* textureOf(const AtlasRegion& region) const;

private:
    Atlas() = default;
    std::vector<AtlasPage> m_pages;
    std::vector<AtlasRegion> m_regions;
};

}  // namespace zv::skeleton
