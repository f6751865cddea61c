#pragma once
// Mixes the music and effect voices into interleaved stereo float frames at the device rate.
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.hpp"

namespace zv {

/// The sample-level half of a device backend: rate conversion and pitch by linear-interpolated
/// resampling, mono to stereo, volume, gain and balance pan. Not thread-safe: a device backend
/// locks around every call. `mix` never allocates or frees, so it may run on the device thread;
/// finished voices are released by `collectFinished` on the game thread.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate) : m_outputRate(outputRate > 0 ? outputRate : 44100) {}

    [[nodiscard]] int outputRate() const { return m_outputRate; }

    void playMusic(std::shared_ptr<const Sound> sound, bool loop);
    void stopMusic();
    void setMusicVolume(float volume) { m_musicVolume = volume; }
    [[nodiscard]] bool isMusicPlaying() const;

    void playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params);
    void stopEffect(unsigned id) { m_effects.erase(id); }
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects() { m_effects.clear(); }
    void setEffectsVolume(float volume) { m_effectsVolume = volume; }
    [[nodiscard]] EffectState effectState(unsigned id) const;

    /// Overwrites `out` with `frames` stereo frames (2 floats each), clipped to [-1, 1].
    void mix(float* out, size_t frames);
    /// Releases the voices that have ended.
    void collectFinished();

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        double position = 0.0;  // in source frames
        double step = 1.0;      // source frames per output frame
        float left = 1.0f, right = 1.0f;
        bool loop = false, paused = false, finished = false;
    };
    [[nodiscard]] Voice makeVoice(std::shared_ptr<const Sound> sound, bool loop, float pitch) const;
    static void mixVoice(Voice& voice, float volume, float* out, size_t frames);

    int m_outputRate;
    Voice m_music;
    std::map<unsigned, Voice> m_effects;
    float m_musicVolume = 1.0f, m_effectsVolume = 1.0f;
};

}  // namespace zv
