/*
 * Emits, moves and draws the particles of one emitter node. update spawns what the emission rate
 * allows, ages and steps the pool, then drops the dead; draw turns the survivors into one command
 * of textured quads. A particle keeps its offset from the emitter in pos and the emitter's place
 * at birth in origin, and draw joins the two according to the position type. Pool size, lifespan
 * and emission rate depend on one another, so the setters recompute the rate.
 */
#include "engine/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/particles/ParticleTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

namespace zv {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr unsigned kMaxDrawableParticles = 65536 / 4 - 1;  // 16-bit indices

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float rnd() { return Random::nextMinus1To1(); }

// The rate at which a pool fills just as its first particles die: 100 particles living 2 seconds
// give 50 per second.
float rateFor(unsigned total, float life) {
    // A zero lifespan fills the whole pool at once (editors show a burst); such particles live
    // only through their variance.
    return life > 0.0f ? float(total) / life : std::numeric_limits<float>::infinity();
}

// Clamps first because channels can drift past 0 or 1 while a particle is stepped. 0.5 gives
// 127.5, which rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

// Returns null when the file cannot be loaded. The file's source position becomes the node's
// position, and spawn uses only its variance, so it is not counted twice.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::optional<ParticleConfig> config = ParticleConfig::load(plistFile);
    if (!config) return nullptr;
    const std::string fullPath = FileUtils::instance().fullPathForFilename(plistFile);
    // The resolved path is preferred; the name as given serves when nothing was resolved.
    Texture* texture = loadParticleTexture(*config, fullPath.empty() ? plistFile : fullPath);
    ParticleSystem* system = createWithConfig(*config, texture);
    system->setPosition(config->sourcePosition);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    auto* system = new ParticleSystem(config);
    system->autorelease();
    system->setTexture(texture);
    return system;
}

// Applies the particle limit itself, since a config may be built by hand and not come from a file.
// The blend is converted here once, and the reserve keeps the pool from reallocating while it
// fills.
ParticleSystem::ParticleSystem(const ParticleConfig& config)
    : m_config(config), m_blend(premultipliedBlend(config.fileBlend)) {
    m_config.maxParticles = std::min(m_config.maxParticles, kMaxDrawableParticles);
    m_emissionRate = rateFor(m_config.maxParticles, m_config.life);
    m_particles.reserve(m_config.maxParticles);
}

ParticleSystem::~ParticleSystem() = default;

// Updates are scheduled only between onEnter and onExit, and onExit undoes the two steps in
// reverse order.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// A null texture selects the default one.
void ParticleSystem::setTexture(Texture* texture) { m_texture = texture ? texture : defaultParticleTexture(); }

void ParticleSystem::setTotalParticles(unsigned count) {
    if (count > kMaxDrawableParticles) {
        log("PARTICLE: %u particles asked for; %u is the most one system draws", count, kMaxDrawableParticles);
        count = kMaxDrawableParticles;
    }
    m_config.maxParticles = count;
    m_emissionRate = rateFor(count, m_config.life);
    // New particles are appended, so the front holds the oldest. With 10 alive and a count of 4,
    // the first 6 go.
    if (m_particles.size() > count) m_particles.erase(m_particles.begin(), m_particles.end() - count);
}

// Changes the emission rate and the particles still to be born; those already alive keep the life
// they drew.
void ParticleSystem::setLife(float seconds) {
    m_config.life = std::max(seconds, 0.0f);
    m_emissionRate = rateFor(m_config.maxParticles, m_config.life);
}

// Ends emission only. Live particles stay in the pool and run out their lives in later updates.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0.0f;
}

// Starts the emission over and, unlike stopSystem, discards the live particles at once.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_particles.clear();
}

// The emitter's place in world space for Free and in the parent's space for Relative. Grouped
// needs none, as its particles follow the node. draw has to undo exactly the transform chosen
// here, so the two must change together.
Vec2 ParticleSystem::emitterReference() const {
    switch (m_config.positionType) {
        case ParticlePositionType::Free: return convertToWorldSpace({0.0f, 0.0f});
        case ParticlePositionType::Relative: return getPosition();
        case ParticlePositionType::Grouped: break;
    }
    return {};
}

