// --exit-at-scene NAME: the run ends right after the first drawn frame of the named scene (what a
// launch-time measurement of the whole process needs), and fails when that frame never comes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/Runner.hpp"

namespace fs = std::filesystem;

namespace {
class ExitAtSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zv-exit-at-scene-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    int play(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--data", (m_dir / "data").string(), "--seed", "3",
                                         "--screen", "320x240", "--frame-stats", (m_dir / "frames.csv").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunnerOptionsResult parsed = parseRunnerOptions(args);
        EXPECT_EQ(parsed.error, "");
        Runner runner(parsed.options);
        return runner.run();
    }
    // The frames' (time, scene) rows.
    [[nodiscard]] std::vector<std::pair<double, std::string>> frames() const {
        std::ifstream in(m_dir / "frames.csv");
        std::vector<std::pair<double, std::string>> rows;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream row(line);
            std::string time, scene;
            std::getline(row, time, ',');
            std::getline(row, scene, ',');
            rows.emplace_back(std::stod(time), scene);
        }
        return rows;
    }
    fs::path m_dir;
};
}  // namespace

TEST_F(ExitAtSceneTest, EndsRightAfterTheFirstFrameOfTheNamedScene) {
    ASSERT_EQ(play({"--exit-at-scene", "MainScreenPostWed"}), 0);
    const auto rows = frames();
    ASSERT_GE(rows.size(), 2u);
    // The splash's second, then exactly one frame of the home screen, and nothing after it.
    EXPECT_EQ(rows.front().second, "SplashScreen");
    EXPECT_EQ(rows.back().second, "MainScreenPostWed");
    EXPECT_EQ(rows[rows.size() - 2].second, "SplashScreen");
    EXPECT_NEAR(rows.back().first, 1.0, 0.05);
}

TEST_F(ExitAtSceneTest, TheFirstSceneItselfEndsTheRunOnItsFirstFrame) {
    ASSERT_EQ(play({"--exit-at-scene", "SplashScreen", "--draw"}), 0);
    EXPECT_EQ(frames().size(), 1u);
}

TEST_F(ExitAtSceneTest, ASceneNeverReachedFailsTheRunAtItsEnd) {
    EXPECT_EQ(play({"--exit-at-scene", "LevelScreen3", "--until", "2"}), 1);
    EXPECT_NEAR(frames().back().first, 2.0, 0.05);
}

TEST(ExitAtSceneOptions, WrongUsesAreRefused) {
    EXPECT_NE(parseRunnerOptions({"--exit-at-scene", ""}).error, "");
    EXPECT_NE(parseRunnerOptions({"--exit-at-scene"}).error, "");
    EXPECT_NE(parseRunnerOptions({"--monkey", "1", "--exit-at-scene", "LevelScreen3"}).error, "");
    EXPECT_EQ(parseRunnerOptions({"--exit-at-scene", "LevelScreen3"}).options.exitAtScene, "LevelScreen3");
    // A name no scene has is refused before the run starts, like --scene's.
    RunnerOptionsResult parsed = parseRunnerOptions({"--headless", "--exit-at-scene", "NoSuchScene"});
    ASSERT_EQ(parsed.error, "");
    Runner runner(parsed.options);
    EXPECT_EQ(runner.run(), 2);
}
