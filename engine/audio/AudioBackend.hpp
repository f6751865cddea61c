#pragma once
// What the audio engine asks of an output: one music channel and any number of effect voices.
#include <memory>

#include "engine/audio/Sound.hpp"

namespace zv {

/// How one effect plays; values arrive already clamped by the audio engine.
struct EffectParams {
    bool loop = false;   ///< Repeats until stopped.
    float pitch = 1.0f;  ///< Playback-rate factor, 0.25 to 4; also shortens or lengthens the effect.
    float pan = 0.0f;    ///< -1 left, 0 centre, 1 right.
    float gain = 1.0f;   ///< 0 to 1, multiplied with the effects volume.
};

/// Where an effect stands.
enum class EffectState { Stopped, Playing, Paused };

/// An audio output. Ids come from the audio engine and are never reused; an unknown id is a
/// no-op everywhere. Called from the game thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Whether sounds must carry samples; a silent backend only needs their lengths.
    [[nodiscard]] virtual bool needsSamples() const = 0;

    /// Replaces the music; `sound` is kept while it plays.
    virtual void playMusic(std::shared_ptr<const Sound> sound, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;  ///< 0 to 1; at 0 the music goes on silently.
    [[nodiscard]] virtual bool isMusicPlaying() const = 0;

    virtual void playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  ///< 0 to 1, applies to playing effects too.
    [[nodiscard]] virtual EffectState effectState(unsigned id) const = 0;

    /// Advances by `seconds` of game time (a silent backend's clock; a device backend tidies up).
    virtual void update(double seconds) = 0;
};

}  // namespace zv
