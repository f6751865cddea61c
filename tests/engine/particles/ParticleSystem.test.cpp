/*
 * Runs particle systems frame by frame at a fixed 1/60 s step and checks emission, motion,
 * lifetime and drawing. Systems come either from fixture files or from a ParticleConfig filled in
 * by the test, and advance() moves them through time. The random generator is seeded before each
 * test, so particles with variances repeat from run to run. Drawing is checked through the
 * commands a Renderer collects, with no need for a screen.
 */
#include "engine/particles/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/Renderer.hpp"

namespace zv {
namespace {

const std::string kFixtures = ZV_SOURCE_DIR "/tests/engine/particles/fixtures/";
constexpr float kFrame = 1.0f / 60.0f;

void advance(ParticleSystem* system, float seconds) {
    // Rounding matters because seconds / kFrame is rarely whole in floating point: 1.1 s has to
    // give 66 steps, and cutting off the fraction could give 65.
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) system->update(kFrame);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::seed(1234);
        setLogToStderr(false);
    }
    void TearDown() override {
        setLogToStderr(true);
        AutoreleasePool::current().drain();
    }
};

TEST_F(ParticleSystemTest, LoadsTheFileAndEmitsAtCapacityOverLife) {
    ParticleSystem* system = ParticleSystem::create(kFixtures + "fountain.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system->typeName(), "ParticleSystem");
    EXPECT_EQ(system->getPosition(), (Vec2{512, 100}));
    EXPECT_EQ(system->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.0f);  // 50 particles / 5 s
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::additive()) << "770/1 on premultiplied texels";
    EXPECT_NE(system->getTexture(), nullptr) << "missing picture falls back to a dot";
    EXPECT_TRUE(system->isActive());

    advance(system, 1.0f);
    // Ten per second for one second; the margin of one allows for a birth falling just before or
    // after the last frame.
    EXPECT_NEAR(system->getParticleCount(), 10.0, 1.0);
    advance(system, 2.0f);
    EXPECT_NEAR(system->getParticleCount(), 30.0, 1.0);
    // Ten more seconds go well past the 5 s life, so births and deaths are both under way. The cap
    // is checked each frame, since a brief overshoot would not show at the end.
    for (int i = 0; i < 10 * 60; ++i) {
        system->update(kFrame);
        ASSERT_LE(system->getParticleCount(), 50u);
    }
    EXPECT_GE(system->getParticleCount(), 48u) << "a steady system holds about its capacity";
    EXPECT_TRUE(system->isActive()) << "duration -1 never stops";

    system->setTotalParticles(5);
    // Lowering the capacity drops the surplus at once, without waiting for an update.
    EXPECT_EQ(system->getParticleCount(), 5u);
    advance(system, 1.0f);
    EXPECT_LE(system->getParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    // The lambda returns the particle list by value, so the first run's result stays intact while
    // the second system is created and advanced.
    auto run = [] {
        Random::seed(77);
        ParticleSystem* s = ParticleSystem::create(kFixtures + "fountain.plist");
        advance(s, 2.0f);
        return s->particles();
    };
    const auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact equality is meant: the same seed and the same steps must repeat the same
        // arithmetic.
        EXPECT_EQ(a[i].pos, b[i].pos);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].color, b[i].color);
    }
    // Variances do vary.
    EXPECT_NE(a[0].pos, a[1].pos);
}

TEST_F(ParticleSystemTest, StopHaltsEmissionAndResetStartsAgain) {
    ParticleSystem* system = ParticleSystem::create(kFixtures + "fountain.plist");
    advance(system, 1.0f);
    const unsigned live = system->getParticleCount();
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    advance(system, 1.0f);
    // No particle is older than 2 s here, well short of the 5 s life, so the count must not drop.
    // The 5 s that follow outlast them all.
    EXPECT_EQ(system->getParticleCount(), live) << "no new ones, the old ones still live";
    advance(system, 5.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isFinished());

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    advance(system, 0.5f);
    EXPECT_NEAR(system->getParticleCount(), 5.0, 1.0);
}

TEST_F(ParticleSystemTest, FiniteSystemRemovesItselfOnceItsParticlesAreGone) {
    Node* parent = Node::create();
    parent->retain();
    ParticleSystem* system = ParticleSystem::create(kFixtures + "swirl.plist");
    ASSERT_NE(system, nullptr);
    // Keeps the system alive once its parent lets go of it, because getParent() is still called on
    // it after the removal.
    Ref<ParticleSystem> keep(system);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);

    advance(system, 1.1f);
    EXPECT_FALSE(system->isActive()) << "duration 1 s";
    EXPECT_EQ(system->getParent(), parent);
    // This brings the time to 2.6 s: emission ended at 1 s, but particles born late are still
    // alive, so the node has to stay. The next half second reaches 3.1 s, past the last death at 3
    // s.
    advance(system, 1.5f);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), parent) << "particles still alive";
    advance(system, 0.5f);  // duration + life = 3 s
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
    parent->release();
}

