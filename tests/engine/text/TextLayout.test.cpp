/*
 * Checks the way from UTF-8 bytes to placed glyphs: decoding, shaping one line with a Latin and a
 * Devanagari face, then wrapping, shrinking and growing the box. The layout helper fills a request
 * with faces from the shared font cache and hands it to layoutText, and the tests read line count,
 * size, font size and the fits flag from the result. Widths and heights depend on the fonts, so
 * they are mostly compared with the box or with another layout rather than with fixed numbers.
 */
#include "engine/text/TextLayout.hpp"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

#include "engine/text/FontCache.hpp"
#include "engine/text/FontFace.hpp"
#include "engine/text/Utf8.hpp"
#include "tests/engine/text/TextTestFonts.hpp"

namespace zv {
namespace {

FaceChain testFaces() {
    return {FontCache::instance().face(testfonts::kSans), FontCache::instance().face(testfonts::kDevanagari)};
}

// The default box of zero sets no limit, so a text without newlines stays on one line and shows
// its natural width.
TextLayoutResult layout(const std::u32string& text, Size box = {}, TextOverflow overflow = TextOverflow::None,
                        float size = 24.0f) {
    TextLayoutRequest r;
    r.text = text;
    r.faces = testFaces();
    r.fontSize = size;
    r.box = box;
    r.overflow = overflow;
    return layoutText(r);
}

// First code point index of every line.
std::map<int, uint32_t> lineStarts(const TextLayoutResult& result) {
    std::map<int, uint32_t> starts;
    for (const PlacedGlyph& g : result.glyphs) {
        auto [it, inserted] = starts.emplace(g.line, g.cluster);
        // emplace keeps an entry that is already there, so the minimum is taken by hand. It is
        // needed because shaping can reorder glyphs, and the first glyph of a line may not have
        // the lowest cluster.
        if (!inserted) it->second = std::min(it->second, g.cluster);
    }
    return starts;
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // The bytes E0 A4 B5 carry the bits 0, 0x24 and 0x35, which join to 0x0935. A sequence cut off
    // at the end becomes one U+FFFD, but C0 can start no valid sequence, so it and the AF after it
    // are replaced separately.
    struct Case { const char* name; std::string bytes; std::u32string expected; };
    const Case cases[] = {
        {"ascii and Devanagari", "a\xE0\xA4\xB5", U"a\u0935"},
        {"lone continuation byte", "\x80z", U"\uFFFDz"},
        {"truncated at the end", "z\xE0\xA4", U"z\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
    }
}

TEST(TextShaping, DevanagariRunsUseTheDevanagariFaceAndAreShaped) {
    const FaceChain faces = testFaces();
    ASSERT_NE(faces.primary, nullptr);
    ASSERT_NE(faces.devanagari, nullptr);
    ASSERT_FALSE(faces.primary->shapesDevanagari());  // the point: DejaVu cannot do it

    // "विदाई": the vowel sign i is written before the consonant it follows.
    const auto vidai = shapeLine(U"\u0935\u093F\u0926\u093E\u0908", faces, 32.0f);
    ASSERT_FALSE(vidai.empty());
    // Glyph ids have meaning only within one face, so the id is looked up in the same face that
    // the loop below requires.
    const FT_UInt va = FT_Get_Char_Index(faces.devanagari->ftFace(), 0x0935);
    for (const ShapedGlyph& g : vidai) {
        EXPECT_EQ(g.face, faces.devanagari);
        EXPECT_NE(g.glyphId, 0u) << "missing glyph";
    }
    EXPECT_NE(vidai[0].glyphId, va);
    // The text stores va first and the vowel sign second. After shaping the sign stands in front,
    // so va is glyph 1.
    EXPECT_EQ(vidai[1].glyphId, va);

    // "क्ष" is one conjunct glyph, not three.
    EXPECT_EQ(shapeLine(U"\u0915\u094D\u0937", faces, 32.0f).size(), 1u);

    // Mixed text: Latin stays in the label's face, the Hindi word moves to the fallback.
    const auto mixed = shapeLine(U"Hi \u0935\u093F", faces, 32.0f);
    EXPECT_EQ(mixed.front().face, faces.primary);
    EXPECT_EQ(mixed.back().face, faces.devanagari);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
    const std::u32string text = U"one two three four";
    const TextLayoutResult single = layout(text);
    EXPECT_EQ(single.lineCount, 1);

    // At 60% of the natural width the text cannot stay on one line, yet each word still fits
    // whole. The height of 0 leaves the number of lines free.
    const TextLayoutResult wrapped = layout(text, {single.size.width * 0.6f, 0});
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_TRUE(wrapped.fits);
    for (const auto& [line, start] : lineStarts(wrapped)) {
        SCOPED_TRACE(line);
        EXPECT_NE(text[start], U' ');
        if (line > 0) {
            // The cluster is an index into the text. A line that begins with "three" starts at 8,
            // and text[7] is the space where it was broken.
            EXPECT_EQ(text[start - 1], U' ') << "line starts mid-word";
        }
    }
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.x, wrapped.size.width);

    // A word wider than the box is split where it must, and the layout says it did not fit.
    const TextLayoutResult broken = layout(U"abcdefghijklmnop", {60, 0});
    EXPECT_GT(broken.lineCount, 1);
    EXPECT_FALSE(broken.fits);

    // Explicit newlines, including an empty line, are kept.
    EXPECT_EQ(layout(U"a\n\nb").lineCount, 3);
}

TEST(TextLayout, ShrinkFindsTheLargestSizeThatFitsTheBox) {
    const std::u32string text = U"Help the bride find the ring in the bowl of milk";
    const Size box{160, 60};
    const TextLayoutResult clipped = layout(text, box, TextOverflow::None, 30.0f);
    EXPECT_FALSE(clipped.fits);
    // The size is that of the box even when the text overflows, so fits is what tells the two
    // cases apart.
    EXPECT_EQ(clipped.size, box);

    const TextLayoutResult shrunk = layout(text, box, TextOverflow::Shrink, 30.0f);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_LT(shrunk.fontSize, 30.0f);
    EXPECT_EQ(shrunk.size, box);
    // The result is the largest to within one unit: if 14 was chosen, 15 must fail.
    EXPECT_FALSE(layout(text, box, TextOverflow::None, shrunk.fontSize + 1.0f).fits) << "not the largest";

    // Text that already fits keeps its size.
    EXPECT_EQ(layout(U"Ring", box, TextOverflow::Shrink, 30.0f).fontSize, 30.0f);
}

TEST(TextLayout, ResizeHeightGrowsTheBoxToTheText) {
    const TextLayoutResult r = layout(U"one two three four five six", {80, 10}, TextOverflow::ResizeHeight);
    EXPECT_EQ(r.size.width, 80.0f);
    // At font size 24 a line is taller than 10, so three lines, for example, must give more than
    // 30.
    EXPECT_GT(r.size.height, 10.0f * float(r.lineCount));
    EXPECT_TRUE(r.fits);
}

}  // namespace
}  // namespace zv
