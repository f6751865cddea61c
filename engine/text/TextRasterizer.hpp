#pragma once
// Draws laid-out glyphs into premultiplied RGBA pixels with FreeType.
#include <cstdint>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/text/TextLayout.hpp"

namespace zv {

/// Looks of the glyphs themselves (geometry is in the layout).
struct GlyphStyle {
    Color4B fill = {255, 255, 255, 255};
    Color4B outline = {0, 0, 0, 255};
    float outlineWidth = 0.0f;  ///< Pixels around every glyph; 0 = no outline.
    float emboldenX = 0.0f;     ///< Synthetic bold: pixels added to each glyph's width.
};

/// Pixel buffer of a rendered label: width * height * 4 bytes, top row first, premultiplied.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Renders `layout` (its size rounded up to whole pixels); glyphs outside the box are clipped.
[[nodiscard]] TextBitmap rasterizeText(const TextLayoutResult& layout, const GlyphStyle& style);

/// The synthetic-bold width for a font size, pixels.
[[nodiscard]] inline float boldStrength(float fontSize) { return fontSize / 24.0f; }

}  // namespace zv