// Appends one particle without checking for room; update tests the pool size before each call.
void ParticleSystem::spawn() {
    const ParticleConfig& c = m_config;
    Particle p;
    // Each variance draws its own number, always in this order, so a seed replays exactly.
    p.life = std::max(0.0f, c.life + c.lifeVar * rnd());
    // Relative to the emitter, whose own place goes into origin. That keeps the radial pull in
    // step centred on the emitter.
    p.pos = {c.sourcePositionVar.x * rnd(), c.sourcePositionVar.y * rnd()};
    p.origin = emitterReference();
    // Keeps the per-second rates below finite for a life of 0. Such a particle is removed later in
    // the same update.
    const float safeLife = std::max(p.life, 1e-6f);
    // Draws the start value, then the end value, and stores the change per second between them:
    // from 1 to 0 over 2 seconds gives -0.5.
    auto channel = [&](float start, float startVar, float end, float endVar, float& value, float& delta) {
        value = clamp01(start + startVar * rnd());
        const float to = clamp01(end + endVar * rnd());
        delta = (to - value) / safeLife;
    };
    channel(c.startColor.r, c.startColorVar.r, c.endColor.r, c.endColorVar.r, p.color.r, p.deltaColor.r);
    channel(c.startColor.g, c.startColorVar.g, c.endColor.g, c.endColorVar.g, p.color.g, p.deltaColor.g);
    channel(c.startColor.b, c.startColorVar.b, c.endColor.b, c.endColorVar.b, p.color.b, p.deltaColor.b);
    channel(c.startColor.a, c.startColorVar.a, c.endColor.a, c.endColorVar.a, p.color.a, p.deltaColor.a);
    p.size = std::max(0.0f, c.startSize + c.startSizeVar * rnd());
    // With endSize -1 no random number is drawn, so the rest of the sequence moves up by one.
    const float endSize = c.endSize == -1.0f ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * rnd());
    p.deltaSize = (endSize - p.size) / safeLife;
    p.spin = c.startSpin + c.startSpinVar * rnd();
    const float endSpin = c.endSpin + c.endSpinVar * rnd();
    p.deltaSpin = (endSpin - p.spin) / safeLife;
    if (c.mode == ParticleMode::Gravity) {
        const float dir = (c.angle + c.angleVar * rnd()) * kDegToRad;
        const float speed = c.speed + c.speedVar * rnd();
        p.velocity = Vec2{std::cos(dir), std::sin(dir)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
        // Negated because spin runs clockwise: a velocity straight up, at 90 degrees, gives a spin
        // of -90.
        if (c.rotationIsDir) p.spin = -std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
    } else {
        p.radius = c.startRadius + c.startRadiusVar * rnd();
        const float endRadius = c.endRadius + c.endRadiusVar * rnd();
        p.deltaRadius = (endRadius - p.radius) / safeLife;
        p.theta = (c.angle + c.angleVar * rnd()) * kDegToRad;
        p.omega = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;
        p.pos = p.pos + p.radius * Vec2{std::cos(p.theta), std::sin(p.theta)};
    }
    m_particles.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
    const ParticleConfig& c = m_config;
    if (c.mode == ParticleMode::Gravity) {
        const float len = p.pos.length();
        // Almost on the emitter there is no usable outward direction, so both accelerations drop
        // out and gravity alone acts.
        const Vec2 n = len > 1e-4f ? p.pos / len : Vec2{};
        // The outward direction turned a quarter counter-clockwise, so positive tangential
        // acceleration drives particles that way round.
        const Vec2 t{-n.y, n.x};
        const Vec2 accel = c.gravity + n * p.radialAccel + t * p.tangentialAccel;
        // The velocity is updated first and the position then uses the new value; swapping the two
        // lines would change every path.
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
        // A particle at rest has no heading and keeps its last spin instead of snapping to 0.
        if (c.rotationIsDir && (p.velocity.x != 0.0f || p.velocity.y != 0.0f)) {
            p.spin = -std::atan2(p.velocity.y, p.velocity.x) / kDegToRad;
        }
    } else {
        // Both are in radians, converted from the file's degrees in spawn.
        p.theta += p.omega * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.radius * Vec2{std::cos(p.theta), std::sin(p.theta)};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    // Where the heading sets the spin, the per-second change must not be added on top.
    if (!(c.mode == ParticleMode::Gravity && c.rotationIsDir)) p.spin += p.deltaSpin * dt;
}

// The order matters: emission comes before ageing, so a new particle is already stepped by dt in
// this call, and removal comes last, so draw sees only live ones.
void ParticleSystem::update(float dt) {
    if (dt < 0.0f) return;
    if (m_active && m_emissionRate > 0.0f) {
        // An infinite rate gives an interval of 0, and the loop below then ends only when the pool
        // is full.
        const float interval = 1.0f / m_emissionRate;
        // The counter does not grow while the pool is full, so a freed pool gets no burst.
        if (m_particles.size() < m_config.maxParticles) m_emitCounter += dt;
        while (m_particles.size() < m_config.maxParticles && m_emitCounter >= interval) {
            spawn();
            // Subtracting instead of zeroing carries the remainder over. At 50 per second the
            // interval is 0.02, so a frame of 0.05 spawns two and keeps about 0.01.
            m_emitCounter -= interval;
        }
    }
    if (m_active) {
        // Counted after the emission above, so a system with duration 0 still emits in its first
        // frame.
        m_elapsed += dt;
        if (m_config.duration != -1.0f && m_elapsed > m_config.duration) stopSystem();
    }
    for (Particle& p : m_particles) {
        p.life -= dt;
        if (p.life > 0.0f) step(p, dt);
    }
    // Stable compaction keeps the spawn order, which is the drawing order.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.life <= 0.0f; }),
                      m_particles.end());

    if (m_autoRemove && isFinished() && getParent()) {
        // The parent may hold the last reference; keep this object alive until the frame ends.
        retain();
        // Hands back the extra reference later, so the count balances without the object being
        // freed inside its own update.
        autorelease();
        removeFromParent(true);
    }
}

