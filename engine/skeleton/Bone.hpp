#pragma once
// A bone of a skeleton instance: its local pose and the world transform computed from it.
#include "engine/math/Vec2.hpp"
#include "engine/skeleton/BoneData.hpp"

namespace zv::skeleton {

class Skeleton;

/// World transform: columns (a, c) and (b, d) are the bone's X and Y axes in skeleton space
/// (scale included), (worldX, worldY) its origin. Skeleton space is y up, angles counter-clockwise.
class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : m_data(&data), m_parent(parent) { setToSetupPose(); }

    [[nodiscard]] const BoneData& data() const { return *m_data; }
    [[nodiscard]] const std::string& name() const { return m_data->name; }
    [[nodiscard]] Bone* parent() const { return m_parent; }

    void setToSetupPose();
    /// Recomputes the world transform from the local pose and the parent's world transform
    /// (or the skeleton's position and scale for a root).
    void updateWorldTransform(const Skeleton& skeleton);

    // Local pose, relative to the parent; degrees counter-clockwise.
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;

    [[nodiscard]] float getX() const { return x; }
    [[nodiscard]] float getY() const { return y; }
    [[nodiscard]] float getRotation() const { return rotation; }  ///< Local, counter-clockwise.
    [[nodiscard]] float getWorldX() const { return m_worldX; }
    [[nodiscard]] float getWorldY() const { return m_worldY; }
    [[nodiscard]] Vec2 getWorldPosition() const { return {m_worldX, m_worldY}; }
    [[nodiscard]] float a() const { return m_a; }
    [[nodiscard]] float b() const { return m_b; }
    [[nodiscard]] float c() const { return m_c; }
    [[nodiscard]] float d() const { return m_d; }
    /// World angle of the bone's X axis, degrees counter-clockwise.
    [[nodiscard]] float getWorldRotationX() const;
    [[nodiscard]] float getWorldScaleX() const;
    [[nodiscard]] float getWorldScaleY() const;
    /// A point of this bone's space in skeleton space.
    [[nodiscard]] Vec2 localToWorld(Vec2 local) const {
        return {m_a * local.x + m_b * local.y + m_worldX, m_c * local.x + m_d * local.y + m_worldY};
    }

private:
    const BoneData* m_data;
    Bone* m_parent;
    float m_a = 1.0f, m_b = 0.0f, m_c = 0.0f, m_d = 1.0f, m_worldX = 0.0f, m_worldY = 0.0f;
};

}  // namespace zv::skeleton
