/*
 * Supplies the default page loader, which fetches pictures by path through the shared
 * TextureCache.
 */
#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/Atlas.hpp"

namespace zv::skeleton {

AtlasTextureLoader defaultAtlasTextureLoader() {
    return [](const std::string& path) -> Texture* { return TextureCache::instance().addImage(path); };
}

}  // namespace zv::skeleton
