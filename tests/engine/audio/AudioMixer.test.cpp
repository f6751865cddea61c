/*
 * Mixes constant-level sounds into a float buffer and reads gains, lengths and clipping straight
 * from the output. No device or clock is involved: each test makes its own mixer at 8000 Hz, and
 * time passes only by the number of frames mixed. Output is interleaved stereo, so frame i has its
 * left value at 2i and its right one at 2i + 1.
 */
#include "engine/audio/AudioMixer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

// A constant-level sound, so every mixed frame shows the applied gains directly.
std::shared_ptr<const Sound> flat(int rate, int channels, int64_t frames, int16_t left, int16_t right = 0) {
    auto sound = std::make_shared<Sound>();
    sound->sampleRate = rate;
    sound->channels = channels;
    sound->frames = frames;
    // Stereo samples are interleaved left then right; for mono the right level is ignored.
    for (int64_t i = 0; i < frames; ++i) {
        sound->samples.push_back(left);
        if (channels == 2) sound->samples.push_back(right);
    }
    return sound;
}

std::vector<float> mixFrames(AudioMixer& mixer, size_t frames) {
    // The filler lies far outside the range of -1 to 1, so a frame that mix skipped or added to
    // would stand out.
    std::vector<float> out(frames * 2, 99.0f);  // mix must overwrite
    mixer.mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, GainPanAndVolumesScaleEachChannel) {
    struct Case { const char* name; int channels; float pan; float gain; float volume; float left; float right; };
    // 16384 / 32768 is 0.5. Panning half right scales only the left side, to 0.25. In the stereo
    // row gain and volume multiply, so left is 0.5 * 0.5 * 0.5 = 0.125 and right is -0.25 * 0.25 =
    // -0.0625.
    const Case cases[] = {
        {"mono centre", 1, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f},
        {"mono hard left", 1, -1.0f, 1.0f, 1.0f, 0.5f, 0.0f},
        {"mono half right", 1, 0.5f, 1.0f, 1.0f, 0.25f, 0.5f},
        {"stereo gain and volume", 2, 0.0f, 0.5f, 0.5f, 0.125f, -0.0625f},
        {"effects volume 0", 1, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer(8000);
        mixer.setEffectsVolume(c.volume);
        mixer.playEffect(1, flat(8000, c.channels, 100, 16384, -8192), {.pan = c.pan, .gain = c.gain});
        const std::vector<float> out = mixFrames(mixer, 10);
        EXPECT_NEAR(out[10], c.left, 1e-4);
        EXPECT_NEAR(out[11], c.right, 1e-4);
    }
}

TEST(AudioMixer, OneShotEndsAfterItsFramesScaledByRateAndPitch) {
    struct Case { const char* name; int sourceRate; float pitch; size_t expectedFrames; };
    // Length in output frames is source frames * 8000 / source rate / pitch, so 100 frames at 4000
    // Hz last 200.
    const Case cases[] = {{"same rate", 8000, 1.0f, 100}, {"half-rate source", 4000, 1.0f, 200},
                          {"pitch 2", 8000, 2.0f, 50}, {"pitch 0.5", 8000, 0.5f, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer(8000);
        mixer.playEffect(7, flat(c.sourceRate, 1, 100, 16384), {.pitch = c.pitch});
        const std::vector<float> out = mixFrames(mixer, 400);
        size_t sounding = 0;
        // The source level is never zero, so a non-zero left value means the sound is still
        // playing in that frame.
        for (size_t i = 0; i < 400; ++i) sounding += out[2 * i] != 0.0f;
        EXPECT_EQ(sounding, c.expectedFrames);
        EXPECT_EQ(mixer.effectState(7), EffectState::Stopped);
        mixer.collectFinished();
        // Dropping the finished effect must not change the answer: an id the mixer has collected
        // still reads as Stopped.
        EXPECT_EQ(mixer.effectState(7), EffectState::Stopped);
    }
}

TEST(AudioMixer, LoopsPausesAndMusicAtVolumeZero) {
    AudioMixer mixer(8000);
    mixer.playEffect(1, flat(8000, 1, 10, 16384), {.loop = true});
    mixer.playMusic(flat(8000, 1, 30, 8192), false);
    mixer.setMusicVolume(0.0f);
    std::vector<float> out = mixFrames(mixer, 25);
    // Index 48 is the left side of frame 24, in the third pass of the ten-frame loop.
    EXPECT_NEAR(out[48], 0.5f, 1e-4);  // the loop wrapped, music silent
    EXPECT_EQ(mixer.effectState(1), EffectState::Playing);
    EXPECT_TRUE(mixer.isMusicPlaying());

    mixer.pauseAllEffects();
    EXPECT_EQ(mixer.effectState(1), EffectState::Paused);
    out = mixFrames(mixer, 4);
    EXPECT_EQ(out[0], 0.0f);
    mixer.resumeEffect(1);
    EXPECT_EQ(mixer.effectState(1), EffectState::Playing);

    mixFrames(mixer, 10);  // music: 25 + 4 + 10 > 30 frames, silent yet still counted
    EXPECT_FALSE(mixer.isMusicPlaying());
}

TEST(AudioMixer, ClipsTheSum) {
    AudioMixer mixer(8000);
    // Each sound is about 0.92 of full scale, so four add up to roughly 3.66 and must be held at
    // 1.
    for (unsigned id = 1; id <= 4; ++id) mixer.playEffect(id, flat(8000, 1, 10, 30000), {});
    const std::vector<float> out = mixFrames(mixer, 5);
    EXPECT_EQ(out[0], 1.0f);
}

}  // namespace
}  // namespace zv
