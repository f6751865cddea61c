// The frame of each scene drawn by the rasterizer and by the GPU backend in the same run, from
// the same recorded draw list (the scenes of the GPU comparison test). Wall-clock ms, since the
// software GL driver draws on threads of its own:
//   GlScene/<moment>/cpu       clear + rasterize
//   GlScene/<moment>/gl        clear + draw + wait for the GPU (a frame on a screen)
//   GlScene/<moment>/gl+read   the same and the pixels read back (tests, photos, the tour)
// Environment: ZV_GL_BENCH_SIZE=WxH (default 1024x768). Prints the GL driver and a table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/gl/GlContext.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "tests/engine/render/gl/SceneMoments.hpp"

namespace zv::bench {
namespace {

// A steady clock does not jump when the system time is set; only differences between two calls
// mean anything.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One scene, captured once and shared by its three benchmarks. It lives on the heap because the
// registered lambdas keep a raw pointer to it while the vector of recordings grows.
struct Recorded {
    CapturedFrame frame;
    Renderer renderer;
    Framebuffer target;
};

enum class Path { Cpu, Gl, GlRead };

// Borrowed from main, which sets it before any benchmark runs.
gl::GlRenderer* g_gpu = nullptr;

// Draws one recording over and over by one path. The library may call this several times with
// growing iteration counts, and each call warms up again before its own clock starts. A scene
// whose capture failed is reported as skipped, with the capture's message.
void runFrame(benchmark::State& state, Recorded* r, Path path) {
    if (!r->frame.error.empty()) {
        state.SkipWithError(r->frame.error.c_str());
        return;
    }
    auto once = [&] {
        switch (path) {
            case Path::Cpu:
                r->target.clear({0, 0, 0, 255});
                r->renderer.render(r->target);
                break;
            // Gets only the size of the target, not its pixels, unlike the path with read-back.
            case Path::Gl: g_gpu->drawOffscreen(r->renderer, r->target.width, r->target.height, {0, 0, 0, 255}); break;
            case Path::GlRead:
                r->target.clear({0, 0, 0, 255});
                g_gpu->render(r->renderer, r->target);
                break;
        }
    };
    once();  // textures uploaded, caches warm
    const double t0 = nowMs();
    for (auto _ : state) {
        once();
        benchmark::DoNotOptimize(r->target.pixels.data());
    }
    // Average over the whole loop; the lower bound of 1 keeps the division valid when no iteration
    // ran.
    const double ms = (nowMs() - t0) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frame_ms"] = ms;
    // Measured during the capture, not here, so the three paths of a scene show the same value.
    state.counters["update_ms"] = r->frame.updateMs + r->frame.visitMs;
    state.counters["commands"] = static_cast<double>(r->frame.commands.size());
    // The counter belongs to the last GPU frame, so on the CPU path it would describe some earlier
    // benchmark.
    if (path != Path::Cpu) state.counters["draw_calls"] = static_cast<double>(g_gpu->lastDrawCalls());
}

// Passes the runs on to the normal console output and meanwhile collects their frame_ms, which
// printTable sets out with one row per moment.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Aggregates such as mean and median, and failed runs, must not overwrite a measured
            // value.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            std::string name = r.benchmark_name();
            // UseRealTime adds this suffix. Without it the last slash separates moment and path:
            // GlScene/<moment>/gl+read/real_time gives the row GlScene/<moment> and the path
            // gl+read.
            if (const size_t tail = name.rfind("/real_time"); tail != std::string::npos) name.erase(tail);
            const size_t slash = name.rfind('/');
            const auto it = r.counters.find("frame_ms");
            if (slash == std::string::npos || it == r.counters.end()) continue;
            Row& row = m_rows[name.substr(0, slash)];
            const std::string path = name.substr(slash + 1);
            (path == "cpu" ? row.cpu : path == "gl" ? row.gl : row.glRead) = it->second.value;
            // The map sorts by name, so the order of the runs is kept separately; a moment enters
            // the table with its cpu run.
            if (path == "cpu") m_order.push_back(name.substr(0, slash));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printTable(const std::string& driver) const {
        std::printf("\nframe ms, rasterizer beside %s\n", driver.c_str());
        std::printf("%-36s %9s %9s %9s %7s\n", "moment", "cpu", "gl", "gl+read", "gl/cpu");
        for (const std::string& m : m_order) {
            const Row& r = m_rows.at(m);
            std::printf("%-36s %9.3f %9.3f %9.3f %7.2f\n", m.c_str(), r.cpu, r.gl, r.glRead, r.cpu > 0 ? r.gl / r.cpu : 0);
        }
    }

private:
    struct Row {
        double cpu = 0, gl = 0, glRead = 0;
    };
    std::map<std::string, Row> m_rows;
    std::vector<std::string> m_order;
};

}  // namespace
}  // namespace zv::bench

int main(int argc, char** argv) {
    using namespace zv;
    using namespace zv::bench;
    int width = 1024, height = 768;
    // sscanf may have stored the first number before failing: "800" sets the width and returns 1,
    // so both values are put back.
    if (const char* size = std::getenv("ZV_GL_BENCH_SIZE"); size && std::sscanf(size, "%dx%d", &width, &height) != 2) {
        width = 1024;
        height = 768;
    }
    std::string why;
    std::unique_ptr<gl::GlContext> context = gl::GlContext::createHeadless(&why);
    // A machine without a GL context counts as nothing to do and exits with 0, while a backend
    // that fails to start exits with 1.
    if (!context) {
        std::printf("no OpenGL ES 2 context (%s): nothing to measure\n", why.c_str());
        return 0;
    }
    // Declared after the context and therefore destroyed before it, while the context still
    // exists.
    gl::GlRenderer gpu;
    if (!gpu.valid()) {
        std::printf("the GPU backend did not start: %s\n", gpu.error().c_str());
        return 1;
    }
    g_gpu = &gpu;
    std::vector<std::unique_ptr<Recorded>> recordings;
    for (const Moment& m : gltest::sceneMoments()) {
        auto r = std::make_unique<Recorded>();
        r->frame = captureMoment(m, width, height);
        r->target = Framebuffer(width, height);
        r->renderer.setViewProjection(r->frame.viewProjection);
        r->renderer.beginFrame();
        // Submitted once; runFrame then draws the same list on every iteration without another
        // beginFrame.
        for (const DrawCommand& c : r->frame.commands) r->renderer.submit(c);
        Recorded* rec = r.get();
        recordings.push_back(std::move(r));
        const std::string base = std::string("GlScene/") + m.name;
        // `path` is a structured binding, which lambdas cannot portably capture by name before
        // C++20, hence the copy `p = path`.
        for (const auto& [suffix, path] : {std::pair{"cpu", Path::Cpu}, std::pair{"gl", Path::Gl}, std::pair{"gl+read", Path::GlRead}})
            benchmark::RegisterBenchmark((base + "/" + suffix).c_str(),
                                         [rec, p = path](benchmark::State& s) { runFrame(s, rec, p); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::AddCustomContext("frame", std::to_string(width) + "x" + std::to_string(height));
    benchmark::AddCustomContext("gl", context->description());
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable(context->description());
    benchmark::Shutdown();
    // The registered lambdas still point into the recordings, so they may go only after the last
    // run.
    recordings.clear();
    return 0;
}
