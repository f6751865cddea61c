/*
 * Supplies the 2-D float vector and its arithmetic. The operators work component by component and
 * return new values, except += and -=, which write back to their left operand.
 */
#pragma once
#include <cmath>
#include <type_traits>

namespace zv {

/// A point or offset in design units.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    [[nodiscard]] constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The z part of the 3-D cross product, positive when o lies counter-clockwise of this vector
    // with y up: (1, 0) and (0, 1) give 1.
    [[nodiscard]] constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(Vec2 o) const { return Vec2{x - o.x, y - o.y}.length(); }
    [[nodiscard]] Vec2 normalized() const {
        const float len = length();
        // A zero vector has no direction and comes back as zero instead of dividing by zero.
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
constexpr Vec2& operator+=(Vec2& a, Vec2 b) { a = a + b; return a; }
constexpr Vec2& operator-=(Vec2& a, Vec2 b) { a = a - b; return a; }
// Exact float comparison with no tolerance.
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }

static_assert(std::is_trivially_copyable_v<Vec2>);

}  // namespace zv
