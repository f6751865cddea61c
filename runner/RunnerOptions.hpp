#pragma once
// The runner's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    bool headless = false;
    std::string assetsDir;                 ///< Empty: the package the build made.
    std::string dataDir;                   ///< Empty: the per-user data folder.
    std::string scriptFile;
    std::optional<double> untilSeconds;
    std::string traceFile;
    std::string shotsDir;
    std::optional<uint64_t> seed;
    int screenWidth = 1280, screenHeight = 720;
    std::optional<float> hostVideoRewardSeconds = 2.0f;  ///< none = never
    bool hostNewVersion = false;
    std::string hostMoreAppFile;
    bool hostFullAdAtLevel = false;
    std::optional<int> level;
    std::string scene;                     ///< Empty: the splash (or --level's introduction).
    std::string tourDir;
    bool draw = false;                     ///< Headless: draw every frame as a window would.
    std::string frameStatsFile;            ///< One CSV row a frame (implies drawing).
    std::optional<uint64_t> monkey;        ///< A seeded random player in place of a script (headless).
    std::string exitAtScene;               ///< Non-empty: exit once a frame of this scene is drawn.
};

struct RunnerOptionsResult {
    RunnerOptions options;
    std::string error;     ///< Non-empty when the command line is wrong.
    bool help = false;
};

RunnerOptionsResult parseRunnerOptions(const std::vector<std::string>& args);
const char* runnerUsage();
