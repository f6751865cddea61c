// Headless launch: from a new process state to the first drawn frame of the splash, and to the
// first drawn frame of the home screen (one second of game time later); scene switches from the
// home screen to the first drawn frame of the book and of a story.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApp.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/base/Trace.hpp"

namespace {
// One folder per process: two runs at once must not empty each other's store.
const std::filesystem::path kData =
    std::filesystem::temp_directory_path() / ("zv-startup-bench-" + std::to_string(::getpid()));
struct RemovedAtExit {
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove_all(kData, ignored);
    }
} const removedAtExit;

// Everything a new process would not have yet: no textures, no cached skeletons, an empty store.
void freshProcess() {
    zv::Director::getInstance()->reset();
    zv::TextureCache::instance().removeAllTextures();
    resetSkeletonDataCache();
    resetGlobals();
    std::filesystem::remove_all(kData);
    std::filesystem::create_directories(kData);
    auto& files = zv::FileUtils::instance();
    files.setAssetRoot(ZV_PACKAGE_DIR);
    files.setWritablePath(kData.string());
    zv::UserDefault::instance().setDirectory(kData.string());
    zv::UserDefault::instance().reload();
    zv::AudioEngine::instance().reset();
    zv::Trace::instance().setKeepInMemory(false);
}

void launchToFirstFrame(benchmark::State& state, int framesBeforeDrawing) {
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        state.ResumeTiming();
        GameApp app;
        app.applicationDidFinishLaunching();
        for (int i = 0; i < framesBeforeDrawing; ++i) zv::Director::getInstance()->mainLoop(1.0 / 60.0);
        zv::Framebuffer frame = zv::renderRunningScene();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}

// Profiling only what a benchmark times: with ZV_PERF_CONTROL=CTL:ACK (two FIFOs), the timed part
// is recorded by `perf record -D -1 --control=fifo:CTL,ACK` and the untimed set-up is not.
class PerfControl {
public:
    PerfControl() {
        const char* spec = std::getenv("ZV_PERF_CONTROL");
        if (!spec) return;
        const std::string both = spec;
        const size_t colon = both.find(':');
        if (colon == std::string::npos) return;
        m_ctl = std::fopen(both.substr(0, colon).c_str(), "w");
        m_ack = std::fopen(both.substr(colon + 1).c_str(), "r");
    }
    void enable() { say("enable"); }
    void disable() { say("disable"); }

private:
    void say(const char* what) {
        if (!m_ctl || !m_ack) return;
        std::fprintf(m_ctl, "%s\n", what);
        std::fflush(m_ctl);
        char reply[16];
        (void)std::fgets(reply, sizeof reply, m_ack);
    }
    std::FILE* m_ctl = nullptr;
    std::FILE* m_ack = nullptr;
};
PerfControl& perf() {
    static PerfControl control;
    return control;
}

// Frames from launch to the home screen's first drawn frame (the splash's second included).
constexpr int kFramesToHome = 62;

void BM_LaunchToSplashFrame(benchmark::State& state) { launchToFirstFrame(state, 1); }
void BM_LaunchToMainScreenFrame(benchmark::State& state) { launchToFirstFrame(state, kFramesToHome); }

// A new process launched and stepped to its home screen, untimed, before a switch.
void launchToHome(GameApp& app) {
    freshProcess();
    app.applicationDidFinishLaunching();
    for (int i = 0; i < kFramesToHome; ++i) zv::Director::getInstance()->mainLoop(1.0 / 60.0);
}

// A scene switch in a process that has not shown the new scene yet: from the request to the first
// drawn frame of the new scene (built, its pictures decoded, drawn once), without a transition.
template <void (*Go)(SceneChange)>
void switchFromHome(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GameApp app;
        launchToHome(app);
        state.ResumeTiming();
        Go(SceneChange{});
        zv::Director::getInstance()->mainLoop(1.0 / 60.0);
        zv::Framebuffer frame = zv::renderRunningScene();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
void goToBook(SceneChange how) { goToLevelBook(how); }
void goToStory(SceneChange how) { RunningLevel = 38; goToIntroduction(how); }
void BM_SwitchHomeToBook(benchmark::State& state) { switchFromHome<goToBook>(state); }
void BM_SwitchHomeToStory(benchmark::State& state) { switchFromHome<goToStory>(state); }

// Every kind of switch the game makes, in wall time (the store's durable writes included), each
// reached the way a player reaches it: launch, home, book, a level's introduction, its scenes, its
// level-complete popup. Every earlier step runs untimed with one second of play in each scene
// (what it loads lazily is loaded), so the timed switch finds the texture cache as the game does.
// Returns the slowest of its frames, in ms (not drawn: the game's side of each frame, where the
// waiting scene decodes the next one's pictures ahead).
double settle() {
    double slowest = 0;
    for (int i = 0; i < 60; ++i) {
        const auto start = std::chrono::steady_clock::now();
        zv::Director::getInstance()->mainLoop(1.0 / 60.0);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i > 0) slowest = std::max(slowest, ms);  // the first: the switch into the scene
    }
    return slowest;
}
void openComplete() {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (scene && !scene->getChildren().empty()) openCompletePopup(scene->getChildren().front(), {100, 8862, true});
}

