/*
 * Opens font files through one FreeType library and remembers the outcome for each path, failures
 * included, so a repeated request is answered from the map. When the library did not start,
 * requests yield null.
 */
#include "engine/text/FontCache.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/Log.hpp"
#include "engine/text/FontFace.hpp"

namespace zv {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        log("TEXT: FreeType failed to start; labels draw nothing");
    }
}

FontCache::~FontCache() {
    m_faces.clear();  // faces before the library that made them
    if (m_library) FT_Done_FreeType(m_library);
}

FontFace* FontCache::face(const std::string& fullPath) {
    if (auto it = m_faces.find(fullPath); it != m_faces.end()) return it->second.get();
    // The entry is made before any attempt, so every early return below leaves a null behind, and
    // the next call for that path neither reopens the file nor logs again.
    std::unique_ptr<FontFace>& slot = m_faces[fullPath];
    if (!m_library || fullPath.empty()) return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(m_library, fullPath.c_str(), 0, &ftFace) != 0) {
        log("TEXT: %s: not a readable font file", fullPath.c_str());
        return nullptr;
    }
    if (FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE) != 0) {
        log("TEXT: %s: font has no Unicode character map", fullPath.c_str());
        // No FontFace owns the handle yet, so it has to be closed by hand here.
        FT_Done_Face(ftFace);
        return nullptr;
    }
    slot = std::make_unique<FontFace>(ftFace, fullPath);
    return slot.get();
}

size_t FontCache::size() const {
    size_t n = 0;
    for (const auto& [path, face] : m_faces) n += face ? 1 : 0;
    return n;
}

}  // namespace zv
