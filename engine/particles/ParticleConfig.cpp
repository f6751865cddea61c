/*
 * Turns the key-value pairs of a particle file into a ParticleConfig. load fetches the text,
 * parses it and hands the result to fromPropertyList, which converts the keys and replaces values
 * the emitter could not work with. The blend factors stay as the file gives them, for straight
 * alpha, until premultipliedBlend adapts them to premultiplied textures.
 */
#include "engine/particles/ParticleConfig.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/particles/PropertyList.hpp"

namespace zv {
namespace {

bool isKnownFactor(uint32_t f) { return f == kBlendZero || f == kBlendOne || (f >= 0x0300 && f <= 0x0307); }

// A blend factor as the file writes it; a number no factor could be reads as an unknown one.
uint32_t blendFactor(double value) {
    // NaN fails both comparisons and so counts as unknown too. The upper bound keeps the cast
    // within what uint32_t can hold.
    return value >= 0.0 && value <= 65535.0 ? static_cast<uint32_t>(value) : 0xFFFFFFFFu;
}

// The largest particle count one draw command can index with 16-bit indices.
constexpr unsigned kMaxParticles = 65536 / 4 - 1;

}  // namespace

// Always yields a complete config: a bad value is replaced, not treated as a failure. The name is
// used for log lines only.
ParticleConfig ParticleConfig::fromPropertyList(const PropertyList& p, const std::string& name) {
    auto f = [&](const std::string& key) { return static_cast<float>(p.number(key)); };
    // The file spells a colour as four keys, <prefix>Red, Green, Blue and Alpha, a point as two, <prefix>x and y.
    auto color = [&](const std::string& prefix) {
        return Color4F{f(prefix + "Red"), f(prefix + "Green"), f(prefix + "Blue"), f(prefix + "Alpha")};
    };
    auto point = [&](const std::string& prefix) { return Vec2{f(prefix + "x"), f(prefix + "y")}; };
    ParticleConfig c;
    // Only an exact 1 selects Radius; an absent key reads 0 and means Gravity.
    c.mode = p.number("emitterType") == 1.0 ? ParticleMode::Radius : ParticleMode::Gravity;
    const double max = p.number("maxParticles");
    // NaN needs its own test because it compares false with both limits.
    if (max < 0 || max > kMaxParticles || std::isnan(max)) {
        log("PARTICLE: %s: maxParticles %g out of range; clamped", name.c_str(), max);
    }
    // NaN is swapped for 0 before the clamp, which would let it through to a cast with no defined
    // result. A count of 20000 becomes 16383, and 10.5 becomes 10.
    c.maxParticles = static_cast<unsigned>(std::clamp(std::isnan(max) ? 0.0 : max, 0.0, double(kMaxParticles)));
    // Only -1 means "forever", as the editors treat it; any other negative duration ends the
    // emission after the first frame, like 0.
    c.duration = p.has("duration") ? f("duration") : -1.0f;
    // NaN is read as "forever", the same as an absent key.
    if (std::isnan(c.duration)) c.duration = -1.0f;
    else if (c.duration < 0.0f && c.duration != -1.0f) c.duration = 0.0f;
    c.life = f("particleLifespan");
    c.lifeVar = f("particleLifespanVariance");
    c.angle = f("angle");
    c.angleVar = f("angleVariance");
    c.sourcePosition = point("sourcePosition");
    c.sourcePositionVar = point("sourcePositionVariance");
    c.startSize = f("startParticleSize");
    c.startSizeVar = f("startParticleSizeVariance");
    c.endSize = f("finishParticleSize");
    c.endSizeVar = f("finishParticleSizeVariance");
    c.startSpin = f("rotationStart");
    c.startSpinVar = f("rotationStartVariance");
    c.endSpin = f("rotationEnd");
    c.endSpinVar = f("rotationEndVariance");
    c.startColor = color("startColor");
    c.startColorVar = color("startColorVariance");
    c.endColor = color("finishColor");
    c.endColorVar = color("finishColorVariance");
    c.gravity = point("gravity");
    c.speed = f("speed");
    c.speedVar = f("speedVariance");
    c.radialAccel = f("radialAcceleration");
    // The variance key shortens "Acceleration" to "Accel" while the value key spells it out, and
    // the tangential pair does the same. The strings must match the file's spelling.
    c.radialAccelVar = f("radialAccelVariance");
    c.tangentialAccel = f("tangentialAcceleration");
    c.tangentialAccelVar = f("tangentialAccelVariance");
    c.rotationIsDir = p.number("rotationIsDir") != 0.0;
    // The file names radii by size, the config by time: a particle starts at maxRadius and moves
    // to minRadius.
    c.startRadius = f("maxRadius");
    c.startRadiusVar = f("maxRadiusVariance");
    c.endRadius = f("minRadius");
    c.endRadiusVar = f("minRadiusVariance");
    c.rotatePerSecond = f("rotatePerSecond");
    c.rotatePerSecondVar = f("rotatePerSecondVariance");
    // One factor key is enough to take this branch, and the missing one gets its normal-blend
    // default. blendAdditive counts only when both keys are absent.
    if (p.has("blendFuncSource") || p.has("blendFuncDestination")) {
        c.fileBlend = {blendFactor(p.number("blendFuncSource", kBlendSrcAlpha)),
                       blendFactor(p.number("blendFuncDestination", kBlendOneMinusSrcAlpha))};
    } else if (p.number("blendAdditive") == 1.0) {
        c.fileBlend = {kBlendSrcAlpha, kBlendOne};
    }
    // Runs after all the branches above, so it covers whichever pair was chosen. One unknown
    // factor replaces both, since half of a pair would give a blend nobody asked for.
    if (!isKnownFactor(c.fileBlend.src) || !isKnownFactor(c.fileBlend.dst)) {
        log("PARTICLE: %s: blend factors %u/%u unknown; normal blend used", name.c_str(), c.fileBlend.src,
            c.fileBlend.dst);
        c.fileBlend = {kBlendSrcAlpha, kBlendOneMinusSrcAlpha};
    }
    // Truncating first lets 1.9 count as 1. Whatever is then neither 1 nor 2, NaN included, falls
    // back to Free.
    const double position = std::trunc(p.number("positionType"));
    c.positionType = position == 1.0 ? ParticlePositionType::Relative
                     : position == 2.0 ? ParticlePositionType::Grouped
                                       : ParticlePositionType::Free;
    c.textureFileName = p.string("textureFileName");
    c.textureImageData = p.string("textureImageData");
    return c;
}

// A missing file and a failed parse both end in nullopt; odd values inside a readable file do not.
std::optional<ParticleConfig> ParticleConfig::load(const std::string& plistFile) {
    const std::optional<std::string> text = FileUtils::instance().getString(plistFile);
    if (!text) {
        log("PARTICLE: %s: file not found", plistFile.c_str());
        return std::nullopt;
    }
    const std::optional<PropertyList> plist = PropertyList::parse(*text, plistFile);
    if (!plist) return std::nullopt;
    return fromPropertyList(*plist, plistFile);
}

// Only the source factor changes, so the additive pair SRC_ALPHA, ONE becomes ONE, ONE. The
// factors are checked again here because a caller may pass a pair that did not come from
// fromPropertyList.
BlendFunc premultipliedBlend(BlendFunc fileBlend) {
    if (!isKnownFactor(fileBlend.src) || !isKnownFactor(fileBlend.dst)) return BlendFunc::normal();
    BlendFunc out = fileBlend;
    if (out.src == kBlendSrcAlpha) out.src = kBlendOne;
    return out;
}

}  // namespace zv
