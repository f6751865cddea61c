#pragma once
// One loaded font file: the FreeType face and the HarfBuzz font shaping with it.
#include <string>

struct FT_FaceRec_;
struct hb_font_t;

namespace zv {

/// A font file opened once for the whole run (owned by FontCache). Sizes are pixels = design units.
class FontFace {
public:
    FontFace(FT_FaceRec_* face, std::string path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] FT_FaceRec_* ftFace() const { return m_face; }
    /// The HarfBuzz font, kept in step with the last setPixelSize.
    [[nodiscard]] hb_font_t* hbFont() const { return m_hbFont; }
    /// Sets the size used by the next shaping or rasterising call (the face is shared).
    void setPixelSize(float pixels);
    [[nodiscard]] bool hasGlyph(char32_t codepoint) const;
    /// True when the font can shape Devanagari properly (has the glyphs and the script's rules).
    [[nodiscard]] bool shapesDevanagari() const { return m_shapesDevanagari; }
    [[nodiscard]] bool isBold() const;
    /// Line metrics at the current size, pixels: ascender (> 0), descender (< 0), line gap.
    [[nodiscard]] float ascender() const;
    [[nodiscard]] float descender() const;
    [[nodiscard]] float lineGap() const;

private:
    FT_FaceRec_* m_face = nullptr;
    hb_font_t* m_hbFont = nullptr;
    std::string m_path;
    float m_pixelSize = 0.0f;
    bool m_shapesDevanagari = false;
};

}  // namespace zv
