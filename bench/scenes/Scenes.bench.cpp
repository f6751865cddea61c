// The game's real frames: each moment's draw list, recorded from the running game, replayed
// through our renderer (on each pixel-kernel tier) and through pixman. One benchmark per moment
// and tier, `Scene/<moment>/<tier>`, timing our draw (clear + render) with the counters (CPU
// time of the thread, in ms)
//   update_ms  the game's side of the frame there (callbacks, actions, building the draw list)
//   draw_ms    our rasterizer on the list
//   pixman_ms  pixman on the same list
//   frame_ms   update_ms + draw_ms;  ratio = draw_ms / pixman_ms
//
// Environment: ZV_KERNELS=sse2,ssse3,avx2 (the tiers to run; default every tier the CPU has),
// ZV_SCENES_SIZE=WxH (frame size, default 1024x768), ZV_SCENES_SHOTS=DIR (writes each moment as
// ours and pixman's PNG, to compare by eye).
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "bench/scenes/PixmanReplay.hpp"
#include "bench/scenes/SceneCapture.hpp"
#include "bridge/HostChannel.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpanBlend.hpp"
#include "menus/LevelScreen3.hpp"
#include "menus/MainScreenPostWed.hpp"

namespace zv::bench {
namespace {

using raster::KernelTier;

// This thread's CPU time in ms: steadier than the wall clock on a shared machine.
double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// A host that reports a newer version of the app (the book's update prompt).
class NewVersionHost : public HostChannel {
public:
    bool callVoid(const HostCall&) override { return true; }
    std::optional<bool> callBool(const HostCall& call) override {
        return call.method == "CheckInstalledAppVersion" ? std::optional<bool>(true) : std::nullopt;
    }
};

Vec2 onScreen(const Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

LevelScreen3* bookAtRest(Session& s) {
    s.open("LevelScreen3");
    auto* book = s.harness().findOf<LevelScreen3>();
    if (!book) {
        s.fail("no book");
        return nullptr;
    }
    if (!s.until([&] { return book->spreadIndex() == 2 && book->activeSheet() < 0; }, 6.0)) s.fail("book did not settle");
    s.advance(1.1);
    return book;
}

void introduction(Session& s, int level, bool hindi) {
    RunningLevel = level;
    isHindi = hindi;
    s.open("IntroductionScreen");
    s.advance(1.0);
}

// An activity scene of `level`, `seconds` in.
void activity(Session& s, const char* scene, int level, double seconds) {
    RunningLevel = level;
    s.open(scene);
    s.advance(seconds);
}

// Adding a moment is one row here.
const std::vector<Moment>& moments() {
    static const std::vector<Moment> table = {
        {"Home/dancer", [](Session& s) {
             s.open("MainScreenPostWed");
             s.advance(1.5);
             if (auto* home = s.harness().findOf<MainScreenPostWed>()) s.tap(onScreen(home->englishButton()));
             s.advance(3.0);
         }},
        {"Home/language-popup", [](Session& s) { s.open("MainScreenPostWed"); s.advance(3.0); }},
        {"Book/rest", [](Session& s) { bookAtRest(s); }},
        {"Book/mid-turn", [](Session& s) {
             if (LevelScreen3* book = bookAtRest(s)) {
                 s.tap(onScreen(book->previousButton()));
                 s.frames(14);
             }
         }},
        {"Book/rate-us", [](Session& s) { TotalViewPlay = 2; s.open("LevelScreen3"); s.advance(2.6); }},
        {"Book/update", [](Session& s) {
             setHostChannel(std::make_unique<NewVersionHost>());
             s.open("LevelScreen3");
             s.advance(1.5);
         }},
        {"Intro/38-en", [](Session& s) { introduction(s, 38, false); }},
        {"Intro/38-hi", [](Session& s) { introduction(s, 38, true); }},
        {"Intro/39-en", [](Session& s) { introduction(s, 39, false); }},
        {"Intro/39-hi", [](Session& s) { introduction(s, 39, true); }},
        {"Intro/40-en", [](Session& s) { introduction(s, 40, false); }},
        {"Intro/40-hi", [](Session& s) { introduction(s, 40, true); }},
        {"Intro/41-en", [](Session& s) { introduction(s, 41, false); }},
        {"Intro/41-hi", [](Session& s) { introduction(s, 41, true); }},
        {"Complete/over-farewell", [](Session& s) {
             activity(s, "VidayView", 38, 2.0);
             if (Node* layer = s.layer()) openCompletePopup(layer);
             s.advance(1.0);
         }},
        {"Exit/over-house-entry", [](Session& s) {
             activity(s, "GruhPravesh", 39, 2.0);
             if (Node* layer = s.layer()) openExitPopup(layer);
             s.advance(1.0);
         }},
    };
    return table;
}

struct Recorded {
    CapturedFrame frame;
    std::unique_ptr<PixmanReplay> pixman;
    double pixmanMs = -1;
    Renderer renderer;
    Framebuffer target;
};

std::map<std::string, std::unique_ptr<Recorded>>& recordings() {
    static std::map<std::string, std::unique_ptr<Recorded>> all;
    return all;
}

double pixmanMs(Recorded& r) {
    if (r.pixmanMs >= 0) return r.pixmanMs;
    r.pixman->drawFrame();  // warm
    const double t0 = threadMs();
    int runs = 0;
    double elapsed = 0;
    do {
        r.pixman->drawFrame();
        ++runs;
        elapsed = threadMs() - t0;
    } while (elapsed < 300.0 || runs < 5);
    r.pixmanMs = elapsed / runs;
    return r.pixmanMs;
}

void runMoment(benchmark::State& state, Recorded* r, KernelTier tier) {
    if (!r->frame.error.empty()) {
        state.SkipWithError(r->frame.error.c_str());
        return;
    }
    const KernelTier previous = raster::setKernelTier(tier);
    const double t0 = threadMs();
    for (auto _ : state) {
        r->target.clear({0, 0, 0, 255});
        r->renderer.render(r->target);
        benchmark::DoNotOptimize(r->target.pixels.data());
    }
    const double total = threadMs() - t0;
    raster::setKernelTier(previous);
    const double draw = total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double update = r->frame.updateMs + r->frame.visitMs;
    const double pix = pixmanMs(*r);
    state.counters["draw_ms"] = draw;
    state.counters["frame_ms"] = update + draw;
    state.counters["ratio"] = draw / pix;
    state.counters["update_ms"] = update;
    state.counters["pixman_ms"] = pix;
    state.counters["commands"] = static_cast<double>(r->frame.commands.size());
}

// Collects each run's time so the summary can print a table with ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            const auto at = [&](const char* k) { const auto it = r.counters.find(k); return it == r.counters.end() ? 0.0 : it->second.value; };
            m_rows.push_back({r.benchmark_name(), at("update_ms"), at("draw_ms"), at("pixman_ms")});
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printSummary() const {
        std::printf("\n%-40s %9s %9s %9s %9s %7s\n", "moment/tier", "update", "draw", "frame", "pixman", "ratio");
        for (const Row& r : m_rows)
            std::printf("%-40s %9.3f %9.3f %9.3f %9.3f %7.3f\n", r.name.c_str(), r.update, r.draw, r.update + r.draw,
                        r.pixman, r.draw / r.pixman);
    }

private:
    struct Row {
        std::string name;
        double update, draw, pixman;
    };
    std::vector<Row> m_rows;
};

void writeShots(const std::string& dir, Recorded& r) {
    std::filesystem::create_directories(dir);
    std::string base = r.frame.name;
    for (char& c : base)
        if (c == '/') c = '_';
    r.target.clear({0, 0, 0, 255});
    r.renderer.render(r.target);
    savePng(r.target, dir + "/" + base + "-ours.png");
    r.pixman->drawFrame();
    savePng(r.pixman->frame(), dir + "/" + base + "-pixman.png");
    // Mean absolute difference per channel: a large one means the replay went wrong somewhere.
    double sum = 0;
    const auto& a = r.target.pixels;
    const auto& b = r.pixman->frame().pixels;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    std::printf("%-32s mean |ours - pixman| = %.2f\n", r.frame.name.c_str(), sum / static_cast<double>(a.size()));
}

std::vector<KernelTier> tiersWanted() {
    std::vector<KernelTier> all;
    const KernelTier widest = raster::kernelTier();
    for (KernelTier t : {KernelTier::Sse2, KernelTier::Ssse3, KernelTier::Avx2})
        if (static_cast<int>(t) <= static_cast<int>(widest)) all.push_back(t);
    const char* env = std::getenv("ZV_KERNELS");
    if (!env || !*env) return all;
    std::vector<KernelTier> chosen;
    std::stringstream list(env);
    for (std::string item; std::getline(list, item, ',');) {
        const KernelTier t = item == "sse2" ? KernelTier::Sse2 : item == "ssse3" ? KernelTier::Ssse3 : KernelTier::Avx2;
        if (static_cast<int>(t) <= static_cast<int>(widest)) chosen.push_back(t);
    }
    return chosen;
}

}  // namespace
}  // namespace zv::bench