// Vertices are written in the node's own space, and nodeToWorld travels with the command to place
// them.
void ParticleSystem::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    if (m_particles.empty()) return;
    DrawCommand cmd;
    cmd.texture = m_texture.get();
    cmd.transform = nodeToWorld;
    cmd.blend = m_blend;
    cmd.globalZ = getGlobalZOrder();
    cmd.vertices.reserve(m_particles.size() * 4);
    cmd.indices.reserve(m_particles.size() * 6);

    // Free and relative particles stay where their emitter was when they were born.
    const ParticlePositionType type = m_config.positionType;
    // Stays the identity for Grouped. For the other types it takes the stored origin from world or
    // parent space back into the node's space.
    AffineTransform toNode;
    if (type == ParticlePositionType::Free) toNode = getNodeToWorldAffine().inverted();
    else if (type == ParticlePositionType::Relative) toNode = getNodeToParentTransform().inverted();

    const uint8_t opacity = getDisplayedOpacity();
    const Color3B tint = getDisplayedColor();
    for (const Particle& p : m_particles) {
        Vec2 centre = p.pos;
        // Cancels the emitter's movement since birth. Without rotation or scale, an emitter that
        // went from x = 100 to 130 gives -30 here, which the node's transform adds back.
        if (type != ParticlePositionType::Grouped) centre += toNode.apply(p.origin);
        const float half = p.size * 0.5f;
        // Clockwise spin in a y-up space.
        const float r = p.spin * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        // Turns a corner clockwise about the centre: at 90 degrees cs is 0 and sn is 1, so the
        // offset (0, 1) becomes (1, 0).
        auto corner = [&](float x, float y) { return Vec2{centre.x + x * cs + y * sn, centre.y - x * sn + y * cs}; };
        // The tint scales the colour channels and the node's opacity scales alpha alone.
        const Color4B colour{toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                             toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity / 255.0f)};
        const Vec2 bl = corner(-half, -half), br = corner(half, -half), tl = corner(-half, half), tr = corner(half, half);
        // Fits in 16 bits because of the particle limit: 16383 quads use 65532 vertices, so the
        // highest index is 65531.
        const auto base = static_cast<uint16_t>(cmd.vertices.size());
        // Texture v runs downwards while y runs up, so the bottom corners take v = 1.
        cmd.vertices.push_back({bl.x, bl.y, 0.0f, 1.0f, colour});
        cmd.vertices.push_back({br.x, br.y, 1.0f, 1.0f, colour});
        cmd.vertices.push_back({tl.x, tl.y, 0.0f, 0.0f, colour});
        cmd.vertices.push_back({tr.x, tr.y, 1.0f, 0.0f, colour});
        // Two triangles, bottom-left, bottom-right, top-left and top-left, bottom-right,
        // top-right, wound the same way and sharing the diagonal.
        for (uint16_t i : {0, 1, 2, 2, 1, 3}) cmd.indices.push_back(static_cast<uint16_t>(base + i));
    }
    renderer.submit(std::move(cmd));
}

}  // namespace zv
