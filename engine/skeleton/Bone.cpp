#include "engine/skeleton/Bone.hpp"

#include <cmath>

#include "engine/skeleton/Skeleton.hpp"

namespace zv::skeleton {
namespace {

constexpr float kDegRad = float(M_PI) / 180.0f;
constexpr float kRadDeg = 180.0f / float(M_PI);

}  // namespace

void Bone::setToSetupPose() {
    x = m_data->x;
    y = m_data->y;
    rotation = m_data->rotation;
    scaleX = m_data->scaleX;
    scaleY = m_data->scaleY;
    shearX = m_data->shearX;
    shearY = m_data->shearY;
}

void Bone::updateWorldTransform(const Skeleton& skeleton) {
    const float rx = (rotation + shearX) * kDegRad;
    const float ry = (rotation + 90.0f + shearY) * kDegRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;

    // The parent of a root is the skeleton: its scale and position.
    float pa = skeleton.scaleX, pb = 0.0f, pc = 0.0f, pd = skeleton.scaleY;
    float px = skeleton.x, py = skeleton.y;
    if (m_parent) {
        pa = m_parent->m_a; pb = m_parent->m_b; pc = m_parent->m_c; pd = m_parent->m_d;
        px = m_parent->m_worldX; py = m_parent->m_worldY;
    }
    m_worldX = pa * x + pb * y + px;
    m_worldY = pc * x + pd * y + py;

    if (!m_parent || m_data->transformMode == TransformMode::Normal) {
        m_a = pa * la + pb * lc;
        m_b = pa * lb + pb * ld;
        m_c = pc * la + pd * lc;
        m_d = pc * lb + pd * ld;
        return;
    }

    // The other modes replace the parent's 2x2 part by the piece of it the bone inherits.
    const float sx = skeleton.scaleX, sy = skeleton.scaleY;
    switch (m_data->transformMode) {
    case TransformMode::OnlyTranslation:
        pa = sx; pb = 0.0f; pc = 0.0f; pd = sy;
        break;
    case TransformMode::NoRotationOrReflection: {
        // Keep the parents' scale magnitudes along the skeleton's axes, drop turn and mirror.
        const float scaleAlongX = std::sqrt(pa * pa + pc * pc);
        const float det = std::fabs(pa * pd - pb * pc);
        const float scaleAlongY = scaleAlongX > 1e-5f ? det / scaleAlongX : std::sqrt(pb * pb + pd * pd);
        pa = std::copysign(scaleAlongX, sx); pb = 0.0f; pc = 0.0f; pd = std::copysign(scaleAlongY, sy);
        break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // Unit axes along the parent's X axis; NoScale keeps a mirrored parent mirrored.
        const float angle = std::atan2(pc, pa);
        const float cs = std::cos(angle), sn = std::sin(angle);
        const bool mirrored = m_data->transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0.0f;
        pa = cs; pc = sn;
        pb = mirrored ? sn : -sn;
        pd = mirrored ? -cs : cs;
        break;
    }
    case TransformMode::Normal: break;
    }
    m_a = pa * la + pb * lc;
    m_b = pa * lb + pb * ld;
    m_c = pc * la + pd * lc;
    m_d = pc * lb + pd * ld;
}

float Bone::getWorldRotationX() const { return std::atan2(m_c, m_a) * kRadDeg; }
float Bone::getWorldScaleX() const { return std::sqrt(m_a * m_a + m_c * m_c); }
float Bone::getWorldScaleY() const { return std::sqrt(m_b * m_b + m_d * m_d); }

}  // namespace zv::skeleton
