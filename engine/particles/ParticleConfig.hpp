#pragma once
// The settings of a particle system as a particle file describes them.
#include <optional>
#include <string>

#include "engine/math/Color.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/render/DrawCommand.hpp"

namespace zv {

class PropertyList;

enum class ParticleMode { Gravity, Radius };

/// Where live particles go when the emitter moves.
enum class ParticlePositionType {
    Free,      ///< They stay where they were emitted, in world space.
    Relative,  ///< They move with the emitter's parent.
    Grouped,   ///< They move with the emitter.
};

/// Every value of a particle file; units are design points, seconds and degrees (0 = +x, 90 = up).
/// Absent keys read 0 except where noted.
struct ParticleConfig {
    ParticleMode mode = ParticleMode::Gravity;
    unsigned maxParticles = 0;
    float duration = -1.0f;  ///< Seconds of emission; -1 = forever.
    float life = 0.0f, lifeVar = 0.0f;
    float angle = 0.0f, angleVar = 0.0f;
    Vec2 sourcePosition, sourcePositionVar;
    float startSize = 0.0f, startSizeVar = 0.0f;
    float endSize = 0.0f, endSizeVar = 0.0f;  ///< endSize -1 = same as the start.
    float startSpin = 0.0f, startSpinVar = 0.0f, endSpin = 0.0f, endSpinVar = 0.0f;
    Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
    // Gravity mode
    Vec2 gravity;
    float speed = 0.0f, speedVar = 0.0f;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    bool rotationIsDir = false;
    // Radius mode
    float startRadius = 0.0f, startRadiusVar = 0.0f;
    float endRadius = 0.0f, endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;
    /// The file's factors as written (straight alpha); absent = normal, or additive with
    /// blendAdditive = 1.
    BlendFunc fileBlend{kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    ParticlePositionType positionType = ParticlePositionType::Free;
    std::string textureFileName;
    std::string textureImageData;  ///< base64, possibly gzip'd, PNG or TIFF.

    /// Reads the keys of a particle file; unknown keys are ignored, odd values logged and replaced.
    [[nodiscard]] static ParticleConfig fromPropertyList(const PropertyList& plist, const std::string& nameForLog);
    /// Reads a particle file through FileUtils; nothing (logged) when missing or not a plist.
    [[nodiscard]] static std::optional<ParticleConfig> load(const std::string& plistFile);
};

/// The factors to use with premultiplied textures: SRC_ALPHA sources become ONE (the alpha is
/// already in the colour). Unknown factor numbers give the normal blend.
[[nodiscard]] BlendFunc premultipliedBlend(BlendFunc fileBlend);

}  // namespace zv
