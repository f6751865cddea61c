// PNG decoding and encoding.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv {
namespace {

TEST(Image, RgbaRoundTripKeepsPremultipliedPixels) {
    const std::vector<uint8_t> pixels = testpics::softBlob(37, 23, 5);
    const std::vector<uint8_t> png = encodePng(37, 23, pixels.data(), true);
    ASSERT_FALSE(png.empty());
    const auto back = decodePng(png, "roundtrip.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 23);
    // Un-premultiplying and premultiplying again loses at most one step where alpha is small.
    int worst = 0;
    // Both bytes are promoted to int before the subtraction, so a pixel that comes back brighter
    // gives a negative difference instead of wrapping round.
    for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(pixels[i] - back->pixels[i]));
    EXPECT_LE(worst, 1);
}

TEST(Image, RgbEncodingDropsAlphaAndReadsBackOpaque) {
    const std::vector<uint8_t> pixels = {200, 100, 50, 255, 60, 30, 0, 128};  // premultiplied
    const auto back = decodePng(encodePng(2, 1, pixels.data(), false), "rgb.png");
    ASSERT_TRUE(back);
    // Colour bytes are expected exactly as stored, with only alpha replaced. The second pixel
    // shows it: dividing its red 60 by alpha 128/255 would give about 120, but 60 must come back.
    const std::vector<uint8_t> expected = {200, 100, 50, 255, 60, 30, 0, 255};
    EXPECT_EQ(back->pixels, expected);
}

TEST(Image, WhatWeWriteLibpngReadsAlike) {
    // Our own writer is checked by the independent reader: colour and alpha, odd sizes, one column.
    struct Case { int w, h; bool alpha; };
    for (const Case c : {Case{37, 23, true}, Case{37, 23, false}, Case{1, 9, true}, Case{5, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.alpha ? " rgba" : " rgb"));
        const std::vector<uint8_t> pixels = testpics::softBlob(c.w, c.h, 3);
        const std::vector<uint8_t> png = encodePng(c.w, c.h, pixels.data(), c.alpha);
        const auto ours = decodePng(png, "ours.png");
        const auto general = decodePngGeneral(png.data(), png.size(), "ours.png");
        // Stops the test here if either decoder gave nothing, since the lines below dereference
        // both results.
        ASSERT_TRUE(ours && general);
        EXPECT_EQ(general->width, c.w);
        EXPECT_EQ(general->height, c.h);
        EXPECT_EQ(ours->pixels, general->pixels);
    }
}

TEST(Image, DamagedFilesFailWithALogLine) {
    // The temporary picture lives until the end of this full expression, so its data pointer stays
    // valid throughout the encodePng call.
    const std::vector<uint8_t> good = encodePng(16, 16, testpics::softBlob(16, 16).data(), true);
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    std::vector<uint8_t> flipped = good;
    // XOR with 0xff inverts all eight bits, so the middle byte is sure to change whatever it held.
    flipped[good.size() / 2] ^= 0xff;
    const Case cases[] = {
        {"empty", {}},
        {"not a png", {'h', 'e', 'l', 'l', 'o'}},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"corrupt data", flipped},
    };
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogToStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_FALSE(decodePng(c.bytes, "broken.png"));
        // Exactly one line per failure: neither silence nor a second report passes. Being an
        // ASSERT, it also guards the lines[0] access below.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("broken.png"), std::string::npos);
        // Emptied again so that the count below covers the banded decoder alone.
        lines.clear();
        PngDecoding banded(c.bytes, "broken.png");
        // decodeRows must return true on failure as well as on completion, or this loop would
        // never end for a damaged file. Only take() tells the two outcomes apart.
        while (!banded.decodeRows(3)) {}
        EXPECT_FALSE(banded.take());
        ASSERT_EQ(lines.size(), 1u);
    }
    setLogSink(nullptr);
    setLogToStderr(true);
}

// libpng's own encoding of straight pixels in `format` (PNG_FORMAT_RGBA, _RGB, _GA, _GRAY).
std::vector<uint8_t> writeWithLibpng(int w, int h, uint32_t format, const std::vector<uint8_t>& straight) {
    png_image image;
    // libpng's simplified API wants the structure zeroed, apart from the version and the picture's
    // description, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    png_alloc_size_t bytes = 0;
    // With a null buffer libpng writes nothing and only stores the needed size in bytes; the
    // second call then fills a buffer of that size. The row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &bytes, 0, straight.data(), 0, nullptr);
    std::vector<uint8_t> out(bytes);
    png_image_write_to_memory(&image, out.data(), &bytes, 0, straight.data(), 0, nullptr);
    out.resize(bytes);
    return out;
}

