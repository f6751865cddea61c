#pragma once
// Turns one line of code points into positioned glyphs: split into runs by script and by which
// face has the glyphs, then shape each run with HarfBuzz.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zv {

class FontFace;

/// One shaped glyph, pixels; `cluster` indexes the code point it came from.
struct ShapedGlyph {
    FontFace* face = nullptr;
    uint32_t glyphId = 0;
    uint32_t cluster = 0;
    float advance = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;  ///< Up is positive.
};

/// Faces a label shapes with: its own and the one that supplies Devanagari (may be null).
struct FaceChain {
    FontFace* primary = nullptr;
    FontFace* devanagari = nullptr;
};

/// True for code points of the Devanagari blocks.
[[nodiscard]] bool isDevanagari(char32_t cp);

/// Shapes `text` (no line breaks) at `pixelSize`; `extraAdvance` widens every spacing glyph
/// (synthetic bold). Glyphs come in visual order, left to right.
[[nodiscard]] std::vector<ShapedGlyph> shapeLine(std::u32string_view text, const FaceChain& faces,
                                                 float pixelSize, float extraAdvance = 0.0f);

}  // namespace zv
