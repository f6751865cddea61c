/*
 * Ties a FreeType face to the HarfBuzz font built on it, so shaping and line metrics follow one
 * current size. That size is shared by every user of the face, so call setPixelSize before shaping
 * or reading metrics.
 */
#include "engine/text/FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// Either script tag in the substitution table is enough: dev2 is the newer one, deva the older.
bool hasDevanagariRules(hb_font_t* font) {
    hb_face_t* face = hb_font_get_face(font);
    const hb_tag_t scripts[] = {HB_TAG('d', 'e', 'v', '2'), HB_TAG('d', 'e', 'v', 'a')};
    for (hb_tag_t script : scripts) {
        unsigned index = 0;
        if (hb_ot_layout_table_find_script(face, HB_OT_TAG_GSUB, script, &index)) return true;
    }
    return false;
}

}  // namespace

FontFace::FontFace(FT_FaceRec_* face, std::string path) : m_face(face), m_path(std::move(path)) {
    setPixelSize(16.0f);
    // HarfBuzz takes its scale from the face, so a size must already be set. It holds its own
    // reference, hence the two releases in the destructor.
    m_hbFont = hb_ft_font_create_referenced(m_face);
    // A face with Devanagari letters but no shaping rules would draw matras in the wrong place.
    m_shapesDevanagari = hasGlyph(U'\u0915') && hasGlyph(U'\u093F') && hasDevanagariRules(m_hbFont);
}

FontFace::~FontFace() {
    hb_font_destroy(m_hbFont);
    FT_Done_Face(m_face);
}

void FontFace::setPixelSize(float pixels) {
    pixels = std::max(pixels, 1.0f);
    if (pixels == m_pixelSize) return;
    m_pixelSize = pixels;
    // 26.6 fixed point; at 72 dpi a point is a pixel, so 16 pixels become 1024.
    const auto size26 = static_cast<FT_F26Dot6>(std::lround(pixels * 64.0f));
    if (FT_Set_Char_Size(m_face, 0, size26, 72, 72) != 0 && m_face->num_fixed_sizes > 0) {
        // A face with fixed bitmap sizes can refuse the request; its first size is used instead.
        FT_Select_Size(m_face, 0);
    }
    if (m_hbFont) hb_ft_font_changed(m_hbFont);
}

bool FontFace::hasGlyph(char32_t codepoint) const {
    return FT_Get_Char_Index(m_face, codepoint) != 0;
}

bool FontFace::isBold() const { return (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

float FontFace::ascender() const { return static_cast<float>(m_face->size->metrics.ascender) / 64.0f; }
float FontFace::descender() const { return static_cast<float>(m_face->size->metrics.descender) / 64.0f; }
float FontFace::lineGap() const {
    const FT_Size_Metrics& m = m_face->size->metrics;
    // With height 1280, ascender 960 and descender -256 the gap is (1280 - 1216) / 64 = 1 pixel.
    return std::max(0.0f, static_cast<float>(m.height - (m.ascender - m.descender)) / 64.0f);
}

}  // namespace zv
