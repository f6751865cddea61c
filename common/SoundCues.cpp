/*
 * Maps each cue to a file and plays it through the audio engine with fixed settings. Random cues
 * are split in two: a chooser turns a number into a file name, and a player draws the number, so a
 * scene can use the choice alone.
 */
#include "common/SoundCues.hpp"

#include "core/Globals.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/Mp3Decoder.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/base/Random.hpp"

namespace {
constexpr const char* kSparkles[] = {"tap sparkle 1.mp3", "tap sparkle 2.mp3", "tap sparkle 3.mp3",
                                     "tap sparkle 4.mp3"};
constexpr const char* kAppreciationVocals[] = {
    "awesome.mp3",     "fantastic.mp3",    "favourite.mp3",  "good one.mp3", "gorgeous.mp3",
    "impressive.mp3",  "love it.mp3",      "lovely.mp3",     "mind blowing.mp3",
    "so different.mp3", "super cool.mp3",  "unique.mp3",     "wonderful.mp3",
};
// Taken from the array, so a vocal added to the list joins the draw without another edit.
constexpr unsigned kVocalCount = sizeof(kAppreciationVocals) / sizeof(kAppreciationVocals[0]);

void play(const char* file) { zv::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }
}  // namespace

void TapSound() { play("common tap.mp3"); }
void TapButtonSound() { play("Other button.mp3"); }
void TapMainPanelSound() { play("main panel tap.mp3"); }
void PopupOpenSound() { play("window pop up open.mp3"); }
void PopupCloseSound() { play("window pop up close.mp3"); }
void PutSound() { play("common put.mp3"); }
void ToolEntrySound() { play("tool entry.mp3"); }

// The mask fits exactly four entries; a different count needs a different rule. For example 6 & 3
// = 2 picks "tap sparkle 3.mp3".
const char* sparkleFileFor(unsigned random) { return kSparkles[random & 3u]; }

// Wraps past the end of the list: 15 % 13 = 2 picks "favourite.mp3".
const char* appreciationVocalFor(unsigned random) { return kAppreciationVocals[random % kVocalCount]; }

void PlaySparkle() { play(sparkleFileFor(zv::Random::next32())); }

void AppriciationVocal() {
    // Stopping has to come first, or it would silence the new vocal as well.
    zv::AudioEngine::instance().stopAllEffects();
    play(appreciationVocalFor(zv::Random::next32()));
}

std::string localizedVoice(const std::string& file) { return isHindi ? "Hindi_" + file : file; }

unsigned playOnce(const std::string& file) { return zv::AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void stopSound(unsigned& id) {
    if (id != 0) zv::AudioEngine::instance().stopEffect(id);
    // Clearing the caller's variable makes a second call harmless.
    id = 0;
}

float soundSeconds(const std::string& file) {
    const auto bytes = zv::FileUtils::instance().getData(file);
    if (!bytes) return 0.0f;
    // Only the length is asked for, as no samples are used here. A file that loads but does not
    // decode also gives 0.
    const auto sound = zv::decodeMp3(*bytes, zv::DecodeMode::LengthOnly);
    return sound ? static_cast<float>(sound->duration()) : 0.0f;
}
