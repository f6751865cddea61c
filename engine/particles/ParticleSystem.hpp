#pragma once
// A node that emits, moves and draws particles as a particle file describes them.
#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/particles/ParticleConfig.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

class Texture;

/// A particle emitter. Starts active when created; updates every frame while it is in the
/// running scene (pausing the node pauses it); draws all its particles as one command, in
/// spawn order, under the node's transform. Randomness comes from the seeded Random.
class ParticleSystem : public Node {
public:
    /// A system from a particle file (found through FileUtils), placed at the file's source
    /// position. Null, with one log line, when the file is missing or not a property list.
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from settings already read; `texture` null = a soft dot. Retains the texture.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture = nullptr);

    [[nodiscard]] const char* typeName() const override { return "ParticleSystem"; }

    /// Ends emission; live particles run out.
    void stopSystem();
    /// Kills every particle and starts emitting again from time 0.
    void resetSystem();
    /// True while emitting.
    [[nodiscard]] bool isActive() const { return m_active; }
    /// Not active and no particle left (an endless system finishes only once stopped).
    [[nodiscard]] bool isFinished() const { return !m_active && m_particles.empty(); }
    [[nodiscard]] unsigned getParticleCount() const { return static_cast<unsigned>(m_particles.size()); }
    /// When on, a finished system removes itself (with cleanup) from its parent. Default off.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    /// Capacity: live particles at most; also sets the emission rate (capacity / life).
    /// Lowering it drops the oldest particles beyond the new capacity.
    void setTotalParticles(unsigned count);
    [[nodiscard]] unsigned getTotalParticles() const { return m_config.maxParticles; }
    /// Particles per second; set after setTotalParticles to override the derived rate.
    void setEmissionRate(float perSecond) { m_emissionRate = std::max(perSecond, 0.0f); }
    [[nodiscard]] float getEmissionRate() const { return m_emissionRate; }
    /// Seconds of emission, -1 = forever.
    void setDuration(float seconds) { m_config.duration = seconds == -1.0f ? -1.0f : std::max(seconds, 0.0f); }
    [[nodiscard]] float getDuration() const { return m_config.duration; }
    void setPositionType(ParticlePositionType type) { m_config.positionType = type; }
    [[nodiscard]] ParticlePositionType getPositionType() const { return m_config.positionType; }
    /// Premultiplied blend (the file's factors converted); see premultipliedBlend.
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }
    /// Retains; null = a soft dot.
    void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    /// The settings in force (what the file said, with later changes).
    [[nodiscard]] const ParticleConfig& getConfig() const { return m_config; }
    void setGravity(Vec2 gravity) { m_config.gravity = gravity; }
    void setSpeed(float speed) { m_config.speed = speed; }
    void setLife(float seconds);
    /// Spawn offset range around the emitter, points.
    void setPosVar(Vec2 variance) { m_config.sourcePositionVar = variance; }

    /// Emits, ages and moves the particles; called through scheduleUpdate while running.
    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;
    void onEnter() override;
    void onExit() override;

    /// One live particle, in node space relative to the emitter (exposed for tests and tools).
    struct Particle {
        Vec2 pos;          ///< Offset from the emitter at spawn time.
        Vec2 origin;       ///< Emitter reference at spawn (world or parent space, by position type).
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;  ///< Degrees, clockwise.
        float life = 0;
        Vec2 velocity;     ///< Gravity mode.
        float radialAccel = 0, tangentialAccel = 0;
        float theta = 0, omega = 0, radius = 0, deltaRadius = 0;  ///< Radius mode, radians.
    };
    [[nodiscard]] const std::vector<Particle>& particles() const { return m_particles; }

protected:
    explicit ParticleSystem(const ParticleConfig& config);
    ~ParticleSystem() override;

private:
    void spawn();
    void step(Particle& p, float dt) const;
    [[nodiscard]] Vec2 emitterReference() const;

    ParticleConfig m_config;
    Ref<Texture> m_texture;
    BlendFunc m_blend;
    std::vector<Particle> m_particles;
    float m_emissionRate = 0.0f;
    float m_emitCounter = 0.0f;
    float m_elapsed = 0.0f;
    bool m_active = true;
    bool m_autoRemove = false;
};

}  // namespace zv
