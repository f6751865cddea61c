// The celebration bursts: where they play, their sounds, and one burst per pending request.
#include <gtest/gtest.h>

#include "common/ParticleSetup.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

class ParticleTest : public GameFixture {
protected:
    ParticleSetup* particles = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        particles = runLayer<ParticleSetup>();
    }
    // Finished systems are found too, as long as they are still in the tree.
    std::vector<Node*> bursts() const {
        return harness().findAll([](Node* n) { return dynamic_cast<ParticleSystem*>(n) != nullptr; });
    }
};

TEST_F(ParticleTest, PhaseBurstShowsAtTheTopCentreAndIsCounted) {
    const int before = TotalViewPlay;
    // With true, the position passed in is not used: {512, 384} goes in and the burst appears at
    // {512, 768}.
    particles->ResetParticle(true, {512, 384}, 0.0f);
    frames(2);
    auto shown = bursts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getPosition(), (Vec2{512, 768}));
    EXPECT_EQ(shown[0]->getLocalZOrder(), 9990);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"PhaseCompleted.mp3"});

    particles->ResetParticle(true, {10, 10}, 0.5f);
    // Each request is left to play before the next is made, since a new request would replace one
    // still waiting.
    advance(0.6);
    particles->ResetParticle(true, {20, 20}, 1.0f);
    advance(1.1);
    EXPECT_EQ(TotalViewPlay, before + 3);
    EXPECT_EQ(bursts().size(), 3u);  // finished systems stay until the scene goes
}

TEST_F(ParticleTest, ARepeatedRequestRestartsTheWaitInsteadOfDoubling) {
    particles->ResetParticle(false, {100, 100}, 0.2f);
    advance(0.05);
    particles->ResetParticle(false, {300, 250}, 0.2f);
    // The second request was made at 0.05 s and is due at 0.25 s. The checks fall at 0.23 s,
    // before it, and at 0.28 s, after it.
    advance(0.18);  // 0.23 s after the first request: the first would have played by now
    EXPECT_TRUE(bursts().empty());
    advance(0.05);
    auto shown = bursts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getPosition(), (Vec2{300, 250}));
    EXPECT_EQ(shown[0]->getLocalZOrder(), 10000);
    ASSERT_EQ(effectsPlayed().size(), 1u);
    // This tests for a prefix, so any of the sparkle files will do.
    EXPECT_EQ(effectsPlayed()[0].rfind("tap sparkle ", 0), 0u);
    // The extra second shows that the first request was dropped, not merely late.
    advance(1.0);
    EXPECT_EQ(bursts().size(), 1u);
    EXPECT_EQ(TotalViewPlay, 0);
}

TEST_F(ParticleTest, NoBurstWhileTheLayerIsPaused) {
    particles->ResetParticle(false, {100, 100}, 0.1f);
    // The wait itself is held by the pause: a full second passes without the 0.1 s running out.
    particles->pause();
    advance(1.0);
    EXPECT_TRUE(bursts().empty());
    particles->resume();
    advance(0.2);
    EXPECT_EQ(bursts().size(), 1u);
}
