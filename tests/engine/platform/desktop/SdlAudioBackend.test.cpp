/*
 * Opens the SDL audio backend on the dummy driver, moves it into the shared AudioEngine, and
 * follows one effect from playing through paused to stopped while background music is started
 * beside it.
 */
#include "engine/platform/desktop/SdlAudioBackend.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/files/FileUtils.hpp"

namespace zv {
namespace {

TEST(SdlAudioBackend, OpensTheDummyDeviceAndPlaysThroughTheEngine) {
    // SDL reads this variable when its audio starts, so it must be set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open();
    if (!backend) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_GT(backend->outputRate(), 0);
    EXPECT_TRUE(backend->needsSamples());

    FileUtils::instance().setSearchPaths({ZV_SOURCE_DIR "/tests/engine/audio/fixtures"});
    AudioEngine& audio = AudioEngine::instance();
    audio.setBackend(std::move(backend));
    const unsigned id = audio.playEffect("tone_1s.mp3", true, 1.5f, -0.5f, 0.8f);
    audio.playBackgroundMusic("stereo_half_s.mp3", true);
    EXPECT_EQ(audio.getEffectState(id), EffectState::Playing);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseEffect(id);
    EXPECT_EQ(audio.getEffectState(id), EffectState::Paused);
    audio.stopAllEffects();
    audio.update(1.0f / 60.0f);
    EXPECT_EQ(audio.getEffectState(id), EffectState::Stopped);
    // The engine is reached through instance() and outlives this test, so the backend is taken out
    // here.
    audio.setBackend(nullptr);  // closes the device
}

}  // namespace
}  // namespace zv