struct Step {
    const char* name;
    std::function<void()> go;
};

std::vector<Step> levelChain(int level) {
    std::vector<Step> steps = {
        {"HomeToBook", [] { goToLevelBook(SceneChange{}); }},
        {"BookToIntroduction", [level] { RunningLevel = level; goToIntroduction(SceneChange{}); }},
        {"IntroductionToLevel", [level] { goToFirstSceneOfLevel(level, SceneChange{}); }},
    };
    if (level == 40) steps.push_back({"RitualToNext", [] { goToScene("RingFinding2", SceneChange{}); }});
    if (level == 41) steps.push_back({"RitualToNext", [] { goToScene("Prank_view", SceneChange{}); }});
    steps.push_back({"CompleteToBook", [] { openComplete(); settle(); goToLevelBook(SceneChange{}); }});
    return steps;
}

// Times step `timed` of the level's chain: from the request to the end of the first drawn frame of
// the new scene (built, pictures decoded, store written, drawn once at 1024 x 768).
void BM_Switch(benchmark::State& state, int level, size_t timed) {
    const std::vector<Step> steps = levelChain(level);
    if (timed >= steps.size()) {
        state.SkipWithError("no such step");
        return;
    }
    double drawnMs = 0;
    double waitFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameApp app;
        launchToHome(app);
        double slowest = settle();  // a second on the home screen, as in every other scene of the chain
        for (size_t i = 0; i < timed; ++i) {
            steps[i].go();
            slowest = settle();
        }
        if (timed + 1 == steps.size()) {  // the popup opens before the request, untimed
            openComplete();
            slowest = settle();
        }
        waitFrameMs += slowest;
        // Drawn inside the frame, as the game's loop draws it: before the frame's end, where the
        // store's deferred flushes are written. drawn_ms: the request to the drawn frame; the
        // benchmark's time runs on to the frame's end.
        zv::Framebuffer frame;
        std::chrono::steady_clock::time_point drawn;
        zv::Director::getInstance()->setDrawHook([&] {
            frame = zv::renderRunningScene();
            drawn = std::chrono::steady_clock::now();
        });
        state.ResumeTiming();
        perf().enable();
        const auto requested = std::chrono::steady_clock::now();
        if (timed + 1 == steps.size()) goToLevelBook(SceneChange{});
        else steps[timed].go();
        zv::Director::getInstance()->mainLoop(1.0 / 60.0);
        benchmark::DoNotOptimize(frame.pixels.data());
        perf().disable();
        state.PauseTiming();
        zv::Director::getInstance()->setDrawHook(nullptr);
        drawnMs += std::chrono::duration<double, std::milli>(drawn - requested).count();
        state.ResumeTiming();
    }
    state.counters["drawn_ms"] = benchmark::Counter(drawnMs / static_cast<double>(state.iterations()));
    // The slowest frame of the second spent in the scene before the request (its first frame,
    // the switch into it, left out): what decoding ahead there costs a frame.
    state.counters["wait_frame_ms"] = benchmark::Counter(waitFrameMs / static_cast<double>(state.iterations()));
    state.SetLabel(steps[timed].name);
}

void registerSwitches() {
    for (int level = 38; level <= 41; ++level) {
        const size_t count = levelChain(level).size();
        for (size_t step = level == 38 ? 0 : 1; step < count; ++step) {
            const std::string name = std::string("BM_Switch/") + std::to_string(level) + "/" + levelChain(level)[step].name;
            benchmark::RegisterBenchmark(name.c_str(), [level, step](benchmark::State& s) { BM_Switch(s, level, step); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(8);
        }
    }
}
}  // namespace

BENCHMARK(BM_LaunchToSplashFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchToMainScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchHomeToBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchHomeToStory)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    registerSwitches();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
