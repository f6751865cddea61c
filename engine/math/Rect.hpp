#pragma once
#include <algorithm>
#include <optional>
#include <type_traits>

#include "engine/math/Size.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

/// An axis-aligned rectangle: origin is the lower-left corner (y up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : origin{x, y}, size{w, h} {}

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr float midX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float midY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] constexpr bool empty() const { return size.width <= 0.0f || size.height <= 0.0f; }

    /// True when the point lies inside or on the edge; a zero-area rect contains nothing.
    [[nodiscard]] constexpr bool contains(Vec2 p) const {
        return !empty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    [[nodiscard]] constexpr bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && minX() < o.maxX() && o.minX() < maxX() &&
               minY() < o.maxY() && o.minY() < maxY();
    }
    /// The overlap of two rects, or nothing when they do not overlap with positive area.
    [[nodiscard]] constexpr std::optional<Rect> intersection(const Rect& o) const {
        const float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        const float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        if (empty() || o.empty() || x1 <= x0 || y1 <= y0) return std::nullopt;
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    /// The smallest rect holding both (an empty rect adds nothing).
    [[nodiscard]] constexpr Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        const float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) { return a.origin == b.origin && a.size == b.size; }

static_assert(std::is_trivially_copyable_v<Rect>);

}  // namespace zv
