#pragma once
// PNG decoding and encoding. Decoded pictures are premultiplied RGBA, rows top to bottom.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

/// A decoded picture: premultiplied RGBA8, `width * height * 4` bytes, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

/// Decodes a PNG of any colour type to premultiplied RGBA. A damaged or truncated file logs one
/// line naming `nameForLog` and gives nothing.
[[nodiscard]] std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& nameForLog);
[[nodiscard]] std::optional<Image> decodePng(const std::vector<uint8_t>& data, const std::string& nameForLog);
/// The general decoder (libpng) that decodePng falls back to for what its own fast reader of the
/// shipped pictures' form (8-bit, not interlaced, no palette or colour-space chunks) does not take.
[[nodiscard]] std::optional<Image> decodePngGeneral(const uint8_t* data, size_t size, const std::string& nameForLog);

/// Encodes premultiplied RGBA pixels (top row first). Without alpha the colour is written as is
/// (the picture over black); with alpha it is un-premultiplied. Empty on failure.
[[nodiscard]] std::vector<uint8_t> encodePng(int width, int height, const uint8_t* premultipliedRgba,
                                             bool withAlpha);

/// Straight RGBA to premultiplied, in place.
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);

}  // namespace zv
