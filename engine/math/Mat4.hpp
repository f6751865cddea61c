#pragma once
#include <array>
#include <type_traits>

#include "engine/math/AffineTransform.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

/// A point in homogeneous clip or window coordinates.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 1;
};

/// A 4 × 4 matrix, column-major (m[col * 4 + row]); column vectors: p' = M · p.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float x, float y, float z);
    /// Rotations by `degrees` about the axes, right-handed (counter-clockwise seen from +axis).
    static Mat4 rotationX(float degrees);
    static Mat4 rotationY(float degrees);
    static Mat4 rotationZ(float degrees);
    static Mat4 fromAffine(const AffineTransform& t);
    /// Standard perspective projection (OpenGL conventions, clip z in [-w, w]).
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ);

    [[nodiscard]] constexpr float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    [[nodiscard]] Vec4 apply(Vec4 p) const;
    /// Maps (x, y, 0, 1) and divides by w.
    [[nodiscard]] Vec2 applyPoint(Vec2 p) const;
    /// The affine part when the matrix has no perspective or z terms that matter for z = 0 points.
    [[nodiscard]] AffineTransform toAffine() const;
    /// True when mapping z = 0 points needs no perspective divide (w stays 1).
    [[nodiscard]] bool isAffine2D() const;
    [[nodiscard]] Mat4 inverted() const;
};

Mat4 operator*(const Mat4& l, const Mat4& r);

static_assert(std::is_trivially_copyable_v<Mat4>);

}  // namespace zv
