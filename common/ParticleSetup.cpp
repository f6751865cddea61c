/*
 * Plays celebrations from one stored request. ResetParticle records the kind and place and arms a
 * timer; ResetTimer, run by that timer or called directly, reads those fields to choose the sound
 * and the burst. A direct call therefore replays the latest request, or a tool sparkle at the
 * default position if there was none.
 */
#include "common/ParticleSetup.hpp"

#include "core/Globals.hpp"
#include "core/SceneFactory.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"

namespace {
constexpr int kPhaseZ = 9990;
constexpr int kToolZ = 10000;
constexpr const char* kTimerKey = "ResetTimer";

void addBurst(zv::Node* layer, const char* plist, zv::Vec2 position, int z) {
    zv::ParticleSystem* burst = zv::ParticleSystem::create(plist);
    if (!burst) return;
    burst->setScaleX(screenFitX());
    burst->setScaleY(screenFitY());
    burst->setPosition(position);
    layer->addChild(burst, z);
}
}  // namespace

ParticleSetup* ParticleSetup::create() { return createLayer<ParticleSetup>(); }

zv::Scene* ParticleSetup::createScene() { return createSceneWithLayer<ParticleSetup>(); }

bool ParticleSetup::init() { return true; }

void ParticleSetup::ResetParticle(bool phaseComplete, zv::Vec2 position, float delay) {
    m_phaseComplete = phaseComplete;
    m_position = position;
    // The fixed key leaves one timer for both kinds: a phase shower asked for in 2 s, followed at
    // once by a tool sparkle in 1 s, gives only the sparkle.
    scheduleOnce([this](float) { ResetTimer(); }, delay, kTimerKey);
}

void ParticleSetup::ResetTimer() {
    if (m_phaseComplete) {
        const zv::Size win = zv::Director::getInstance()->getWinSize();
        // Counted when the shower plays, not when it is requested, so a request replaced before
        // its delay ends adds nothing.
        TotalViewPlay += 1;
        zv::AudioEngine::instance().playEffect("PhaseCompleted.mp3", false, 1.0f, 0.0f, 1.0f);
        addBurst(this, "PhaseCompleted.plist", {win.width / 2.0f, win.height}, kPhaseZ);
    } else {
        zv::AudioEngine::instance().playEffect(sparkleFileFor(zv::Random::next32()), false, 1.0f, 0.0f, 1.0f);
        addBurst(this, "ToolCompleted.plist", m_position, kToolZ);
    }
}
