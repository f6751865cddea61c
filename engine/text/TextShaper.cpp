/*
 * Cuts a line into runs of one face and one script, shapes each with HarfBuzz and appends the
 * glyphs in run order. splitRuns chooses per code point and looks back at the last run for neutral
 * characters. Clusters count from the start of the whole text, not of the run, and wrapParagraph
 * relies on that to look up spaces.
 */
#include "engine/text/TextShaper.hpp"

#include <hb.h>

#include "engine/text/FontFace.hpp"

namespace zv {
namespace {

// Characters that belong to whatever run surrounds them.
bool isNeutral(char32_t cp) {
    return cp == U' ' || cp == 0xA0 || (cp >= 0x200B && cp <= 0x200D) || (cp >= 0x0300 && cp <= 0x036F) ||
           cp == 0x25CC;
}

// Covers the half-open range [begin, end). The script is kept apart from the face, since one face
// may serve both.
struct Run {
    FontFace* face;
    bool devanagari;
    size_t begin;
    size_t end;
};

std::vector<Run> splitRuns(std::u32string_view text, const FaceChain& faces) {
    std::vector<Run> runs;
    FontFace* primary = faces.primary;
    FontFace* deva = faces.devanagari;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        FontFace* face = primary;
        bool script = false;
        if (isDevanagari(cp)) {
            script = true;
            // Without a second face the text stays on the primary, whether or not that can shape
            // it.
            if (!primary->shapesDevanagari() && deva) face = deva;
        } else if (isNeutral(cp) && !runs.empty() && runs.back().face->hasGlyph(cp)) {
            // A space between two Devanagari words stays in their run if its face has the glyph,
            // so three such code points make one run, 0 to 3.
            face = runs.back().face;
            script = runs.back().devanagari;
        } else if (!primary->hasGlyph(cp) && deva && deva->hasGlyph(cp)) {
            // A fallback for single missing glyphs; script stays false, so Devanagari shaping is
            // not forced on them.
            face = deva;
        }
        if (!runs.empty() && runs.back().face == face && runs.back().devanagari == script) {
            runs.back().end = i + 1;
        } else {
            runs.push_back({face, script, i, i + 1});
        }
    }
    return runs;
}

}  // namespace

bool isDevanagari(char32_t cp) {
    return (cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF) || (cp >= 0x1CD0 && cp <= 0x1CFF);
}

std::vector<ShapedGlyph> shapeLine(std::u32string_view text, const FaceChain& faces, float pixelSize,
                                   float extraAdvance) {
    std::vector<ShapedGlyph> out;
    if (text.empty() || !faces.primary) return out;
    hb_buffer_t* buffer = hb_buffer_create();
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    const auto* codepoints = reinterpret_cast<const uint32_t*>(text.data());
    for (const Run& run : splitRuns(text, faces)) {
        // Clearing also resets direction, script and language, so each run sets them anew.
        hb_buffer_clear_contents(buffer);
        // The whole line goes in as context so joining and reordering see the neighbours.
        hb_buffer_add_utf32(buffer, codepoints, static_cast<int>(text.size()), static_cast<unsigned>(run.begin),
                            static_cast<int>(run.end - run.begin));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        if (run.devanagari) {
            hb_buffer_set_script(buffer, HB_SCRIPT_DEVANAGARI);
            hb_buffer_set_language(buffer, hb_language_from_string("hi", -1));
        }
        // Fills in only what is still unset, so the Devanagari settings above survive.
        hb_buffer_guess_segment_properties(buffer);
        // Must come before shaping, as another run or label may have left the face at a different
        // size.
        run.face->setPixelSize(pixelSize);
        hb_shape(run.face->hbFont(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph glyph;
            glyph.face = run.face;
            glyph.glyphId = info[g].codepoint;
            glyph.cluster = info[g].cluster;
            // Positions are in 1/64 pixel: 640 is 10 pixels.
            glyph.advance = static_cast<float>(pos[g].x_advance) / 64.0f;
            // Marks with no advance get no extra, or they would push the following glyphs away.
            if (glyph.advance > 0.0f) glyph.advance += extraAdvance;
            glyph.offsetX = static_cast<float>(pos[g].x_offset) / 64.0f;
            glyph.offsetY = static_cast<float>(pos[g].y_offset) / 64.0f;
            out.push_back(glyph);
        }
    }
    hb_buffer_destroy(buffer);
    return out;
}

}  // namespace zv
