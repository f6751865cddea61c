#pragma once
// PNG decoding and encoding. Decoded pictures are premultiplied RGBA, rows top to bottom.
#include <cstdint>
#include <memory>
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

/// Whether this build has the fast reader of the shipped form, the one that PngDecoding reads a
/// band at a time (a build without libdeflate reads every picture whole on the first call).
[[nodiscard]] bool pngReadsInBands();

/// A PNG decoded a band of rows at a time, so that decoding a picture ahead of its scene can be
/// spread over frames: the same pixels as decodePng, about the same work in all.
class PngDecoding {
public:
    PngDecoding(std::vector<uint8_t> file, std::string nameForLog);
    ~PngDecoding();
    PngDecoding(const PngDecoding&) = delete;
    PngDecoding& operator=(const PngDecoding&) = delete;

    /// Decodes up to `rows` more rows, inflating only the data they need (the first call also
    /// reads the chunks; a file of another form is read whole by it). True once the picture is
    /// done: whole, or found damaged.
    bool decodeRows(int rows);
    /// The picture once decodeRows said it is done; nothing (with one log line) for a damaged file.
    [[nodiscard]] std::optional<Image> take();
    /// The file's bytes, kept until this is destroyed.
    [[nodiscard]] const std::vector<uint8_t>& file() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Encodes premultiplied RGBA pixels (top row first). Without alpha the colour is written as is
/// (the picture over black); with alpha it is un-premultiplied. Empty on failure.
[[nodiscard]] std::vector<uint8_t> encodePng(int width, int height, const uint8_t* premultipliedRgba,
                                             bool withAlpha);

/// Straight RGBA to premultiplied, in place.
void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);

}  // namespace zv
