#pragma once
// Inflating gzip (and zlib) streams with zlib.
#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

/// True when the bytes begin with the gzip magic 1F 8B.
[[nodiscard]] bool isGzip(const std::vector<uint8_t>& data);

/// True when the bytes begin with a zlib stream header (deflate, checked header bits). Some
/// particle editors pack embedded pictures this way rather than as gzip.
[[nodiscard]] bool isZlib(const std::vector<uint8_t>& data);

/// Inflates a complete gzip or zlib stream (header detected). Nothing when the stream is damaged,
/// truncated or would inflate beyond `maxSize` bytes.
[[nodiscard]] std::optional<std::vector<uint8_t>> inflateGzip(const std::vector<uint8_t>& data,
                                                              size_t maxSize = 64u << 20);

}  // namespace zv
