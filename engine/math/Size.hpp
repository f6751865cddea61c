#pragma once
#include <type_traits>

namespace zv {

/// A width and height in design units.
struct Size {
    float width = 0.0f;
    float height = 0.0f;
};

constexpr bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
constexpr bool operator!=(Size a, Size b) { return !(a == b); }
constexpr Size operator*(Size a, float s) { return {a.width * s, a.height * s}; }

static_assert(std::is_trivially_copyable_v<Size>);

}  // namespace zv
