// PNG decoding and encoding.
#include <gtest/gtest.h>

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
    for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(pixels[i] - back->pixels[i]));
    EXPECT_LE(worst, 1);
}

TEST(Image, RgbEncodingDropsAlphaAndReadsBackOpaque) {
    const std::vector<uint8_t> pixels = {200, 100, 50, 255, 60, 30, 0, 128};  // premultiplied
    const auto back = decodePng(encodePng(2, 1, pixels.data(), false), "rgb.png");
    ASSERT_TRUE(back);
    const std::vector<uint8_t> expected = {200, 100, 50, 255, 60, 30, 0, 255};
    EXPECT_EQ(back->pixels, expected);
}

TEST(Image, DamagedFilesFailWithALogLine) {
    const std::vector<uint8_t> good = encodePng(16, 16, testpics::softBlob(16, 16).data(), true);
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    std::vector<uint8_t> flipped = good;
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
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("broken.png"), std::string::npos);
    }
    setLogSink(nullptr);
    setLogToStderr(true);
}

}  // namespace
}  // namespace zv
