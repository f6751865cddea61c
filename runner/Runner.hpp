#pragma once
// Plays the game: in a window or headless on a virtual clock, fed by an input script, writing
// the trace and the script's screenshots.
#include <memory>
#include <string>
#include <vector>

#include "runner/RunnerOptions.hpp"
#include "runner/Script.hpp"

class GameApp;
class Monkey;
namespace zv { class Scene; }

class Runner {
public:
    explicit Runner(RunnerOptions options);
    ~Runner();
    /// Runs to the end; the process exit code.
    int run();

private:
    using InputStep = ScriptInput;

    bool findAssets();
    bool loadScript();
    bool setUpEngine();
    void launchGame();
    void reportHostAtLaunch();
    /// Whether --scene names a registered scene (otherwise a message listing those that are).
    [[nodiscard]] bool knowsScene() const;
    /// The first scene --level and --scene ask for, in place of the splash.
    zv::Scene* openShortcut();
    void expandScript();
    void applyDueInput(double now);
    void apply(const InputStep& step);
    void invokeHost(const ScriptEvent& event);
    bool saveShot(const std::string& name);
    int runHeadless();
    void startMonkey();
    int runWindowed();
    [[nodiscard]] double endTime() const;
    /// False, with a message, when --exit-at-scene's scene was never drawn.
    [[nodiscard]] bool exitSceneReached() const;

    RunnerOptions m_options;
    std::vector<ScriptEvent> m_events;
    std::vector<InputStep> m_steps;
    size_t m_nextStep = 0;
    std::unique_ptr<GameApp> m_app;
    std::unique_ptr<Monkey> m_monkey;
    bool m_quit = false;
    bool m_reachedExitScene = false;
    int m_exitCode = 0;
};

/// Plays every script of `scriptsDir` in order, each in a fresh data folder, saving its shots
/// into `tourDir` with an index.html. `self` is this executable's path.
int runTour(const std::string& self, const std::string& scriptsDir, const RunnerOptions& options);
