#pragma once
// UTF-8 to code points for the text shaper.
#include <string_view>
#include <string>

namespace zv {

/// Decodes UTF-8; malformed bytes become U+FFFD so a bad string still shows something.
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);

}  // namespace zv
