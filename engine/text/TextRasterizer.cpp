/*
 * Draws glyph coverage into 8-bit masks the size of the bitmap, one for the fill and one for the
 * outline if there is one, then colours and combines them. For each placed glyph rasterizeText
 * loads the shape, emboldens it if asked, sends a stroked copy through renderGlyph to the outline
 * mask and the glyph itself to the fill mask. Colour is applied only after the last glyph, so an
 * outline can't paint over a neighbour's fill.
 */
#include "engine/text/TextRasterizer.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/text/FontFace.hpp"

namespace zv {
namespace {

// Coverage of one layer, merged with max so overlapping glyph edges do not darken.
void blit(const FT_Bitmap& bitmap, int left, int top, int width, int height, std::vector<uint8_t>& coverage) {
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= height) continue;
        // Rows lie pitch bytes apart, which can be more than the pixels need.
        const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= width) continue;
            uint8_t value = src[col];
            // Mono bitmaps pack eight pixels per byte, leftmost in the highest bit: column 10 is
            // byte 1, mask 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) value = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            uint8_t& dst = coverage[static_cast<size_t>(y) * width + x];
            dst = std::max(dst, value);
        }
    }
}

// Renders `glyph` (consumed) and blits it with its pen position.
void renderGlyph(FT_Glyph glyph, float penX, float penY, int width, int height, std::vector<uint8_t>& coverage) {
    // On success the call frees the outline glyph and puts the bitmap glyph in its place; on
    // failure the pointer still holds the original. One FT_Done_Glyph below therefore serves both
    // cases.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        // FreeType's top counts upwards from the baseline, so it is subtracted: a pen at 20 with
        // top 12 starts at row 8.
        blit(bitmapGlyph->bitmap, static_cast<int>(std::lround(penX)) + bitmapGlyph->left,
             static_cast<int>(std::lround(penY)) - bitmapGlyph->top, width, height, coverage);
    }
    FT_Done_Glyph(glyph);
}

// Adding 127 rounds to the nearest value, and 255 times 255 stays exactly 255.
uint8_t mul255(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

TextBitmap rasterizeText(const TextLayoutResult& layout, const GlyphStyle& style) {
    TextBitmap out;
    out.width = static_cast<int>(std::ceil(layout.size.width));
    out.height = static_cast<int>(std::ceil(layout.size.height));
    if (out.width <= 0 || out.height <= 0) return {0, 0, {}};
    const size_t count = static_cast<size_t>(out.width) * out.height;
    std::vector<uint8_t> fill(count, 0), outline;
    const bool outlined = style.outlineWidth > 0.0f && style.outline.a > 0;
    if (outlined) outline.assign(count, 0);

    FT_Stroker stroker = nullptr;
    for (const PlacedGlyph& placed : layout.glyphs) {
        FontFace* face = placed.face;
        // The shrink search can leave a face at a size it rejected, so the layout's final size is
        // set again here.
        face->setPixelSize(layout.fontSize);
        FT_Face ft = face->ftFace();
        // Embedded bitmaps are refused because emboldening and stroking need an outline.
        if (FT_Load_Glyph(ft, placed.glyphId, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) continue;
        FT_GlyphSlot slot = ft->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && style.emboldenX > 0.0f) {
            // FreeType lengths are in 1/64 pixel: an emboldenX of 1 becomes 64 across and 32 in
            // height.
            const auto strength = static_cast<FT_Pos>(std::lround(style.emboldenX * 64.0f));
            FT_Outline_EmboldenXY(&slot->outline, strength, strength / 2);
        }
        // Takes the glyph out of the slot, which the next load overwrites.
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(slot, &glyph) != 0) continue;
        if (outlined && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Made at the first outline glyph and reused for the rest, as the width is the same
            // for the whole call.
            if (!stroker && FT_Stroker_New(slot->library, &stroker) == 0) {
                FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(style.outlineWidth * 64.0f)),
                               FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            }
            // Stroking replaces its input, so it works on a copy and the fill keeps the original.
            FT_Glyph border = nullptr;
            if (stroker && FT_Glyph_Copy(glyph, &border) == 0) {
                if (FT_Glyph_StrokeBorder(&border, stroker, 0, 1) == 0) {
                    renderGlyph(border, placed.x, placed.y, out.width, out.height, outline);
                } else {
                    FT_Done_Glyph(border);
                }
            }
        }
        renderGlyph(glyph, placed.x, placed.y, out.width, out.height, fill);
    }
    if (stroker) FT_Stroker_Done(stroker);

    // Fill over outline, both straight colours scaled by coverage, result premultiplied.
    out.pixels.assign(count * 4, 0);
    for (size_t i = 0; i < count; ++i) {
        const unsigned fa = mul255(style.fill.a, fill[i]);
        unsigned r = mul255(style.fill.r, fa), g = mul255(style.fill.g, fa), b = mul255(style.fill.b, fa), a = fa;
        if (outlined && outline[i] > 0) {
            // The outline gets only what the fill leaves free. With opaque colours, fill coverage
            // 128 and outline coverage 255, fa is 128, oa is 127 and the alpha adds up to 255.
            const unsigned oa = mul255(mul255(style.outline.a, outline[i]), 255 - fa);
            r += mul255(style.outline.r, oa);
            g += mul255(style.outline.g, oa);
            b += mul255(style.outline.b, oa);
            a += oa;
        }
        uint8_t* p = &out.pixels[i * 4];
        p[0] = static_cast<uint8_t>(std::min(r, 255u));
        p[1] = static_cast<uint8_t>(std::min(g, 255u));
        p[2] = static_cast<uint8_t>(std::min(b, 255u));
        p[3] = static_cast<uint8_t>(std::min(a, 255u));
    }
    return out;
}

}  // namespace zv
