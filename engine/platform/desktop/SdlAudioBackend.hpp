#pragma once
// The desktop audio output: an SDL2 audio device fed by the engine's mixer.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioMixer.hpp"

namespace zv {

/// Plays through the default SDL2 output device. The device thread runs the mixer; every call
/// from the game thread locks the device briefly, and ended voices are freed in `update`.
class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default device (stereo, 44.1 kHz asked, any rate accepted); null with a log
    /// line when there is none (SDL_AUDIODRIVER=dummy gives a silent device for tests).
    [[nodiscard]] static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// The device's frame rate.
    [[nodiscard]] int outputRate() const { return m_mixer.outputRate(); }

    [[nodiscard]] bool needsSamples() const override { return true; }
    void playMusic(std::shared_ptr<const Sound> sound, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    [[nodiscard]] bool isMusicPlaying() const override;
    void playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] EffectState effectState(unsigned id) const override;
    void update(double seconds) override;

private:
    SdlAudioBackend(uint32_t device, int rate) : m_device(device), m_mixer(rate) {}
    static void fill(void* self, uint8_t* stream, int length);
    class Lock;

    uint32_t m_device;
    AudioMixer m_mixer;
};

}  // namespace zv
