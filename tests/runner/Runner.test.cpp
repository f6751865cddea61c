/*
 * Plays short scripts through the headless runner and checks what a run leaves behind: its exit
 * code, the trace, the saved pictures and the stored unlock flags. The fixture gives each test its
 * own temporary folder; play() writes the script there, sends the options through the command-line
 * parser and runs a Runner, after which trace() picks the lines of one kind out of the trace file.
 * A refused run must return 2 and leave no trace file, which tells it from a run that started. The
 * last test drives a whole folder of scripts through runTour and needs no fixture.
 */
#include "runner/Runner.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/BuildSettings.hpp"
#include "engine/storage/UserDefault.hpp"

namespace fs = std::filesystem;

namespace {
// One headless run of the runner on a script, with its trace read back as lines.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests apart when several processes run at once.
        m_dir = fs::temp_directory_path() / ("zv-runner-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise bring in old saves
        // and an old trace.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        fs::create_directories(m_dir / "shots");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Returns the runner's exit code. The data folder is kept between calls, so a second play() in
    // one test starts from what the first one saved.
    int play(const std::string& script, std::vector<std::string> extra = {}) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the runner reads it.
        std::ofstream(m_dir / "input.script") << script;
        std::vector<std::string> args = {"--headless", "--script", (m_dir / "input.script").string(), "--data",
                                         (m_dir / "data").string(), "--shots", (m_dir / "shots").string(),
                                         "--trace", (m_dir / "trace.jsonl").string(), "--seed", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunnerOptionsResult parsed = parseRunnerOptions(args);
        EXPECT_EQ(parsed.error, "");
        Runner runner(parsed.options);
        return runner.run();
    }
    // Matches the text exactly, including the space after the colon. A missing trace file gives an
    // empty list and no failure, so tests check the size before they index.
    [[nodiscard]] std::vector<std::string> trace(const std::string& kind) const {
        std::vector<std::string> lines;
        std::ifstream in(m_dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.find("\"ev\": \"" + kind + "\"") != std::string::npos) lines.push_back(line);
        return lines;
    }
    fs::path m_dir;
};
}  // namespace

TEST_F(RunnerTest, PlaysTheSplashIntoTheHomeScreenAndSavesShots) {
    // The script has no quit, so the run has to end by itself after the last shot.
    EXPECT_EQ(play("0.5 shot splash  # the splash\n1.5 shot home\n"), 0);
    const std::vector<std::string> scenes = trace("scene");
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_NE(scenes[0].find("\"name\": \"SplashScreen\""), std::string::npos) << scenes[0];
    EXPECT_NE(scenes[1].find("\"name\": \"MainScreenPostWed\""), std::string::npos) << scenes[1];
    // The number is left open at the end, so any time from 1.0 up to just under 1.1 matches; the
    // change of scene may fall a few frames after the full second.
    EXPECT_NE(scenes[1].find("\"t\": 1.0"), std::string::npos) << scenes[1];
    EXPECT_TRUE(fs::exists(m_dir / "shots" / "splash.png"));
    EXPECT_TRUE(fs::exists(m_dir / "shots" / "home.png"));
    // The host's launch report: the 16:9 screen against 4:3.
    const std::vector<std::string> callbacks = trace("callback");
    ASSERT_FALSE(callbacks.empty());
    // (4/3) / (16/9) = 0.75.
    EXPECT_NE(callbacks[0].find("\"ScreenResolution\", \"args\": [\"0.75\",\"1.0\"]"), std::string::npos) << callbacks[0];
}

TEST_F(RunnerTest, AMalformedScriptStopsBeforeTheRunStarts) {
    // The command line is valid here, so play()'s own check of the parse error passes; the bad
    // script shows only in the exit code.
    EXPECT_EQ(play("0.5 tap 1\n"), 2);
    EXPECT_FALSE(fs::exists(m_dir / "trace.jsonl"));
}

TEST_F(RunnerTest, LevelShortcutUnlocksTheWayThereAndOpensTheIntroductionInsteadOfTheSplash) {
    EXPECT_EQ(play("0.2 quit\n", {"--level", "40"}), 0);
    const std::vector<std::string> scenes = trace("scene");
    // The run lasts 0.2 s, less than the splash stays up, so a splash would be the first scene
    // listed.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_NE(scenes[0].find("\"name\": \"IntroductionScreen\""), std::string::npos) << scenes[0];
    zv::UserDefault::instance().setDirectory((m_dir / "data").string());
    // Reads the store again from the run's data folder, so the flags are checked as they were
    // saved.
    zv::UserDefault::instance().reload();
    for (int id : {38, 39, 40}) EXPECT_TRUE(zv::UserDefault::instance().getBoolForKey("Level_" + std::to_string(id) + "_Unlocked"));
    // Unlocking stops at the level asked for: 40 is open, 41 is not.
    EXPECT_FALSE(zv::UserDefault::instance().getBoolForKey("Level_41_Unlocked"));
}

