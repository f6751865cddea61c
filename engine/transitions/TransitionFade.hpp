#pragma once
// Fade through a colour (black by default) from the outgoing to the incoming scene.
#include "engine/transitions/TransitionScene.hpp"

namespace zv {

class ColorCover;

/// Over the first half of the duration a cover fades in over the outgoing scene until it is
/// fully covered; at the half the incoming scene replaces the outgoing one under the cover,
/// which then fades out over the second half; at the end the incoming scene takes over.
class TransitionFade : public TransitionScene {
public:
    /// A new autoreleased fade of `duration` seconds to `inScene` (see TransitionScene).
    static TransitionFade* create(float duration, Scene* inScene, Color3B color = Color3B::black());
    [[nodiscard]] const char* typeName() const override { return "TransitionFade"; }
    [[nodiscard]] const char* transitionName() const override { return "fade"; }
    /// The cover (borrowed; a child of the transition).
    [[nodiscard]] ColorCover* getCover() const { return m_cover; }

    void onEnter() override;

protected:
    TransitionFade() = default;

private:
    ColorCover* m_cover = nullptr;  // owned as a child
};

}  // namespace zv
