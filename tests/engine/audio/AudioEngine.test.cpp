/*
 * Drives the process-wide audio engine through effects, music, volumes, caching and tracing
 * without real time passing. SetUp points the shared file lookup at a temporary folder and the
 * fixtures, captures log lines and resets the engine, and TearDown puts the shared settings back.
 * Playback ages only through advance(), which feeds the engine fixed frames, so tests can check a
 * state just before and just after a sound should end. Logs and trace events serve as the record
 * of what each call did.
 */
#include "engine/audio/AudioEngine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/headless/HeadlessAudioBackend.hpp"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// Fixtures: "tone_1s.mp3" (1.0 s mono) and "stereo_half_s.mp3" (0.5 s stereo) in MP3/, plus a
// text file posing as an MP3.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zv-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp has replaced the X's in the string in place, so the real folder name can be
        // taken only after the call.
        m_dir = pattern;
        fs::create_directories(m_dir / "MP3");
        std::ofstream(m_dir / "MP3" / "broken.mp3") << "not audio at all";
        // Asset root and search paths belong to a shared instance, so they are kept here for
        // TearDown to restore; otherwise later tests would look in a deleted folder.
        m_savedRoot = FileUtils::instance().assetRoot();
        m_savedPaths = FileUtils::instance().searchPaths();
        FileUtils::instance().setAssetRoot(m_dir.string());
        FileUtils::instance().setSearchPaths({"Ombrel", "MP3", ZV_SOURCE_DIR "/tests/engine/audio/fixtures"});
        setLogToStderr(false);
        // The sink captures this fixture, so TearDown has to take it off before the object is
        // destroyed.
        setLogSink([this](const std::string& line) { m_logs.push_back(line); });
        audio().setBackend(nullptr);
        audio().reset();
        // The trace is shared by the whole process, and tests count its events, so entries from
        // earlier tests must go.
        Trace::instance().clear();
    }
    void TearDown() override {
        audio().reset();
        setLogSink(nullptr);
        setLogToStderr(true);
        FileUtils::instance().setAssetRoot(m_savedRoot);
        FileUtils::instance().setSearchPaths(m_savedPaths);
        fs::remove_all(m_dir);
    }
    static AudioEngine& audio() { return AudioEngine::instance(); }
    static void advance(float seconds) {
        // The frame count is rounded once up front instead of subtracting time in a loop, so float
        // error cannot add or lose a frame: 0.45 s gives 27 frames.
        for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames) audio().update(kFrame);
    }

    fs::path m_dir;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
    std::vector<std::string> m_logs;
};

TEST_F(AudioEngineTest, IdsAreUniqueAndIncreasingAlsoForMissingFiles) {
    const unsigned a = audio().playEffect("tone_1s.mp3");
    // A play that fails still uses up an id, so the caller gets a distinct handle that reads as
    // Stopped and can be passed to the other calls.
    const unsigned b = audio().playEffect("absent.mp3");
    const unsigned c = audio().playEffect("tone_1s.mp3");
    const unsigned d = audio().playEffect("broken.mp3");
    EXPECT_EQ(a, 1u);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, d);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(c));
    EXPECT_EQ(audio().getEffectState(b), EffectState::Stopped);
    EXPECT_EQ(audio().getEffectState(d), EffectState::Stopped);
    audio().stopEffect(b);  // safe
    audio().pauseEffect(d);
    audio().resumeEffect(d);
    EXPECT_TRUE(audio().isEffectPlaying(a));
}

TEST_F(AudioEngineTest, OneShotEndsWhenItsLengthHasElapsedLoopGoesOn) {
    const unsigned shot = audio().playEffect("tone_1s.mp3");
    const unsigned fast = audio().playEffect("tone_1s.mp3", false, 2.0f);
    const unsigned loop = audio().playEffect("stereo_half_s.mp3", true);
    // The checks fall at 0.45, 0.55, 0.95 and 1.05 s, on either side of the ends at 0.5 s for the
    // pitched sound and 1.0 s for the plain one.
    advance(0.45f);
    EXPECT_TRUE(audio().isEffectPlaying(fast));
    advance(0.1f);
    EXPECT_FALSE(audio().isEffectPlaying(fast));  // pitch 2 halves the second
    advance(0.4f);
    EXPECT_TRUE(audio().isEffectPlaying(shot));
    advance(0.1f);
    EXPECT_FALSE(audio().isEffectPlaying(shot));
    advance(5.0f);
    EXPECT_TRUE(audio().isEffectPlaying(loop));
    audio().stopEffect(loop);
    EXPECT_FALSE(audio().isEffectPlaying(loop));
}

