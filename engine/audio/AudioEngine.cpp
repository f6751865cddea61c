/*
 * Turns play requests by file name into decoded sounds and hands them to the installed backend. A
 * name is resolved to an absolute path, looked up in the cache (effects only), decoded when
 * absent, and passed on as a shared pointer, so a cache entry can go while a voice still holds the
 * sound. Volumes are kept here as well as in the backend, so that they survive a change of
 * backend. The play, stop, pause, resume and volume calls write their trace event before they call
 * the backend, so the trace shows a request even when its file fails to load.
 */
#include "engine/audio/AudioEngine.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/Mp3Decoder.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/headless/HeadlessAudioBackend.hpp"

namespace zv {

namespace {

float clampOr(float value, float low, float high, float fallback) {
    // NaN needs its own branch because it compares false with both bounds, so std::clamp would
    // hand it through to the backend.
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

// The file's path, made absolute: with a relative asset root the lookup gives a relative path,
// which a second lookup (reading the bytes) would resolve under the root again and miss.
std::string resolvedPath(const std::string& file) {
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty() || path.front() == '/') return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Normalising folds "a/x/../b.mp3" into "a/b.mp3", so both spellings share one cache key. On
    // an error the relative path is kept.
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<HeadlessAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend->stopMusic();
    m_backend->stopAllEffects();
    // Cached sounds may lack the samples the new backend needs.
    m_cache.clear();
    // A null argument becomes the headless backend, so m_backend is never null and the other
    // methods use it unchecked. The new backend knows nothing of earlier volume calls, hence the
    // two lines after this.
    m_backend = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

std::shared_ptr<const Sound> AudioEngine::loadSound(const std::string& file, bool useCache) {
    const std::string path = resolvedPath(file);
    if (path.empty()) {
        log("AUDIO: %s: not found", file.c_str());
        return nullptr;
    }
    if (useCache) {
        if (auto it = m_cache.find(path); it != m_cache.end()) {
            it->second.lastUse = ++m_useCounter;
            // A null entry records an earlier failure: the file is not read again, but each
            // request still logs it.
            if (!it->second.sound) log("AUDIO: %s: cannot decode", file.c_str());
            return it->second.sound;
        }
    }
    std::shared_ptr<const Sound> sound;
    std::string error = "cannot read";
    if (const auto bytes = FileUtils::instance().getData(path)) {
        const DecodeMode mode = m_backend->needsSamples() ? DecodeMode::Full : DecodeMode::LengthOnly;
        if (auto decoded = decodeMp3(*bytes, mode, &error)) sound = std::make_shared<const Sound>(std::move(*decoded));
    }
    if (!sound) log("AUDIO: %s: cannot decode (%s)", file.c_str(), error.c_str());
    if (useCache) {
        // Failures are stored too. The local `sound` still shares ownership while trimCache runs,
        // so the use count is at least 2 and the sound just loaded cannot be evicted before it is
        // returned.
        m_cache[path] = CacheEntry{sound, ++m_useCounter};
        trimCache();
    }
    return sound;
}

void AudioEngine::trimCache() {
    size_t total = 0;
    for (const auto& [path, entry] : m_cache) total += entry.sound ? entry.sound->samples.size() : 0;
    // The budget counts 16-bit samples, not bytes: 32 << 20 is 33,554,432 samples, about 380
    // seconds of stereo at 44,100 Hz.
    while (total > kCacheBudgetSamples) {
        // The least recently used sound that no voice holds any more.
        auto victim = m_cache.end();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            // Null entries free no samples, and erasing a sound that is held elsewhere would not
            // free its memory, so both are passed over. If nothing else is left, the cache stays
            // over budget until a later load trims it.
            if (!it->second.sound || it->second.sound.use_count() > 1) continue;
            if (victim == m_cache.end() || it->second.lastUse < victim->second.lastUse) victim = it;
        }
        if (victim == m_cache.end()) return;
        total -= victim->second.sound->samples.size();
        m_cache.erase(victim);
    }
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Trace::instance().emit("music", {{"file", std::string_view(file)}, {"loop", TraceValue(loop)}});
    // Music is long and played once per scene: decoded fresh rather than cached.
    m_backend->playMusic(loadSound(file, false), loop);
}

void AudioEngine::stopBackgroundMusic() {
    Trace::instance().emit("music-stop");
    m_backend->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    Trace::instance().emit("music-volume", {{"value", m_musicVolume}});
    m_backend->setMusicVolume(m_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = m_nextId++;
    // After 4,294,967,295 the unsigned counter wraps to 0, which is skipped so that 0 is never
    // handed out as an id.
    if (m_nextId == 0) m_nextId = 1;
    Trace::instance().emit("effect", {{"file", std::string_view(file)}, {"id", id}, {"loop", TraceValue(loop)}});
    if (std::shared_ptr<const Sound> sound = loadSound(file, true)) {
        // Out-of-range values are clamped and NaN takes the neutral setting: pitch 8 becomes 4,
        // while a NaN pitch becomes 1.
        const EffectParams params{.loop = loop,
                                  .pitch = clampOr(pitch, 0.25f, 4.0f, 1.0f),
                                  .pan = clampOr(pan, -1.0f, 1.0f, 0.0f),
                                  .gain = clampOr(gain, 0.0f, 1.0f, 1.0f)};
        m_backend->playEffect(id, std::move(sound), params);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    Trace::instance().emit("effect-stop", {{"id", id}});
    m_backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    Trace::instance().emit("effect-pause", {{"id", id}});
    m_backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    Trace::instance().emit("effect-resume", {{"id", id}});
    m_backend->resumeEffect(id);
}

void AudioEngine::pauseAllEffects() {
    Trace::instance().emit("effects-pause-all");
    m_backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    Trace::instance().emit("effects-resume-all");
    m_backend->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    Trace::instance().emit("effects-stop-all");
    m_backend->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampOr(volume, 0.0f, 1.0f, 0.0f);
    Trace::instance().emit("effects-volume", {{"value", m_effectsVolume}});
    m_backend->setEffectsVolume(m_effectsVolume);
}

void AudioEngine::preloadEffect(const std::string& file) { (void)loadSound(file, true); }

void AudioEngine::unloadEffect(const std::string& file) {
    const std::string path = resolvedPath(file);
    if (!path.empty()) m_cache.erase(path);
}

void AudioEngine::update(float seconds) {
    // Zero, negative and NaN steps fail the first test and infinity the second, so the backend's
    // clock only moves forward by finite amounts.
    if (seconds > 0.0f && std::isfinite(seconds)) m_backend->update(seconds);
}

void AudioEngine::reset() {
    m_backend->stopMusic();
    m_backend->stopAllEffects();
    m_cache.clear();
    // Restarting the ids is possible only because the effects were stopped first; otherwise a new
    // id 1 could meet a voice still using it.
    m_nextId = 1;
    m_useCounter = 0;
    m_musicVolume = m_effectsVolume = 1.0f;
    m_backend->setMusicVolume(1.0f);
    m_backend->setEffectsVolume(1.0f);
}

}  // namespace zv
