#pragma once
// Font files opened once per path for the whole run.
#include <map>
#include <memory>
#include <string>

struct FT_LibraryRec_;

namespace zv {

class FontFace;

/// Owns the FreeType library and every face opened through it, keyed by full path.
class FontCache {
public:
    static FontCache& instance();
    ~FontCache();

    /// The face for a full path, opened on first use; null (logged once) when it cannot be read.
    [[nodiscard]] FontFace* face(const std::string& fullPath);
    /// Number of faces opened so far (failures not counted).
    [[nodiscard]] size_t size() const;

private:
    FontCache();
    FT_LibraryRec_* m_library = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> m_faces;  // null entry = known failure
};

}  // namespace zv
