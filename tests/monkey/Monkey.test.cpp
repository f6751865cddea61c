// The monkey: a seeded random player through every scene, with the game's invariants checked
// after every frame. These are the short passes of the test run; tests/monkey/README.md has the
// long one.
#include "runner/Monkey.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <sstream>

#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "runner/Runner.hpp"

namespace fs = std::filesystem;

namespace {

// Plays whole games through the real option parser and Runner, captures what they print, and
// judges them by exit code and by the summary line. playMonkey does this for the seeded runs, and
// invariantLines picks the useful part of the error output for failure messages. The last two
// tests go without it: one calls Monkey's check directly on the shared Director, the other only
// parses options.
struct Outcome {
    int exitCode = 0;
    std::string summary;  // the last line printed
    std::string errors;
};

Outcome playMonkey(const std::vector<std::string>& extra) {
    // The process id and test name keep parallel test processes apart. Calls within one test share
    // the path, so it is emptied first and each game starts without saved data. This needs a
    // running test, as current_test_info is null outside one.
    const fs::path dir = fs::temp_directory_path() /
                         ("zv-monkey-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = {"--data", (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunnerOptionsResult parsed = parseRunnerOptions(args);
    // An ASSERT cannot be used here, because it returns nothing and this function returns a value.
    EXPECT_EQ(parsed.error, "");
    Outcome out;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        // The inner scope destroys the runner before the captures are read, so output from its
        // destructor is included.
        Runner runner(parsed.options);
        out.exitCode = runner.run();
    }
    const std::string printed = ::testing::internal::GetCapturedStdout();
    out.errors = ::testing::internal::GetCapturedStderr();
    // Takes the last "monkey:" up to the end of its line, or to the end of the text if no newline
    // follows. With no such line the summary stays empty.
    const size_t last = printed.rfind("monkey:");
    if (last != std::string::npos) out.summary = printed.substr(last, printed.find('\n', last) - last);
    fs::remove_all(dir);
    return out;
}

std::string invariantLines(const std::string& errors) {
    std::string out;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("zorvelle:", 0) == 0) out += line + "\n";
    return out;
}

}  // namespace

TEST(Monkey, GoesThroughEverySceneWithTheInvariantsHolding) {
    const Outcome run = playMonkey({"--monkey", "1", "--until", "300"});
    EXPECT_EQ(run.exitCode, 0) << invariantLines(run.errors);
    unsigned long events = 0, visited = 0, scenes = 0;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(run.summary.c_str(), "monkey: %lu events, %lu of %lu scenes visited, %lf game seconds", &events,
                          &visited, &scenes, &seconds),
              4)
        << run.summary;
    EXPECT_GT(events, 1000u);
    // The time is parsed from printed decimal text, and 300 is exact in a double, so plain
    // equality holds.
    EXPECT_EQ(seconds, 300.0);
    EXPECT_EQ(visited, scenes) << "every registered scene, the six ritual scenes among them: " << run.summary;
}

TEST(Monkey, OddScreenShapesAndAnOpenBook) {
    struct Case {
        const char* seed;
        const char* screen;
        std::vector<std::string> more;
    };
    // 4:3, a square, and a very wide strip that starts with every level unlocked.
    const Case cases[] = {{"2", "1024x768", {}}, {"4", "900x900", {}}, {"5", "2400x700", {"--level", "41"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::vector<std::string> args = {"--monkey", c.seed, "--until", "30", "--screen", c.screen};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const Outcome run = playMonkey(args);
        EXPECT_EQ(run.exitCode, 0) << invariantLines(run.errors);
        EXPECT_NE(run.summary.find("30.0 game seconds"), std::string::npos) << run.summary;
    }
}

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
    const auto played = [] {
        const std::string summary = playMonkey({"--monkey", "9", "--until", "20"}).summary;
        // Memory use can differ between two equal games, so the summary is cut before it. The rest
        // must match exactly.
        return summary.substr(0, summary.find("peak memory"));
    };
    const std::string first = played();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(played(), first);
}

TEST(Monkey, ABrokenInvariantIsReportedWithWhereAndWhen) {
    zv::Director* director = zv::Director::getInstance();
    director->reset();
    // The memory limit is 1,048,576 MB, far out of reach, so only the limit of 10 nodes can trip.
    Monkey monkey(1, {}, Monkey::Limits{.maxNodes = 10, .maxResidentMb = 1u << 20});
    EXPECT_FALSE(monkey.check(1.5));
    EXPECT_EQ(monkey.failure(), "no running scene at 1.500 s");

    zv::Scene* scene = zv::Scene::create();
    // Twenty children and the scene itself make the 21 nodes reported below.
    for (int i = 0; i < 20; ++i) scene->addChild(zv::Node::create());
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);
    EXPECT_FALSE(monkey.check(2.0));
    EXPECT_NE(monkey.failure().find("holds 21 nodes (more than 10)"), std::string::npos) << monkey.failure();
    // The Director is shared by the whole process, so the oversized scene must not stay for later
    // tests.
    director->reset();
}

TEST(Monkey, TheMonkeyTakesNoScript) {
    EXPECT_NE(parseRunnerOptions({"--monkey", "1", "--script", "x.script"}).error, "");
    EXPECT_NE(parseRunnerOptions({"--monkey", "seven"}).error, "");
    // Asking for the monkey also turns headless on, with no separate option.
    EXPECT_TRUE(parseRunnerOptions({"--monkey", "7"}).options.headless);
}
