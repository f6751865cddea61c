#pragma once
// Base64 as embedded in particle files.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zv {

/// Decodes standard base64, skipping whitespace; padding is optional. Nothing on a foreign
/// character or a dangling single symbol.
[[nodiscard]] std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

}  // namespace zv