int main(int argc, char** argv) {
    using namespace zv::bench;
    int width = 1024, height = 768;
    if (const char* size = std::getenv("ZV_SCENES_SIZE"); size && std::sscanf(size, "%dx%d", &width, &height) != 2) {
        width = 1024;
        height = 768;
    }
    const char* shots = std::getenv("ZV_SCENES_SHOTS");
    static const char* const kTierNames[] = {"SSE2", "SSSE3", "AVX2"};
    const auto tiers = tiersWanted();
    for (const Moment& m : moments()) {
        auto r = std::make_unique<Recorded>();
        r->frame = captureMoment(m, width, height);
        r->pixman = std::make_unique<PixmanReplay>(r->frame);
        r->target = zv::Framebuffer(width, height);
        r->renderer.setViewProjection(r->frame.viewProjection);
        r->renderer.beginFrame();
        for (const zv::DrawCommand& c : r->frame.commands) r->renderer.submit(c);
        if (shots && *shots) writeShots(shots, *r);
        Recorded* rec = r.get();
        recordings()[m.name] = std::move(r);
        for (zv::raster::KernelTier tier : tiers) {
            const std::string name = std::string("Scene/") + m.name + "/" + kTierNames[static_cast<int>(tier)];
            benchmark::RegisterBenchmark(name.c_str(), [rec, tier](benchmark::State& s) { runMoment(s, rec, tier); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::AddCustomContext("frame", std::to_string(width) + "x" + std::to_string(height));
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
