/*
 * Builds 4 × 4 matrices, multiplies and inverts them, and maps points with them. The simple
 * builders start from the identity that a default Mat4 holds and overwrite just the entries they
 * need, so the entries left alone matter as well. Indices into m go down the columns, which puts
 * the translation in m[12] to m[14]. fromAffine and toAffine carry the six 2-D numbers in and out,
 * and isAffine2D tells when the way out loses nothing for points at z = 0.
 */
#include "engine/math/Mat4.hpp"

#include <cmath>

namespace zv {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

// Each entry is a row of l times a column of r, so the product applies r to a point first. The
// sums go into a separate matrix because both inputs are still being read.
Mat4 operator*(const Mat4& l, const Mat4& r) {
    Mat4 out;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += l.at(row, k) * r.at(k, col);
            out.m[static_cast<size_t>(col * 4 + row)] = sum;
        }
    return out;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 t;
    t.m[12] = x; t.m[13] = y; t.m[14] = z;
    return t;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 t;
    t.m[0] = x; t.m[5] = y; t.m[10] = z;
    return t;
}

Mat4 Mat4::rotationX(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    Mat4 t;
    // Column 1 is where +y goes and column 2 where +z goes, so 90 degrees carries +y to +z.
    t.m[5] = c; t.m[6] = s; t.m[9] = -s; t.m[10] = c;
    return t;
}

Mat4 Mat4::rotationY(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    Mat4 t;
    // The minus sign sits on the other sine than in the X and Z rotations, since a right-handed
    // turn about y carries +z to +x and +x to -z.
    t.m[0] = c; t.m[2] = -s; t.m[8] = s; t.m[10] = c;
    return t;
}

Mat4 Mat4::rotationZ(float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    Mat4 t;
    // Turns +x towards +y, the same sense as AffineTransform::rotationCcw.
    t.m[0] = c; t.m[1] = s; t.m[4] = -s; t.m[5] = c;
    return t;
}

Mat4 Mat4::fromAffine(const AffineTransform& a) {
    Mat4 t;
    t.m[0] = a.a; t.m[1] = a.b; t.m[4] = a.c; t.m[5] = a.d; t.m[12] = a.tx; t.m[13] = a.ty;
    return t;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The cotangent of half the vertical angle: 90 degrees gives f = 1, and a narrower view gives
    // a larger f and so more magnification.
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 t;
    // The -1 copies -z into w, so points ahead of the eye, at negative z, get a positive w. With
    // zNear = 1 and zFar = 3 the z terms are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives
    // 3 / 3 = 1. The aspect must not be zero and the two planes must differ.
    t.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
           0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
    return t;
}

Mat4 Mat4::lookAt(float ex, float ey, float ez, float cx, float cy, float cz) {
    // Up is +y; the engine only looks straight down -z at the window centre.
    float fx = cx - ex, fy = cy - ey, fz = cz - ez;
    // The eye and the centre must be different points, or this length is zero and the divisions
    // below have no finite result.
    const float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl; fy /= fl; fz /= fl;
    // s = f × up(0,1,0)
    float sx = -fz, sy = 0, sz = fx;
    // Zero when the view direction is parallel to the y axis, so the caller has to keep the line
    // of sight off the vertical.
    const float sl = std::sqrt(sx * sx + sz * sz);
    sx /= sl; sz /= sl;
    // u = s × f
    const float ux = sy * fz - sz * fy, uy = sz * fx - sx * fz, uz = sx * fy - sy * fx;
    Mat4 t;
    // The rows are s, u and -f, and the last column holds minus the eye's projection on each. The
    // eye therefore lands on the origin and the centre on the negative z axis.
    t.m = {sx, ux, -fx, 0, sy, uy, -fy, 0, sz, uz, -fz, 0,
           -(sx * ex + sy * ey + sz * ez), -(ux * ex + uy * ey + uz * ez), fx * ex + fy * ey + fz * ez, 1};
    return t;
}

Vec4 Mat4::apply(Vec4 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3) * p.w,
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3) * p.w,
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3) * p.w,
            at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3) * p.w};
}

Vec2 Mat4::applyPoint(Vec2 p) const {
    const Vec4 q = apply({p.x, p.y, 0, 1});
    const float w = q.w != 0.0f ? q.w : 1e-6f;
    return {q.x / w, q.y / w};
}

AffineTransform Mat4::toAffine() const { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }

// Row 3 yields w. Its z entry m[11] is left out because z = 0 cancels it, and the comparisons are
// exact.
bool Mat4::isAffine2D() const { return m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f; }

Mat4 Mat4::inverted() const {
    // Cofactor expansion; a singular matrix yields the identity.
    const auto& a = m;
    // Collects the transposed cofactors, not yet divided by the determinant.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column of the matrix, reusing the four cofactors already stored in
    // the first row of inv.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0f) return {};
    Mat4 out;
    for (size_t i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
    return out;
}

}  // namespace zv
