#pragma once
// The celebration layer: the tool-complete sparkle and the phase-complete shower with their
// sounds. Scenes add one (z 100 in the activities) and ask for a burst when a step ends.
#include "engine/math/Vec2.hpp"
#include "engine/scene/Layer.hpp"

namespace zv { class Scene; }

class ParticleSetup : public zv::Layer {
public:
    static ParticleSetup* create();
    /// A scene holding only a new particle layer.
    static zv::Scene* createScene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "ParticleSetup"; }

    /// Plays one burst `delay` s from now: the phase shower (top centre, whatever `position`)
    /// or the tool sparkle at `position`. A request still pending is replaced, not doubled.
    void ResetParticle(bool phaseComplete, zv::Vec2 position, float delay);
    /// Plays the burst now (on the layer's scheduler, so not while the layer is paused).
    void ResetTimer();

private:
    bool m_phaseComplete = false;
    zv::Vec2 m_position;
};
