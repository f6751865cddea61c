#pragma once
// Lines, wrapping, alignment and shrink-to-fit: where every glyph of a label goes in its box.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Size.hpp"
#include "engine/text/TextAlignment.hpp"
#include "engine/text/TextShaper.hpp"

namespace zv {

/// Everything that decides a label's geometry.
struct TextLayoutRequest {
    std::u32string_view text;
    FaceChain faces;
    float fontSize = 12.0f;       ///< Pixels = design units.
    Size box;                     ///< 0 in an axis = as large as the text needs there.
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    TextOverflow overflow = TextOverflow::None;
    float lineSpacing = 0.0f;     ///< Extra pixels between lines (may be negative).
    float padding = 0.0f;         ///< Kept clear on every side (outline width).
    float extraAdvance = 0.0f;    ///< Added to every spacing glyph (synthetic bold).
};

/// A glyph with its pen position in the canvas: pixels from the top-left, y down, on the baseline.
struct PlacedGlyph {
    FontFace* face = nullptr;
    uint32_t glyphId = 0;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t cluster = 0;  ///< Code point index within its paragraph.
    int line = 0;          ///< Line number from the top, after wrapping.
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Size size;                  ///< The box: the label's content size and its texture size.
    float fontSize = 0.0f;      ///< The size used (smaller than asked after shrinking).
    int lineCount = 0;
    bool fits = true;           ///< No word had to be broken and no line fell outside the box.
};

/// Lays the text out; paragraphs split at '\n', lines wrap at spaces when the box has a width.
[[nodiscard]] TextLayoutResult layoutText(const TextLayoutRequest& request);

}  // namespace zv