TEST_F(AudioEngineTest, PausedEffectsDoNotAge) {
    const unsigned a = audio().playEffect("tone_1s.mp3");
    const unsigned b = audio().playEffect("tone_1s.mp3");
    advance(0.5f);
    audio().pauseEffect(a);
    EXPECT_EQ(audio().getEffectState(a), EffectState::Paused);
    // Effect a is held at 0.5 s played while b runs out. After the resume, a has played 0.9 s at
    // the next check and would reach 1.1 s at the last, past its end.
    advance(2.0f);
    EXPECT_EQ(audio().getEffectState(a), EffectState::Paused);
    EXPECT_EQ(audio().getEffectState(b), EffectState::Stopped);
    audio().resumeEffect(a);
    advance(0.4f);
    EXPECT_TRUE(audio().isEffectPlaying(a));
    advance(0.2f);
    EXPECT_FALSE(audio().isEffectPlaying(a));
}

TEST_F(AudioEngineTest, PauseResumeAndStopAll) {
    const unsigned a = audio().playEffect("tone_1s.mp3");
    const unsigned b = audio().playEffect("stereo_half_s.mp3", true);
    audio().pauseAllEffects();
    EXPECT_EQ(audio().getEffectState(a), EffectState::Paused);
    EXPECT_EQ(audio().getEffectState(b), EffectState::Paused);
    // Longer than the one-second effect, so it would have ended here if paused time counted.
    advance(3.0f);
    audio().resumeAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopAllEffects();
    EXPECT_EQ(audio().getEffectState(a), EffectState::Stopped);
    EXPECT_EQ(audio().getEffectState(b), EffectState::Stopped);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndMusicGoesOnAtZero) {
    audio().setBackgroundMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    audio().setBackgroundMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    audio().setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    // NaN compares false against both bounds, so a plain clamp would let it through; the volume
    // must still read as 0.
    audio().setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.0f);
    audio().setEffectsVolume(1.0f);

    audio().playBackgroundMusic("tone_1s.mp3", true);
    audio().setBackgroundMusicVolume(0.0f);
    // static_cast checks nothing at run time, so this holds only while the engine runs on the
    // headless backend that SetUp leaves in place.
    auto& backend = static_cast<HeadlessAudioBackend&>(audio().backend());
    EXPECT_FLOAT_EQ(backend.musicVolume(), 0.0f);
    advance(3.25f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // After 3.25 s the one-second loop is a quarter into its fourth pass, which shows that music
    // at volume 0 keeps moving.
    EXPECT_NEAR(backend.musicPosition(), 0.25, 0.02);
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    audio().playBackgroundMusic("stereo_half_s.mp3", false);
    advance(0.6f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MissingAndBrokenFilesAreSilentWithALogLine) {
    audio().playBackgroundMusic("absent music.mp3", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playEffect("absent.mp3");
    audio().playEffect("broken.mp3");
    audio().playEffect("../escape.mp3");
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_GE(m_logs.size(), 4u);
    EXPECT_EQ(m_logs[0], "AUDIO: absent music.mp3: not found");
    EXPECT_EQ(m_logs[1], "AUDIO: absent.mp3: not found");
    // rfind with position 0 matches only at the start of the string, so this is a prefix test that
    // leaves the decoder's reason after it open.
    EXPECT_EQ(m_logs[2].rfind("AUDIO: broken.mp3: cannot decode", 0), 0u) << m_logs[2];
    EXPECT_EQ(m_logs.back(), "AUDIO: ../escape.mp3: not found");
    // The three failed effects are traced as well; the music request is a different kind and does
    // not count.
    EXPECT_EQ(Trace::instance().count("effect"), 3u);
}

TEST_F(AudioEngineTest, ARelativeAssetRootStillSounds) {
    // A package given as a relative folder (zorvelle --assets build/x/package) found each sound
    // but then looked its found path up a second time under the root.
    fs::copy_file(ZV_SOURCE_DIR "/tests/engine/audio/fixtures/tone_1s.mp3", m_dir / "MP3" / "tone.mp3");
    FileUtils::instance().setAssetRoot(fs::relative(m_dir, fs::current_path()).string());
    FileUtils::instance().setSearchPaths({"MP3"});
    // Guards the premise of the test: with an absolute root the relative case would not be
    // exercised at all.
    ASSERT_NE(FileUtils::instance().assetRoot().front(), '/');
    const unsigned id = audio().playEffect("tone.mp3");
    audio().playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio().isEffectPlaying(id));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The streamed front() is evaluated only if the check fails, and then the list has an entry.
    EXPECT_TRUE(m_logs.empty()) << m_logs.front();
}

TEST_F(AudioEngineTest, DecodedEffectsAreCachedByFile) {
    audio().preloadEffect("tone_1s.mp3");
    audio().playEffect("tone_1s.mp3");
    audio().playEffect("tone_1s.mp3");
    audio().playEffect("stereo_half_s.mp3");
    // One preload and two plays of the same file share a single cache entry; the stereo file adds
    // the second.
    EXPECT_EQ(audio().cachedEffectCount(), 2u);
    audio().unloadEffect("tone_1s.mp3");
    EXPECT_EQ(audio().cachedEffectCount(), 1u);
}

TEST_F(AudioEngineTest, EveryCallIsReportedToTheTrace) {
    audio().playBackgroundMusic("tone_1s.mp3", true);
    audio().setBackgroundMusicVolume(0.3f);
    const unsigned id = audio().playEffect("stereo_half_s.mp3");
    audio().pauseEffect(id);
    audio().resumeEffect(id);
    audio().stopEffect(id);
    audio().setEffectsVolume(0.0f);
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().stopAllEffects();
    audio().stopBackgroundMusic();

    std::vector<std::string> kinds;
    // Log lines land in the same trace, so they are left out before the order of the audio calls
    // is compared.
    for (const TraceEvent& e : Trace::instance().events())
        if (e.kind != "log") kinds.push_back(e.kind);
    const std::vector<std::string> expected = {"music", "music-volume", "effect", "effect-pause", "effect-resume",
                                               "effect-stop", "effects-volume", "effects-pause-all",
                                               "effects-resume-all", "effects-stop-all", "music-stop"};
    EXPECT_EQ(kinds, expected);

    const Trace& trace = Trace::instance();
    EXPECT_EQ(trace.last("music")->str("file"), "tone_1s.mp3");
    EXPECT_TRUE(trace.last("music")->flag("loop"));
    EXPECT_NEAR(trace.last("music-volume")->num("value"), 0.3, 1e-6);
    EXPECT_EQ(trace.last("effect")->str("file"), "stereo_half_s.mp3");
    EXPECT_EQ(trace.last("effect")->num("id"), id);
    // The fallback given is the opposite of the expected value, so an event that lacks the field
    // fails here instead of passing by default.
    EXPECT_FALSE(trace.last("effect")->flag("loop", true));
    EXPECT_EQ(trace.last("effect-stop")->num("id"), id);
    EXPECT_EQ(trace.last("effects-volume")->num("value", -1), 0.0);
}

TEST_F(AudioEngineTest, ResetRestartsIdsAndVolumes) {
    audio().playEffect("tone_1s.mp3");
    audio().setEffectsVolume(0.5f);
    // A reset must return the engine to its starting state: the next id is 1 again although one
    // was already given out, and the effects volume goes from 0.5 back to 1.
    audio().reset();
    EXPECT_EQ(audio().playEffect("tone_1s.mp3"), 1u);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
}

}  // namespace
}  // namespace zv
