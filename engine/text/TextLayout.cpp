/*
 * Breaks text into lines, finds a smaller font size when shrinking is asked for, and turns shaped
 * glyphs into pen positions in the box. layoutText runs layoutAtSize once or, for shrinking, once
 * per step of a binary search. A pass shapes each paragraph with shapeLine, wraps it onto one
 * shared list of lines, then measures and aligns that list. Advances depend on the font size, and
 * the breaks with them, so a new size needs the whole pass again. The faces carry their pixel size
 * as state, so it is set before metrics are read.
 */
#include "engine/text/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text/FontFace.hpp"

namespace zv {
namespace {

bool isBreakSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

struct Line {
    std::vector<ShapedGlyph> glyphs;
    float width = 0.0f;  // without trailing spaces
};

struct Metrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float advance = 0.0f;  // baseline to baseline
};

// Greedy wrap of one shaped paragraph; `brokeWord` reports a word split mid-way.
void wrapParagraph(std::u32string_view text, const std::vector<ShapedGlyph>& glyphs, float maxWidth,
                   std::vector<Line>& lines, bool& brokeWord) {
    const size_t n = glyphs.size();
    auto spaceAt = [&](size_t i) { return glyphs[i].cluster < text.size() && isBreakSpace(text[glyphs[i].cluster]); };
    size_t i = 0;
    bool firstLine = true;
    // The body runs at least once, so an empty paragraph still adds an empty line: "a\n\nb" gives
    // three lines.
    do {
        if (!firstLine) {
            while (i < n && spaceAt(i)) ++i;  // a wrapped line starts at its word
        }
        firstLine = false;
        const size_t start = i;
        float width = 0.0f, contentWidth = 0.0f;
        size_t breakAt = SIZE_MAX;  // index of the space where the line may end
        float widthAtBreak = 0.0f;
        size_t end = n;
        while (i < n) {
            if (spaceAt(i)) {
                // Only the width up to the last word is kept, so spaces at the end of a line don't
                // count when it is aligned.
                if (contentWidth > 0.0f || i > start) { breakAt = i; widthAtBreak = contentWidth; }
                width += glyphs[i].advance;
                ++i;
                continue;
            }
            // Glyphs of one cluster are measured and moved as a unit; a wrap never parts a base
            // from marks that share its cluster.
            size_t j = i;
            float clusterWidth = 0.0f;
            while (j < n && glyphs[j].cluster == glyphs[i].cluster) clusterWidth += glyphs[j++].advance;
            const bool hasContent = contentWidth > 0.0f || i > start;
            // A line takes its first cluster even if that is too wide, which keeps the loop moving
            // in a very narrow box. With advances of 10 and maxWidth 35, "aa bb" reaches 30 after
            // the space, the first b would make 40, so the line ends at the space with width 20
            // and "bb" starts the next.
            if (maxWidth > 0.0f && hasContent && width + clusterWidth > maxWidth + 0.01f) {
                if (breakAt != SIZE_MAX && widthAtBreak > 0.0f) {
                    end = breakAt;
                    contentWidth = widthAtBreak;
                    i = breakAt;
                } else {
                    // No usable space came before, so the word is cut in front of this cluster.
                    end = i;
                    brokeWord = true;
                }
                break;
            }
            width += clusterWidth;
            contentWidth = width;
            i = j;
        }
        if (i >= n) end = std::min(end, n);
        Line line;
        line.glyphs.assign(glyphs.begin() + static_cast<long>(start), glyphs.begin() + static_cast<long>(end));
        line.width = contentWidth;
        lines.push_back(std::move(line));
    } while (i < n);
}

// The second face counts only if some glyph uses it. Descenders are negative, hence the min: 10/-3
// and 12/-4 combine to 12/-4, an advance of 16 before gap and spacing.
Metrics lineMetrics(const TextLayoutRequest& req, const std::vector<Line>& lines) {
    // Lines must hold the tallest face in use: Devanagari matras reach above Latin ascenders.
    FontFace* primary = req.faces.primary;
    primary->setPixelSize(req.fontSize);
    Metrics m{primary->ascender(), primary->descender(), 0.0f};
    const float gap = primary->lineGap();
    if (FontFace* deva = req.faces.devanagari; deva && deva != primary) {
        bool used = false;
        for (const Line& line : lines) {
            used = used || std::any_of(line.glyphs.begin(), line.glyphs.end(),
                                       [&](const ShapedGlyph& g) { return g.face == deva; });
        }
        if (used) {
            deva->setPixelSize(req.fontSize);
            m.ascender = std::max(m.ascender, deva->ascender());
            m.descender = std::min(m.descender, deva->descender());
        }
    }
    m.advance = m.ascender - m.descender + gap + req.lineSpacing;
    return m;
}

TextLayoutResult layoutAtSize(const TextLayoutRequest& req) {
    TextLayoutResult result;
    result.fontSize = req.fontSize;
    if (!req.faces.primary) return result;
    const float pad = std::max(0.0f, req.padding);
    // At least 1, because wrapParagraph takes 0 as "do not wrap": a width of 10 with padding 6
    // would otherwise give -2.
    const float wrapWidth = req.box.width > 0.0f ? std::max(1.0f, req.box.width - 2.0f * pad) : 0.0f;

    std::vector<Line> lines;
    bool brokeWord = false;
    size_t paragraphStart = 0;
    // The <= lets a final '\n' open one more, empty paragraph, so "a\n" has two lines.
    while (paragraphStart <= req.text.size()) {
        size_t paragraphEnd = req.text.find(U'\n', paragraphStart);
        if (paragraphEnd == std::u32string_view::npos) paragraphEnd = req.text.size();
        std::u32string_view paragraph = req.text.substr(paragraphStart, paragraphEnd - paragraphStart);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        const auto glyphs = shapeLine(paragraph, req.faces, req.fontSize, req.extraAdvance);
        wrapParagraph(paragraph, glyphs, wrapWidth, lines, brokeWord);
        paragraphStart = paragraphEnd + 1;
    }
    // Empty text also went through the loop once and left an empty line; without this an unsized
    // box would get a line's height.
    if (req.text.empty()) lines.clear();
    result.fits = !brokeWord;

    const Metrics m = lineMetrics(req, lines);
    float maxWidth = 0.0f;
    for (const Line& line : lines) maxWidth = std::max(maxWidth, line.width);
    // The last line has no advance after it: three lines with advance 16, ascender 10 and
    // descender -3 take 2 * 16 + 13 = 45.
    const float textHeight = lines.empty() ? 0.0f : float(lines.size() - 1) * m.advance + m.ascender - m.descender;

    result.lineCount = static_cast<int>(lines.size());
    result.size.width = req.box.width > 0.0f ? req.box.width : (lines.empty() ? 0.0f : std::ceil(maxWidth + 2.0f * pad));
    const bool fixedHeight = req.box.height > 0.0f && req.overflow != TextOverflow::ResizeHeight;
    result.size.height = fixedHeight ? req.box.height : (lines.empty() ? 0.0f : std::ceil(textHeight + 2.0f * pad));
    if (fixedHeight && textHeight > req.box.height - 2.0f * pad + 0.01f) result.fits = false;

    float top = pad;
    // Negative when the text is too tall; centred text then sticks out equally at top and bottom,
    // bottom-aligned text only at the top.
    const float spare = result.size.height - 2.0f * pad - textHeight;
    if (req.vAlign == TextVAlignment::Center) top = pad + spare * 0.5f;
    else if (req.vAlign == TextVAlignment::Bottom) top = pad + spare;

    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        float x = pad;
        const float free = result.size.width - 2.0f * pad - line.width;
        if (req.hAlign == TextHAlignment::Center) x = pad + free * 0.5f;
        else if (req.hAlign == TextHAlignment::Right) x = pad + free;
        // Line start and baseline go to whole pixels; advances inside the line keep their
        // fractions.
        x = std::round(x);
        const float baseline = std::round(top + m.ascender + float(k) * m.advance);
        for (const ShapedGlyph& g : line.glyphs) {
            // offsetY points up while canvas y points down, hence the minus.
            result.glyphs.push_back({g.face, g.glyphId, x + g.offsetX, baseline - g.offsetY, g.cluster, static_cast<int>(k)});
            x += g.advance;
        }
    }
    return result;
}

}  // namespace

TextLayoutResult layoutText(const TextLayoutRequest& request) {
    TextLayoutResult best = layoutAtSize(request);
    const bool boxed = request.box.width > 0.0f || request.box.height > 0.0f;
    if (request.overflow != TextOverflow::Shrink || !boxed || best.fits || request.fontSize <= 1.0f) return best;
    // The largest whole size that fits; fitting only gets easier as the size goes down.
    TextLayoutRequest attempt = request;
    // Starts at the whole size just below the failed one: 24 gives 23, and 23.5 also gives 23.
    // Padding, line spacing and extra advance keep their values while the size changes.
    int lo = 1, hi = static_cast<int>(std::ceil(request.fontSize)) - 1;
    attempt.fontSize = 1.0f;
    // Size 1 is the fallback, returned even if it does not fit.
    best = layoutAtSize(attempt);
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        attempt.fontSize = static_cast<float>(mid);
        TextLayoutResult r = layoutAtSize(attempt);
        // If 17 is the largest fit below 24, the sizes tried are 12, 18, 15, 16 and 17, and best
        // ends at 17.
        if (r.fits) { best = std::move(r); lo = mid + 1; }
        else hi = mid - 1;
    }
    return best;
}

}  // namespace zv
