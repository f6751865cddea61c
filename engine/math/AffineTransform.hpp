/*
 * Builds, composes, applies and inverts 2-D affine maps held as six floats. The point overload of
 * apply does the mapping, and the rectangle overload sends corners through it and takes their
 * bounds. A product acts right to left, so a child-to-parent map goes on the right of the parent's
 * own map.
 */
#pragma once
#include <cmath>
#include <type_traits>

#include "engine/math/Rect.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

/// A 2-D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Counter-clockwise rotation by `degrees` in a y-up space.
    static AffineTransform rotationCcw(float degrees) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, so a direction or offset is turned and scaled but not shifted.
    [[nodiscard]] constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// Axis-aligned bounds of the mapped rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
    [[nodiscard]] constexpr float determinant() const { return a * d - b * c; }
    /// The inverse; a singular transform maps everything to the origin's preimage (zero map).
    [[nodiscard]] AffineTransform inverted() const;
};

/// Composition: (l * r).apply(p) == l.apply(r.apply(p)).
constexpr AffineTransform operator*(const AffineTransform& l, const AffineTransform& r) {
    return {l.a * r.a + l.c * r.b,         l.b * r.a + l.d * r.b,
            l.a * r.c + l.c * r.d,         l.b * r.c + l.d * r.d,
            l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

inline Rect AffineTransform::apply(const Rect& r) const {
    // Any corner can become the extreme one after a rotation. The unit square turned by 45 degrees
    // spans x from about -0.71 to 0.71, which two corners alone would miss.
    const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                       apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::fmin(x0, q.x); x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y); y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline AffineTransform AffineTransform::inverted() const {
    const float det = determinant();
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    const float inv = 1.0f / det;
    // The new offset is the inverted linear part applied to (-tx, -ty). Scaling by 2 with tx = 10
    // inverts to scaling by 0.5 with tx = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

static_assert(std::is_trivially_copyable_v<AffineTransform>);

}  // namespace zv
