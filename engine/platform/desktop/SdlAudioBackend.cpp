/*
 * Feeds an SDL audio device from a mixer that two threads share. SDL's audio thread pulls samples
 * through fill(), while the playback calls forward to the same mixer under a scoped device lock.
 * open() builds the object in a fixed order: subsystem, backend, device, mixer at the real rate,
 * and only then playback.
 */
#include "engine/platform/desktop/SdlAudioBackend.hpp"

#include <SDL.h>

#include "engine/base/Log.hpp"

namespace zv {

// Holds the device lock for one scope. SDL keeps the callback from running meanwhile, so the mixer
// is never changed or read halfway through a mix; const queries need it too.
class SdlAudioBackend::Lock {
public:
    explicit Lock(uint32_t device) : m_device(device) { SDL_LockAudioDevice(m_device); }
    ~Lock() { SDL_UnlockAudioDevice(m_device); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    uint32_t m_device;
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AUDIO: no audio device (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::fill;
    // The device starts paused, so the callback cannot run before the mixer knows the real rate.
    SDL_AudioSpec have{};
    // Device 0 marks a backend without a device: if opening fails, the destructor returns at once
    // and the subsystem is released just once, by the failure branch. The rate given here is
    // replaced after opening.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(0, 44100));
    want.userdata = backend.get();
    // Only the rate may differ: SDL converts format and channels for us, the mixer resamples.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        log("AUDIO: cannot open the audio device (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->m_device = device;
    backend->m_mixer = AudioMixer(have.freq);
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_device == 0) return;
    // Closing comes first because it ends the callbacks, which use the mixer that is destroyed
    // after this body.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread with the device lock already held, so it takes none. The length is in
// bytes and a stereo float frame has 8, so 8192 bytes ask for 1024 frames.
void SdlAudioBackend::fill(void* self, uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    backend->m_mixer.mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / (2 * sizeof(float)));
}

void SdlAudioBackend::playMusic(std::shared_ptr<const Sound> sound, bool loop) {
    Lock lock(m_device);
    m_mixer.playMusic(std::move(sound), loop);
}

void SdlAudioBackend::stopMusic() {
    Lock lock(m_device);
    m_mixer.stopMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Lock lock(m_device);
    m_mixer.setMusicVolume(volume);
}

bool SdlAudioBackend::isMusicPlaying() const {
    Lock lock(m_device);
    return m_mixer.isMusicPlaying();
}

void SdlAudioBackend::playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params) {
    Lock lock(m_device);
    m_mixer.playEffect(id, std::move(sound), params);
}

void SdlAudioBackend::stopEffect(unsigned id) {
    Lock lock(m_device);
    m_mixer.stopEffect(id);
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    Lock lock(m_device);
    m_mixer.pauseEffect(id);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    Lock lock(m_device);
    m_mixer.resumeEffect(id);
}

void SdlAudioBackend::pauseAllEffects() {
    Lock lock(m_device);
    m_mixer.pauseAllEffects();
}

void SdlAudioBackend::resumeAllEffects() {
    Lock lock(m_device);
    m_mixer.resumeAllEffects();
}

void SdlAudioBackend::stopAllEffects() {
    Lock lock(m_device);
    m_mixer.stopAllEffects();
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    Lock lock(m_device);
    m_mixer.setEffectsVolume(volume);
}

EffectState SdlAudioBackend::effectState(unsigned id) const {
    Lock lock(m_device);
    return m_mixer.effectState(id);
}

// The elapsed time is not needed: playback advances as the device pulls samples.
void SdlAudioBackend::update(double) {
    Lock lock(m_device);
    m_mixer.collectFinished();
}

}  // namespace zv
