#pragma once
#include <cstdint>
#include <type_traits>

namespace zv {

/// An 8-bit RGB colour (node tint, label text colour).
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// An 8-bit RGBA colour, straight (not premultiplied) alpha.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}  // NOLINT
};

/// A float RGBA colour in [0, 1], straight alpha (particle colours, slot colours).
struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

constexpr bool operator==(Color3B x, Color3B y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
constexpr bool operator!=(Color3B x, Color3B y) { return !(x == y); }
constexpr bool operator==(Color4B x, Color4B y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator==(Color4F x, Color4F y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

static_assert(std::is_trivially_copyable_v<Color3B>);
static_assert(std::is_trivially_copyable_v<Color4B>);
static_assert(std::is_trivially_copyable_v<Color4F>);

}  // namespace zv
