#pragma once
// Uncompressed TIFF, the picture format some particle tools embed.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Image.hpp"

namespace zv {

/// True when the bytes start with a TIFF header ("MM\0*" or "II*\0").
[[nodiscard]] bool isTiff(const uint8_t* data, size_t size);

/// Decodes the first image of an uncompressed, chunky, 8-bit TIFF (grey, grey + alpha, RGB, RGBA;
/// either byte order; strips) to premultiplied RGBA. Anything else logs one line naming
/// `nameForLog` and gives nothing.
[[nodiscard]] std::optional<Image> decodeTiff(const uint8_t* data, size_t size, const std::string& nameForLog);

}  // namespace zv
