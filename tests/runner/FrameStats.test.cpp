// The runner's drawing options: --draw draws every frame headless, --frame-stats writes a CSV row
// a frame (time, scene, update ms, draw ms, commands, pixels covered).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/Runner.hpp"

namespace fs = std::filesystem;

namespace {
class FrameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zv-frame-stats-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        std::ofstream(m_dir / "input.script") << "0.4 tap 512 384\n1.3 quit\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A small screen keeps the drawing quick; the design is the same.
    int play(const std::string& trace, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--script", (m_dir / "input.script").string(), "--data",
                                         (m_dir / "data").string(), "--trace", (m_dir / trace).string(),
                                         "--seed", "3", "--screen", "320x240"};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunnerOptionsResult parsed = parseRunnerOptions(args);
        EXPECT_EQ(parsed.error, "");
        fs::remove_all(m_dir / "data");
        fs::create_directories(m_dir / "data");
        Runner runner(parsed.options);
        return runner.run();
    }
    [[nodiscard]] std::string read(const std::string& name) const {
        std::ifstream in(m_dir / name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    fs::path m_dir;
};
}  // namespace

TEST_F(FrameStatsTest, OneRowAFrameWithTheSceneItsDrawCommandsAndPixels) {
    ASSERT_EQ(play("trace.jsonl", {"--frame-stats", (m_dir / "frames.csv").string()}), 0);
    std::istringstream csv(read("frames.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "time,scene,update_ms,draw_ms,commands,pixels");
    int rows = 0;
    double previous = -1;
    std::vector<std::string> scenes;
    for (; std::getline(csv, line); ++rows) {
        double time = 0, update = 0, draw = 0;
        unsigned long long commands = 0, pixels = 0;
        char scene[64] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%63[^,],%lf,%lf,%llu,%llu", &time, scene, &update, &draw, &commands, &pixels), 6)
            << line;
        EXPECT_GT(time, previous) << line;
        previous = time;
        EXPECT_GE(update, 0.0);
        // A frame that changes nothing draws next to nothing: under a thousandth of a
        // millisecond is written as 0.000, so only the first, whole frame must show a time.
        EXPECT_GE(draw, 0.0) << line;
        // Every frame has a full-screen picture; the first draws it whole, later ones only what
        // changed since the frame before.
        EXPECT_GT(commands, 0u) << line;
        if (rows == 0) {
            EXPECT_GT(draw, 0.0) << line;
            EXPECT_GE(pixels, 320u * 240u) << line;
        }
        if (scenes.empty() || scenes.back() != scene) scenes.emplace_back(scene);
    }
    // 1.3 s at 60 frames a second, the splash then the home screen.
    EXPECT_NEAR(rows, 78, 2);
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], "SplashScreen");
    EXPECT_EQ(scenes[1], "MainScreenPostWed");
}

TEST_F(FrameStatsTest, DrawingEveryFrameLeavesThePlayAsItWas) {
    ASSERT_EQ(play("plain.jsonl", {}), 0);
    ASSERT_EQ(play("drawn.jsonl", {"--draw"}), 0);
    const std::string plain = read("plain.jsonl"), drawn = read("drawn.jsonl");
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(plain, drawn);
}

TEST_F(FrameStatsTest, AnUnwritableStatsFileStopsTheRun) {
    EXPECT_EQ(play("trace.jsonl", {"--frame-stats", (m_dir / "missing" / "frames.csv").string()}), 2);
}
