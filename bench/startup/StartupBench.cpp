// Headless launch: from a new process state to the first drawn frame of the splash, and to the
// first drawn frame of the home screen (one second of game time later); scene switches from the
// home screen to the first drawn frame of the book and of a story.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameApp.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/base/Trace.hpp"

namespace {
const std::filesystem::path kData = std::filesystem::temp_directory_path() / "zv-startup-bench";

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

void BM_LaunchToSplashFrame(benchmark::State& state) { launchToFirstFrame(state, 1); }
void BM_LaunchToMainScreenFrame(benchmark::State& state) { launchToFirstFrame(state, 62); }

// A scene switch in a process that has not shown the new scene yet: from the request to the first
// drawn frame of the new scene (built, its pictures decoded, drawn once), without a transition.
template <void (*Go)(SceneChange)>
void switchFromHome(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess();
        GameApp app;
        app.applicationDidFinishLaunching();
        for (int i = 0; i < 62; ++i) zv::Director::getInstance()->mainLoop(1.0 / 60.0);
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
}  // namespace

BENCHMARK(BM_LaunchToSplashFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchToMainScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchHomeToBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchHomeToStory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
