#pragma once
// The game's iris transition: a mask with a round hole closes on the old scene and opens on the
// new one ("RoundFadeMask.png", scale 17 → 1 in d/2, swap, 1 → 17 in d/2).
#include "engine/transitions/TransitionScene.hpp"

class TransitionRoundFade : public zv::TransitionScene {
public:
    /// A round fade of `duration` seconds to `scene`; null when the scene is null.
    static TransitionRoundFade* create(float duration, zv::Scene* scene);
    void onEnter() override;
    [[nodiscard]] const char* transitionName() const override { return "roundfade"; }
    [[nodiscard]] const char* typeName() const override { return "TransitionRoundFade"; }

private:
    TransitionRoundFade() = default;
};
