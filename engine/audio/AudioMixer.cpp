/*
 * Keeps one music voice and a map of effect voices, and adds them into a stereo buffer on request.
 * Starting a sound builds a Voice whose step says how far to move through the source for each
 * output frame; mix then advances the voices and marks those that run out. A finished voice stays
 * in place, counted as stopped, until collectFinished drops its reference to the sound.
 */
#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

AudioMixer::Voice AudioMixer::makeVoice(std::shared_ptr<const Sound> sound, bool loop, float pitch) const {
    Voice voice;
    voice.loop = loop;
    // The step joins rate conversion and pitch: a 22,050 Hz sound on a 44,100 Hz output at pitch 1
    // moves 0.5 source frames per output frame, and at pitch 2 it moves 1.
    if (sound) voice.step = static_cast<double>(sound->sampleRate) / m_outputRate * pitch;
    // A sound without samples (or with none at all) has nothing to play.
    voice.finished = !sound || sound->channels < 1 || sound->samples.size() < static_cast<size_t>(sound->channels);
    // Moved last, since the lines above still read the sound.
    voice.sound = std::move(sound);
    return voice;
}

void AudioMixer::playMusic(std::shared_ptr<const Sound> sound, bool loop) { m_music = makeVoice(std::move(sound), loop, 1.0f); }

void AudioMixer::stopMusic() { m_music = Voice{}; }

// An idle music voice has no sound yet is not marked finished, so both tests are needed; mix also
// relies on this before it dereferences the sound.
bool AudioMixer::isMusicPlaying() const { return m_music.sound && !m_music.finished; }

void AudioMixer::playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params) {
    Voice voice = makeVoice(std::move(sound), params.loop, params.pitch);
    // Balance pan: the centre plays both channels at full gain.
    voice.left = params.gain * std::min(1.0f, 1.0f - params.pan);
    // With gain 1 and pan 0.5 the left side gets 0.5 and the right min(1, 1.5) = 1, so panning
    // only ever lowers the far side.
    voice.right = params.gain * std::min(1.0f, 1.0f + params.pan);
    m_effects[id] = std::move(voice);
}

void AudioMixer::pauseEffect(unsigned id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) it->second.paused = true;
}

void AudioMixer::resumeEffect(unsigned id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) it->second.paused = false;
}

void AudioMixer::pauseAllEffects() {
    for (auto& [id, voice] : m_effects) voice.paused = true;
}

void AudioMixer::resumeAllEffects() {
    for (auto& [id, voice] : m_effects) voice.paused = false;
}

EffectState AudioMixer::effectState(unsigned id) const {
    const auto it = m_effects.find(id);
    if (it == m_effects.end() || it->second.finished) return EffectState::Stopped;
    return it->second.paused ? EffectState::Paused : EffectState::Playing;
}

// Needs an unfinished voice from makeVoice: that guarantees a sound with at least one whole frame,
// so neither division nor fmod meets a zero.
void AudioMixer::mixVoice(Voice& voice, float volume, float* out, size_t frames) {
    const Sound& sound = *voice.sound;
    const int channels = sound.channels;
    const auto length = static_cast<int64_t>(sound.samples.size() / static_cast<size_t>(channels));
    const int16_t* samples = sound.samples.data();
    const float left = voice.left * volume / 32768.0f, right = voice.right * volume / 32768.0f;
    for (size_t i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            // The remainder keeps the fraction, so a loop does not drift: with 100 frames,
            // position 101.5 becomes 1.5. It also copes with a step longer than the whole sound.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto index = static_cast<int64_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
        // The last frame blends into the first when looping, and into itself otherwise, which
        // avoids reading past the samples.
        const int64_t next = index + 1 < length ? index + 1 : (voice.loop ? 0 : index);
        const int16_t* a = samples + index * channels;
        const int16_t* b = samples + next * channels;
        const float l = a[0] + (b[0] - a[0]) * frac;
        const float r = channels == 2 ? a[1] + (b[1] - a[1]) * frac : l;
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
        voice.position += voice.step;
    }
}

void AudioMixer::mix(float* out, size_t frames) {
    std::memset(out, 0, frames * 2 * sizeof(float));
    if (isMusicPlaying()) mixVoice(m_music, m_musicVolume, out, frames);
    for (auto& [id, voice] : m_effects)
        if (!voice.paused && !voice.finished) mixVoice(voice, m_effectsVolume, out, frames);
    // Clipping waits until all voices are summed: 0.8 and 0.7 add up to 1.5, which becomes 1.
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::collectFinished() {
    std::erase_if(m_effects, [](const auto& entry) { return entry.second.finished; });
    if (m_music.finished) m_music = Voice{};
}

}  // namespace zv
