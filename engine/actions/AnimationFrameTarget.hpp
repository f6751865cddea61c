#pragma once
// What a node offers to be driven by Animate.
namespace zv {

class RefCounted;

/// A node that shows one frame of an animation at a time (a sprite showing sprite frames).
class AnimationFrameTarget {
public:
    virtual ~AnimationFrameTarget() = default;
    /// Shows `frame` (the frame type is the implementer's: a texture, a sprite frame, ...).
    virtual void setAnimationFrame(RefCounted* frame) = 0;
    /// The frame shown now, for restoring it after the animation; null when unknown.
    [[nodiscard]] virtual RefCounted* getAnimationFrame() const { return nullptr; }
};

}  // namespace zv