TEST_F(ParticleSystemTest, ZeroLifespanFillsThePoolAtOnce) {
    // Editors show a burst for a zero lifespan: the whole pool in the first frame, each particle
    // living only through the variance.
    ParticleConfig c;
    c.maxParticles = 120;
    c.life = 0.0f;
    c.lifeVar = 1.0f;
    c.duration = 0.1f;
    ParticleSystem* system = ParticleSystem::createWithConfig(c, nullptr);
    system->update(kFrame);
    // Lifespans are drawn around zero, so some particles may have no life to live; the test asks
    // for a clear burst rather than all 120.
    EXPECT_GT(system->getParticleCount(), 40u) << "a burst, not one frame's share of a per-second rate";
    EXPECT_LE(system->getParticleCount(), 120u);
    // Longer than both the 0.1 s duration and the longest life of 1 s, so nothing can be left.
    advance(system, 1.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isFinished());
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleConfig c;
    // A pool of one makes index 0 the same particle in both readings.
    c.maxParticles = 1;
    c.life = 10.0f;
    c.startSize = 4.0f;
    c.endSize = -1.0f;
    c.gravity = {0.0f, -100.0f};
    ParticleSystem* system = ParticleSystem::createWithConfig(c);
    // One particle over a 10 s life would mean a rate of 0.1 per second and a long wait; at 10 per
    // second the first appears after about 0.1 s.
    system->setEmissionRate(10.0f);
    advance(system, 0.25f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    const float y0 = system->particles()[0].pos.y;
    const float v0 = system->particles()[0].velocity.y;
    EXPECT_LT(v0, 0.0f);
    advance(system, 1.0f);
    const float y1 = system->particles()[0].pos.y;
    // The tolerance covers stepwise integration: at 60 steps per second the sum can differ from
    // the exact -50 by about 100 / 60 / 2 = 0.83.
    EXPECT_NEAR(y1 - y0, v0 * 1.0f - 50.0f, 1.5f);  // v0 t - g t^2 / 2
    EXPECT_FLOAT_EQ(system->particles()[0].size, 4.0f) << "finish size -1 keeps the start size";
}

TEST_F(ParticleSystemTest, RadiusModeCirclesInwards) {
    ParticleSystem* system = ParticleSystem::create(kFixtures + "swirl.plist");
    advance(system, 0.25f);  // first spawn at 0.2 s (rate 5/s)
    ASSERT_EQ(system->getParticleCount(), 1u);
    // A copy, because the next advance() changes the particle in place; the later reading can be a
    // reference.
    const ParticleSystem::Particle first = system->particles()[0];
    EXPECT_NEAR(first.pos.length(), 100.0f, 5.0f);  // already a few frames old
    advance(system, 1.0f);
    const ParticleSystem::Particle& later = system->particles()[0];
    EXPECT_NEAR(later.pos.length() - first.pos.length(), -50.0f, 0.5f) << "radius 100 -> 0 over 2 s";
    // Subtracting the angles works as long as the quarter turn does not cross the 180 degree line,
    // where atan2 jumps.
    const float turned = std::atan2(later.pos.y, later.pos.x) - std::atan2(first.pos.y, first.pos.x);
    EXPECT_NEAR(turned * 180.0f / 3.14159265f, 90.0f, 2.0f);
}

TEST_F(ParticleSystemTest, DrawsAllParticlesAsOneCommand) {
    ParticleSystem* system = ParticleSystem::create(kFixtures + "fountain.plist");
    Renderer renderer;
    renderer.beginFrame();
    system->draw(renderer, Mat4::identity());
    EXPECT_TRUE(renderer.commands().empty()) << "nothing before the first particle";

    advance(system, 1.0f);
    const unsigned n = system->getParticleCount();
    renderer.beginFrame();
    system->setGlobalZOrder(5.0f);
    system->draw(renderer, Mat4::identity());
    ASSERT_EQ(renderer.commands().size(), 1u);
    const DrawCommand& cmd = renderer.commands()[0];
    EXPECT_EQ(cmd.vertices.size(), 4u * n);
    // Each quad is two triangles, so four shared corners need six indices.
    EXPECT_EQ(cmd.indices.size(), 6u * n);
    EXPECT_EQ(cmd.globalZ, 5.0f);
    EXPECT_EQ(cmd.texture, system->getTexture());
    // Quads are centred on their particles and as wide as their size (spin keeps the diagonal).
    const ParticleSystem::Particle& p = system->particles()[0];
    // Vertices 0 and 3 are opposite corners, so their midpoint is the centre at any spin, and
    // their distance is the size times the square root of two.
    const Vertex& bl = cmd.vertices[0];
    const Vertex& tr = cmd.vertices[3];
    EXPECT_NEAR((bl.x + tr.x) * 0.5f, p.pos.x, 0.01f);
    EXPECT_NEAR((bl.y + tr.y) * 0.5f, p.pos.y, 0.01f);
    EXPECT_NEAR(std::hypot(tr.x - bl.x, tr.y - bl.y), p.size * std::sqrt(2.0f), 0.01f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheEmitterMoves) {
    struct Case { const char* name; ParticlePositionType type; float expectedShift; };
    // Vertices are relative to the emitter. When it moves by +100, a particle that stays in place
    // must shift by -100 in that space, while a grouped one travels along and shifts by 0.
    const Case cases[] = {{"free", ParticlePositionType::Free, -100.0f},
                          {"relative", ParticlePositionType::Relative, -100.0f},
                          {"grouped", ParticlePositionType::Grouped, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleConfig config;
        config.maxParticles = 1;
        config.life = 10.0f;
        config.startSize = 2.0f;
        config.positionType = c.type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setEmissionRate(10.0f);
        advance(system, 0.2f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        Renderer renderer;
        renderer.beginFrame();
        system->draw(renderer, Mat4::identity());
        const float before = renderer.commands()[0].vertices[0].x;
        // No update runs between the two draws, so the whole difference comes from the move and
        // not from particle motion.
        system->setPosition(100.0f, 0.0f);
        renderer.beginFrame();
        system->draw(renderer, Mat4::identity());
        EXPECT_NEAR(renderer.commands()[0].vertices[0].x - before, c.expectedShift, 0.01f);
    }
}

}  // namespace
}  // namespace zv
