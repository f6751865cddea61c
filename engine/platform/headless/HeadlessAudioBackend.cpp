/*
 * Simulates playback by moving the elapsed time of unpaused tracks forward in update. Starting a
 * sound records its duration and settings; advance then decides whether the track lives on, and
 * update drops those that have ended. An id missing from the effect map reads as Stopped, so
 * ended, stopped and unknown effects look alike.
 */
#include "engine/platform/headless/HeadlessAudioBackend.hpp"

#include <cmath>
#include <iterator>

namespace zv {

bool HeadlessAudioBackend::advance(Track& track, double seconds) {
    if (track.paused) return true;
    track.elapsed += seconds * track.rate;
    if (track.elapsed < track.length) return true;
    if (!track.loop || track.length <= 0.0) return false;
    // Keeps the remainder, so a step longer than the loop stays in phase: 5.5 s into a 2 s loop
    // becomes 1.5.
    track.elapsed = std::fmod(track.elapsed, track.length);
    return true;
}

void HeadlessAudioBackend::playMusic(std::shared_ptr<const Sound> sound, bool loop) {
    // Cleared first, so a null or empty sound also ends the current music.
    m_music.reset();
    if (sound && sound->frames > 0) m_music = Track{.length = sound->duration(), .loop = loop};
}

void HeadlessAudioBackend::playEffect(unsigned id, std::shared_ptr<const Sound> sound, const EffectParams& params) {
    if (!sound || sound->frames <= 0) return;
    m_effects[id] = Track{.length = sound->duration(), .rate = params.pitch, .loop = params.loop};
}

void HeadlessAudioBackend::pauseEffect(unsigned id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) it->second.paused = true;
}

void HeadlessAudioBackend::resumeEffect(unsigned id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) it->second.paused = false;
}

void HeadlessAudioBackend::pauseAllEffects() {
    for (auto& [id, track] : m_effects) track.paused = true;
}

void HeadlessAudioBackend::resumeAllEffects() {
    for (auto& [id, track] : m_effects) track.paused = false;
}

EffectState HeadlessAudioBackend::effectState(unsigned id) const {
    const auto it = m_effects.find(id);
    if (it == m_effects.end()) return EffectState::Stopped;
    return it->second.paused ? EffectState::Paused : EffectState::Playing;
}

void HeadlessAudioBackend::update(double seconds) {
    // Written as a negation so that NaN is rejected too.
    if (!(seconds > 0.0)) return;
    if (m_music && !advance(*m_music, seconds)) m_music.reset();
    for (auto it = m_effects.begin(); it != m_effects.end();)
        it = advance(it->second, seconds) ? std::next(it) : m_effects.erase(it);
}

}  // namespace zv
