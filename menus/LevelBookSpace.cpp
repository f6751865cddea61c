/*
 * Finds where a touch lands on a node that may be tilted in 3-D, by solving a ray and plane
 * equation with determinants.
 */
#include "menus/LevelBookSpace.hpp"

#include <cmath>

#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"

namespace book_space {
namespace {
using screen::winSize;

// Determinant of the matrix whose columns are a, b and c, the building block for Cramer's rule
// below.
float det3(const float a[3], const float b[3], const float c[3]) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - b[0] * (a[1] * c[2] - a[2] * c[1]) + c[0] * (a[1] * b[2] - a[2] * b[1]);
}
}  // namespace

zv::Vec2 touchInNodeSpace(const zv::Node* node, zv::Vec2 screen) {
    const zv::Mat4 m = node->getNodeToWorldTransform();
    if (m.isAffine2D()) return node->convertToNodeSpace(screen);
    const zv::Size win = winSize();
    // The same eye as the renderer's default projection.
    const float eyeZ = static_cast<float>(win.height * 0.5 / std::tan(30.0 * 3.14159265358979323846 / 180.0));
    const float eye[3] = {win.width / 2, win.height / 2, eyeZ};
    // At t = 1 the ray reaches the touched point on the z = 0 plane.
    const float dir[3] = {screen.x - eye[0], screen.y - eye[1], -eyeZ};
    // lx · column0 + ly · column1 − t · dir = eye − column3
    const float c0[3] = {m.at(0, 0), m.at(1, 0), m.at(2, 0)};
    const float c1[3] = {m.at(0, 1), m.at(1, 1), m.at(2, 1)};
    const float nd[3] = {-dir[0], -dir[1], -dir[2]};
    const float rhs[3] = {eye[0] - m.at(0, 3), eye[1] - m.at(1, 3), eye[2] - m.at(2, 3)};
    // Cramer's rule: replacing a column with rhs gives lx, then ly; t itself is not needed. A
    // determinant near zero would blow up the division.
    const float d = det3(c0, c1, nd);
    if (std::fabs(d) < 1e-4f) return node->convertToNodeSpace(screen);
    return {det3(rhs, c1, nd) / d, det3(c0, rhs, nd) / d};
}
}  // namespace book_space
