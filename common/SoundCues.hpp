#pragma once
// The shared one-shot sound cues (loop off, pitch 1, pan 0, gain 1). None looks at the music or
// voice switches; the effects volume does that.
#include <string>

void TapSound();           ///< "common tap.mp3"
void TapButtonSound();     ///< "Other button.mp3"
void TapMainPanelSound();  ///< "main panel tap.mp3"
void PopupOpenSound();     ///< "window pop up open.mp3"
void PopupCloseSound();    ///< "window pop up close.mp3"
void PutSound();           ///< "common put.mp3"
void ToolEntrySound();     ///< "tool entry.mp3"
/// One of "tap sparkle 1.mp3" … "tap sparkle 4.mp3", uniformly (two low bits of a random number).
void PlaySparkle();
/// Stops every effect that is sounding, then plays one of the 13 appreciation vocals at random.
void AppriciationVocal();

/// `file` in the current language: with "Hindi_" in front while `isHindi` is set.
std::string localizedVoice(const std::string& file);
/// Plays a sound once (loop off, pitch 1, pan 0, gain 1); returns its id (ids start at 1).
unsigned playOnce(const std::string& file);
/// Stops the sound `id` and forgets it; 0 means "nothing started" and is never handed on.
void stopSound(unsigned& id);
/// How long a sound file plays, 0 when it cannot be read (a scene that must not cut a voice,
/// e.g. before a popup pauses every effect, waits this long).
float soundSeconds(const std::string& file);

/// The sparkle file for a random number (its two low bits pick it).
const char* sparkleFileFor(unsigned random);
/// The appreciation vocal for a random number (modulo 13), for scenes that start it themselves.
const char* appreciationVocalFor(unsigned random);

// The volumes the switches give (a scene's own values, e.g. music lowered under a story, stay in
// the scene). In a namespace: scenes still carry private constants of the same names.
namespace volume {
/// Background music while music is switched on; off it is 0 and the music keeps playing silently.
constexpr float kMusic = 0.3f;
/// Sound effects and voices while they are switched on.
constexpr float kEffects = 1.0f;
}  // namespace volume
