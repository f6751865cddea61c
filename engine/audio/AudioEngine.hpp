#pragma once
// The game's audio: one background-music channel and any number of sound effects.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace zv {

/// Plays music and effects by file name (resolved through FileUtils, MP3 decoded), on the
/// installed backend (the silent headless one unless set). Every call is reported to the trace.
/// A missing or undecodable file plays silence and logs "AUDIO: <file>: ..."; its effect id is
/// still valid to stop, pause or resume.
class AudioEngine {
public:
    static AudioEngine& instance();

    /// Installs the output (null: the headless one). Stops everything and drops the cache;
    /// the volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    [[nodiscard]] AudioBackend& backend() { return *m_backend; }

    /// Replaces the music; `loop` repeats it until stopped. Reports `music` {file, loop}.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();  ///< Reports `music-stop`.
    /// Whether music is playing, also at volume 0 (it goes on silently).
    [[nodiscard]] bool isBackgroundMusicPlaying() const;
    /// 0 to 1 (clamped), default 1. Reports `music-volume` {value}.
    void setBackgroundMusicVolume(float volume);
    [[nodiscard]] float getBackgroundMusicVolume() const { return m_musicVolume; }

    /// Starts an effect; pitch 0.25 to 4, pan -1 to 1, gain 0 to 1 (clamped). Returns its id,
    /// unique and increasing from 1. Reports `effect` {file, id, loop}.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);    ///< Reports `effect-stop` {id}; an ended or unknown id is a no-op.
    void pauseEffect(unsigned id);   ///< Reports `effect-pause` {id}.
    void resumeEffect(unsigned id);  ///< Reports `effect-resume` {id}.
    void pauseAllEffects();          ///< Reports `effects-pause-all`.
    void resumeAllEffects();         ///< Reports `effects-resume-all`.
    void stopAllEffects();           ///< Reports `effects-stop-all`.
    /// 0 to 1 (clamped), default 1, for playing effects too. Reports `effects-volume` {value}.
    void setEffectsVolume(float volume);
    [[nodiscard]] float getEffectsVolume() const { return m_effectsVolume; }
    [[nodiscard]] EffectState getEffectState(unsigned id) const { return m_backend->effectState(id); }
    [[nodiscard]] bool isEffectPlaying(unsigned id) const { return getEffectState(id) == EffectState::Playing; }

    /// Decodes an effect into the cache ahead of its first play.
    void preloadEffect(const std::string& file);
    /// Drops an effect from the cache (a playing one finishes first).
    void unloadEffect(const std::string& file);
    /// Decoded effects held in the cache.
    [[nodiscard]] size_t cachedEffectCount() const { return m_cache.size(); }

    /// Advances the audio clock by `seconds` of game time; the director calls it every frame.
    void update(float seconds);

    /// Stops everything, empties the cache, restores volumes 1 and restarts ids at 1 (tests).
    void reset();

    /// Total samples the effect cache may hold before it forgets sounds not playing (about 64 MB).
    static constexpr size_t kCacheBudgetSamples = size_t{32} << 20;

private:
    AudioEngine();
    struct CacheEntry {
        std::shared_ptr<const Sound> sound;  // null: the file could not be decoded
        uint64_t lastUse = 0;
    };
    [[nodiscard]] std::shared_ptr<const Sound> loadSound(const std::string& file, bool useCache);
    void trimCache();

    std::unique_ptr<AudioBackend> m_backend;
    std::map<std::string, CacheEntry> m_cache;  // by full path
    uint64_t m_useCounter = 0;
    unsigned m_nextId = 1;
    float m_musicVolume = 1.0f, m_effectsVolume = 1.0f;
};

}  // namespace zv