// The same file with its first IDAT chunk cut in two (a writer's choice the reader must follow).
std::vector<uint8_t> splitFirstIdat(const std::vector<uint8_t>& png) {
    // The first chunk starts right after the 8-byte PNG signature.
    size_t at = 8;
    // Each chunk is a 4-byte big-endian data length, a 4-byte type, the data and a 4-byte CRC. A
    // step is therefore 12 plus the length: a 13-byte IHDR at 8 puts the next chunk at 33.
    while (at + 12 <= png.size() && std::memcmp(&png[at + 4], "IDAT", 4) != 0)
        at += 12 + ((size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) | (size_t{png[at + 2]} << 8) | png[at + 3]);
    const size_t length = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) | (size_t{png[at + 2]} << 8) | png[at + 3];
    const uint8_t* body = &png[at + 8];
    auto chunk = [](const uint8_t* data, size_t n) {
        std::vector<uint8_t> c = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 'I', 'D', 'A', 'T'};
        c.insert(c.end(), data, data + n);
        // The CRC covers the type and the data but not the length field, hence the start at offset
        // 4 and the count n + 4. It is then appended high byte first, as PNG requires.
        const uLong crc = crc32(crc32(0, nullptr, 0), c.data() + 4, static_cast<uInt>(n + 4));
        for (int k = 3; k >= 0; --k) c.push_back(static_cast<uint8_t>(crc >> (8 * k)));
        return c;
    };
    std::vector<uint8_t> out(png.begin(), png.begin() + static_cast<long>(at));
    // The compressed stream simply runs on from one IDAT to the next, so it may be cut at any
    // byte. A length of 100 gives pieces of 33 and 67.
    const auto a = chunk(body, length / 3), b = chunk(body + length / 3, length - length / 3);
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    // Skips the original chunk whole, its 12 bytes of framing included, because both new chunks
    // carry their own.
    out.insert(out.end(), png.begin() + static_cast<long>(at + 12 + length), png.end());
    return out;
}

TEST(Image, TheShippedFormReadsAsTheGeneralDecoderReadsIt) {
    // Noise over a gradient and soft alpha, so the writer picks every row filter.
    const int w = 97, h = 61;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 7;
    for (size_t i = 0; i < rgba.size(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the fixed seed yields the same noise on every
        // run.
        seed = seed * 1103515245u + 12345u;
        // Every fourth byte is alpha, rising by one per pixel plus noise of 0 to 31 and wrapping
        // in the cast: 250 + 10 is stored as 4. Colour peaks at 199 + 31 = 230 and never wraps.
        rgba[i] = static_cast<uint8_t>((i % 4 == 3 ? (i / 4) % 256 : (i / 37) % 200) + ((seed >> 16) & 31));
    }
    // Keeps n channels of each pixel. For two, the second is taken from alpha rather than green:
    // 10, 20, 30, 40 becomes 10, 40 for n = 2, 10, 20, 30 for n = 3 and 10 for n = 1.
    auto channels = [&](int n) {
        std::vector<uint8_t> out;
        for (size_t p = 0; p < rgba.size(); p += 4)
            for (int c = 0; c < n; ++c) out.push_back(rgba[p + (n == 2 && c == 1 ? 3 : static_cast<size_t>(c))]);
        return out;
    };
    const std::vector<uint8_t> rgbaFile = writeWithLibpng(w, h, PNG_FORMAT_RGBA, rgba);
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"rgba", rgbaFile},
        {"rgb", writeWithLibpng(w, h, PNG_FORMAT_RGB, channels(3))},
        {"grey and alpha", writeWithLibpng(w, h, PNG_FORMAT_GA, channels(2))},
        {"grey", writeWithLibpng(w, h, PNG_FORMAT_GRAY, channels(1))},
        {"image data in two chunks", splitFirstIdat(rgbaFile)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fast = decodePng(c.bytes, "shipped.png");
        const auto general = decodePngGeneral(c.bytes.data(), c.bytes.size(), "shipped.png");
        ASSERT_TRUE(fast && general);
        EXPECT_EQ(fast->width, w);
        EXPECT_EQ(fast->height, h);
        EXPECT_EQ(fast->pixels, general->pixels);
        // Decoded a band of rows at a time (as ahead of a scene): the same pixels.
        for (int band : {1, 7, 1000}) {
            PngDecoding banded(c.bytes, "shipped.png");
            // Starts at 1 because the call that returns true ends the loop without being counted
            // in its body.
            int calls = 1;
            while (!banded.decodeRows(band)) ++calls;
            // Rows divided by band size, rounded up: 61 rows take 61 calls at band 1, (61 + 6) / 7
            // = 9 at band 7 and one at band 1000. The call that delivers the last rows must itself
            // report completion. Without band reading, the first call does everything.
            EXPECT_EQ(calls, pngReadsInBands() ? (h + band - 1) / band : 1);
            const auto pieces = banded.take();
            ASSERT_TRUE(pieces);
            EXPECT_EQ(pieces->pixels, general->pixels);
        }
    }
}

// A picture large enough to be inflated in pieces as its rows are asked for: the same pixels, and
// a file cut short fails on the way like any damaged one.
TEST(Image, ALargePictureDecodedInBandsReadsAsAWholeOne) {
    const int w = 400, h = 300;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 11;
    for (size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        rgba[i] = static_cast<uint8_t>((i % 4 == 3 ? (i / 400) % 256 : (i / 13) % 180) + ((seed >> 16) & 63));
    }
    const std::vector<uint8_t> file = writeWithLibpng(w, h, PNG_FORMAT_RGBA, rgba);
    const auto whole = decodePng(file, "large.png");
    ASSERT_TRUE(whole);
    PngDecoding banded(file, "large.png");
    // 300 is not a multiple of 16, so the last band is a partial one of 12 rows.
    while (!banded.decodeRows(16)) {}
    const auto pieces = banded.take();
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->pixels, whole->pixels);

    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogToStderr(false);
    // Two thirds of the file keeps the signature and header intact, so the damage only shows once
    // the image data runs out.
    PngDecoding cut(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(file.size() * 2 / 3)), "cut.png");
    int bands = 0;
    while (!cut.decodeRows(16)) ++bands;
    EXPECT_FALSE(cut.take());
    EXPECT_EQ(lines.size(), 1u);
    // The sink holds a reference to the local lines, so it has to be removed before that vector is
    // destroyed.
    setLogSink(nullptr);
    setLogToStderr(true);
}

}  // namespace
}  // namespace zv
