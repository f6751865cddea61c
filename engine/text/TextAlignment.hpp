#pragma once
// How a label places its lines inside its box.
#include <cstdint>

namespace zv {

enum class TextHAlignment : uint8_t { Left, Center, Right };
enum class TextVAlignment : uint8_t { Top, Center, Bottom };

/// What a label with fixed dimensions does with text that does not fit.
enum class TextOverflow : uint8_t {
    None,          ///< Lines past the box are cut off.
    Clamp,         ///< Same as None: the box clips.
    Shrink,        ///< The font size goes down until the wrapped text fits the box.
    ResizeHeight,  ///< The width stays, the height grows to the text.
};

}  // namespace zv
