/*
 * Ties one sound effect to the life of an interval action: starting plays the file and keeps the
 * engine's id, and stopping ends that id. The playing flag pairs the two calls, so a stop without
 * a start never reaches the audio engine.
 */
#include "common/SoundAction.hpp"

#include "engine/audio/AudioEngine.hpp"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    auto* action = new SoundAction();
    if (!action->init(file, duration, loop)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

SoundAction::~SoundAction() = default;

bool SoundAction::init(const std::string& file, float duration, int loop) {
    if (!initWithDuration(duration)) return false;
    m_fileName = file;
    m_loop = loop;
    return true;
}

void SoundAction::startWithTarget(zv::Node* target) {
    ActionInterval::startWithTarget(target);
    m_soundId = zv::AudioEngine::instance().playEffect(m_fileName, m_loop != 0, 1.0f, 0.0f, 1.0f);
    m_playing = true;
}

void SoundAction::stop() {
    // Only the effect this run started, and only once, however often the engine stops us.
    if (m_playing) zv::AudioEngine::instance().stopEffect(m_soundId);
    m_playing = false;
    ActionInterval::stop();
}

// A copy is built afresh from file, duration and loop flag; the sound id and playing flag stay
// behind, so it cannot stop this action's sound. Reverse is the same forward sound.
SoundAction* SoundAction::clone() const { return create(m_fileName, m_duration, m_loop); }
SoundAction* SoundAction::reverse() const { return create(m_fileName, m_duration, m_loop); }
