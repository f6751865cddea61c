#pragma once
// The silent audio output: keeps what plays, and for how long, on the game clock.
#include <map>
#include <optional>

#include "engine/audio/AudioBackend.hpp"

namespace zv {

/// Plays nothing but keeps the state a device would: an effect plays for its length divided by
/// its pitch of game time (advanced by `update`), a loop until stopped, a paused one not at all.
/// Only needs the lengths of sounds. The audio engine's default output.
class HeadlessAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] bool needsSamples() const override { return false; }

    void playMusic(std::shared_ptr<const Sound> sound, bool loop) override;
    void stopMusic() override { m_music.reset(); }
    void setMusicVolume(float volume) override { m_musicVolume = volume; }
    [[nodiscard]] bool isMusicPlaying() const override { return m_music.has_value(); }

    void playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params) override;
    void stopEffect(unsigned id) override { m_effects.erase(id); }
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override { m_effects.clear(); }
    void setEffectsVolume(float volume) override { m_effectsVolume = volume; }
    [[nodiscard]] EffectState effectState(unsigned id) const override;

    void update(double seconds) override;

    /// The volumes last set (for tests; nothing is heard).
    [[nodiscard]] float musicVolume() const { return m_musicVolume; }
    [[nodiscard]] float effectsVolume() const { return m_effectsVolume; }
    /// Seconds of the current music played so far (wraps when looping).
    [[nodiscard]] double musicPosition() const { return m_music ? m_music->elapsed : 0.0; }

private:
    struct Track {
        double length = 0.0;   // seconds at pitch 1
        double elapsed = 0.0;  // seconds of the sound played
        double rate = 1.0;
        bool loop = false, paused = false;
    };
    static bool advance(Track& track, double seconds);  // false once a one-shot has ended

    std::optional<Track> m_music;
    std::map<unsigned, Track> m_effects;
    float m_musicVolume = 1.0f, m_effectsVolume = 1.0f;
};

}  // namespace zv
