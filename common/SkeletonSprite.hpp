#pragma once
// A sprite that follows a bone of a skeleton node: each frame it takes the bone's world
// position (plus an offset) and its rotation, in the skeleton node's space (its parent space).
#include <string>
#include <vector>

#include "engine/math/Rect.hpp"
#include "engine/render/Sprite.hpp"

namespace zv {
class SkeletonAnimation;
namespace skeleton { class Bone; }
}  // namespace zv

class SkeletonSprite : public zv::Sprite {
public:
    /// The picture on the skeleton, added to it as a child (z 0); null when it cannot be loaded.
    static SkeletonSprite* create(const std::string& file, zv::SkeletonAnimation* skeleton);
    /// The same on the region `rect` (texels, origin top-left) of the picture.
    static SkeletonSprite* create(const std::string& file, const zv::Rect& rect, zv::SkeletonAnimation* skeleton);
    /// A plain empty sprite following nothing.
    static SkeletonSprite* create();
    ~SkeletonSprite() override;

    void update(float dt) override;
    virtual bool initWithFile(const std::string& file, zv::SkeletonAnimation* skeleton);
    virtual bool initWithFile(const std::string& file, const zv::Rect& rect, zv::SkeletonAnimation* skeleton);
    [[nodiscard]] const char* typeName() const override { return "SkeletonSprite"; }

    /// Follows the named bone (nothing happens each frame when the skeleton has no such bone).
    void AttachBone(const std::string& boneName);
    void AttachBone(const std::string& boneName, float offsetX, float offsetY);
    void AttachBone(const std::string& boneName, float offsetX, float offsetY, float offsetScaleX,
                    float offsetScaleY, float offsetRotation);

    void SetTrack(int track) { m_track = track; }
    [[nodiscard]] int GetTrack() const { return m_track; }
    [[nodiscard]] zv::SkeletonAnimation* getSkeletonNode() const { return m_skeleton; }
    [[nodiscard]] zv::skeleton::Bone* GetBone() const { return m_bone; }
    void SetOffsetPosition(float x, float y) { m_offsetX = x; m_offsetY = y; }
    void SetOffsetRotation(float degrees) { m_offsetRotation = degrees; }
    void SetOffsetScaleX(float scale) { m_offsetScaleX = scale; }
    void SetOffsetScaleY(float scale) { m_offsetScaleY = scale; }
    [[nodiscard]] float GetOffsetX() const { return m_offsetX; }
    [[nodiscard]] float GetOffsetY() const { return m_offsetY; }
    [[nodiscard]] float GetOffsetRotation() const { return m_offsetRotation; }
    [[nodiscard]] float GetOffsetScaleX() const { return m_offsetScaleX; }
    [[nodiscard]] float GetOffsetScaleY() const { return m_offsetScaleY; }
    /// The follow switches (default on). Scaling is stored for the caller, not applied.
    void CanUpdateScaling(bool on) { m_updateScaling = on; }
    void CanUpdateRotation(bool on) { m_updateRotation = on; }
    void CanUpdatePosition(bool on) { m_updatePosition = on; }
    [[nodiscard]] bool GetAttachedScaling() const { return m_updateScaling; }
    [[nodiscard]] bool GetAttachedRotation() const { return m_updateRotation; }
    [[nodiscard]] bool GetAttachedPosition() const { return m_updatePosition; }
    /// Stored for the caller, not applied.
    void SetForcedVisibility(bool on) { m_forcedVisibility = on; }
    [[nodiscard]] bool GetForcedVisibility() const { return m_forcedVisibility; }
    /// Adds an animation name to the stored exclusion list.
    void ExcludedAnimationInList(const std::string& name) { m_excludedAnimations.push_back(name); }
    [[nodiscard]] const std::vector<std::string>& excludedAnimations() const { return m_excludedAnimations; }
    [[nodiscard]] const std::string& boneName() const { return m_boneName; }

protected:
    SkeletonSprite() = default;

private:
    int m_track = 0;
    zv::SkeletonAnimation* m_skeleton = nullptr;  // borrowed: our parent
    std::string m_boneName;
    float m_offsetX = 0.0f, m_offsetY = 0.0f;
    float m_offsetScaleX = 0.0f, m_offsetScaleY = 0.0f;
    float m_offsetRotation = 0.0f;
    bool m_updateScaling = true, m_updateRotation = true, m_updatePosition = true;
    bool m_forcedVisibility = false;
    std::vector<std::string> m_excludedAnimations;
    zv::skeleton::Bone* m_bone = nullptr;  // borrowed from the skeleton
};