TEST_F(RunnerTest, SceneShortcutOpensTheNamedSceneInPlaceOfTheSplash) {
    EXPECT_EQ(play("0.2 quit\n", {"--scene", "LevelScreen3"}), 0);
    std::vector<std::string> scenes = trace("scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_NE(scenes[0].find("\"name\": \"LevelScreen3\""), std::string::npos) << scenes[0];

    // With a level: that level's second scene, straight away.
    EXPECT_EQ(play("0.2 quit\n", {"--level", "40", "--scene", "RingFinding2"}), 0);
    scenes = trace("scene");
    // Both runs write to the same trace path. One scene line again means that the second trace
    // replaced the first and was not appended to it.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_NE(scenes[0].find("\"name\": \"RingFinding2\""), std::string::npos) << scenes[0];
}

TEST_F(RunnerTest, AnUnknownSceneNameListsTheKnownOnesAndStopsBeforeTheRun) {
    ::testing::internal::CaptureStderr();
    // The option parser accepts any non-empty scene name; whether the scene exists is decided
    // later, so the refusal comes as exit code 2.
    EXPECT_EQ(play("0.2 quit\n", {"--scene", "Nowhere"}), 2);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("'Nowhere'"), std::string::npos) << message;
    // A sample of the registered names, not the full list, so new scenes don't break the test.
    for (const char* known : {"IntroductionScreen", "LevelScreen3", "MainScreenPostWed", "Prank_view", "VidayView"})
        EXPECT_NE(message.find(known), std::string::npos) << known << " missing from: " << message;
    EXPECT_FALSE(fs::exists(m_dir / "trace.jsonl"));
}

TEST_F(RunnerTest, HostCallbacksFromTheScriptReachTheGameAndTheKeyStaysOut) {
    EXPECT_EQ(play("0.1 host isAdColonyAdAvailable\n0.15 host GetAccessModifier\n0.16 host getKeyValue\n"
                   "0.2 host getMountFilePath /mnt/obb\n0.3 back\n"),
              0);
    EXPECT_EQ(trace("messagebox").size(), 1u);
    const std::vector<std::string> callbacks = trace("callback");
    // The back press that follows is no host callback, so the last callback line is still the
    // script's final host step.
    EXPECT_NE(callbacks.back().find("getMountFilePath"), std::string::npos);
    std::ifstream in(m_dir / "trace.jsonl");
    // The whole file is read, so the key is looked for in lines of every kind and not only in the
    // callback ones.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"GetAccessModifier\", \"args\": []"), std::string::npos);
    EXPECT_EQ(all.find("\"" + std::string(settings::kExtractorKey) + "\""), std::string::npos);
}

TEST_F(RunnerTest, UnusableScriptOrAssetFoldersStopBeforeTheRunWithAMessage) {
    fs::create_directories(m_dir / "empty");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The first case names a folder that exists, the second a path that doesn't; both must give
    // the same message.
    const Case cases[] = {
        {{"--script", m_dir.string()}, "not a readable file"},
        {{"--script", (m_dir / "absent.script").string()}, "not a readable file"},
        {{"--assets", (m_dir / "absent").string()}, "no asset folder"},
        {{"--assets", (m_dir / "empty").string()}, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The arguments are built here because play() always passes a valid script of its own.
        std::vector<std::string> args = {"--headless", "--data", (m_dir / "data").string(), "--trace",
                                         (m_dir / "trace.jsonl").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunnerOptionsResult parsed = parseRunnerOptions(args);
        // This check stands before the capture starts: an ASSERT leaves the function, and leaving
        // it during a capture would keep stderr redirected for later tests.
        ASSERT_EQ(parsed.error, "");
        ::testing::internal::CaptureStderr();
        Runner runner(parsed.options);
        EXPECT_EQ(runner.run(), 2);
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(m_dir / "trace.jsonl"));
    }
}

TEST_F(RunnerTest, ARelativeAssetFolderFindsPicturesAndSounds) {
    const std::string relative = fs::relative(ZV_PACKAGE_DIR, fs::current_path()).string();
    // With an absolute path the test would pass without trying what it is for.
    ASSERT_NE(relative.front(), '/');
    // 2.5 s reaches well into the home screen, which opens after about one second.
    EXPECT_EQ(play("2.5 quit\n", {"--assets", relative}), 0);
    EXPECT_FALSE(trace("effect").empty());
    EXPECT_FALSE(trace("music").empty());
    // Every sound was found and read (the fault: all of them "cannot decode (cannot read)").
    for (const std::string& line : trace("log")) EXPECT_EQ(line.find("AUDIO:"), std::string::npos) << line;
}

TEST(RunnerTour, ScriptsMayAskOnlyForGameOptions) {
    const fs::path dir = fs::temp_directory_path() / ("zv-tour-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scripts");
    // The first script asks for game options and is accepted; the second asks for a tour of its
    // own, which is an option of the runner and must be refused.
    std::ofstream(dir / "scripts" / "00-ok.script") << "#! --host-new-version --screen 2400x1080\n1 quit\n";
    std::ofstream(dir / "scripts" / "01-loop.script") << "#! --tour elsewhere\n1 quit\n";
    RunnerOptions options;
    options.tourDir = (dir / "tour").string();
    // The stand-in runner always succeeds: only the refused script fails.
    EXPECT_EQ(runTour("/bin/true", (dir / "scripts").string(), options), 1);
    // The index page is written even when one of the scripts fails.
    EXPECT_TRUE(fs::exists(dir / "tour" / "index.html"));
    fs::remove_all(dir);
}
