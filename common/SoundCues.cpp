#include "common/SoundCues.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"

namespace {
constexpr const char* kSparkles[] = {"tap sparkle 1.mp3", "tap sparkle 2.mp3", "tap sparkle 3.mp3",
                                     "tap sparkle 4.mp3"};
constexpr const char* kAppreciationVocals[] = {
    "awesome.mp3",     "fantastic.mp3",    "favourite.mp3",  "good one.mp3", "gorgeous.mp3",
    "impressive.mp3",  "love it.mp3",      "lovely.mp3",     "mind blowing.mp3",
    "so different.mp3", "super cool.mp3",  "unique.mp3",     "wonderful.mp3",
};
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

const char* sparkleFileFor(unsigned random) { return kSparkles[random & 3u]; }

const char* appreciationVocalFor(unsigned random) { return kAppreciationVocals[random % kVocalCount]; }

void PlaySparkle() { play(sparkleFileFor(zv::Random::next32())); }

void AppriciationVocal() {
    zv::AudioEngine::instance().stopAllEffects();
    play(appreciationVocalFor(zv::Random::next32()));
}
