// The game's real frames: each moment's draw list, recorded from the running game, replayed
// through our renderer (on each pixel-kernel tier) and through pixman. One benchmark per moment
// and tier, `Scene/<moment>/<tier>`, timing our draw as the game draws it: over the frame just
// before the moment (recorded too), only what changed since. The counters (CPU time of the
// thread, in ms):
//   update_ms   the game's side of the frame there (callbacks, actions, building the draw list)
//   draw_ms     our renderer drawing the moment over the frame before (Redraw::changed); each
//               iteration first restores that frame by a copy, which is not timed
//   full_ms     our renderer drawing the whole list over a cleared frame
//   pixman_ms   pixman on the same list, whole
//   frame_ms    update_ms + draw_ms;  ratio = draw_ms / pixman_ms;  full_ratio = full_ms / pixman_ms
//   damage_px   the pixels draw_ms clears and draws again (ZV_SCENES_DAMAGE=1 prints the rectangles)
//   redraw_ms   our renderer drawing the whole moment as the game would if it chose to (Redraw::all,
//               right after the frame before, so that only pictures unchanged since are kept)
// The setup fails (exit 1) when a moment drawn incrementally differs from its whole redraw.
//
// Environment: ZV_KERNELS=sse2,ssse3,avx2 (the tiers to run; default every tier the CPU has),
// ZV_SCENES_SIZE=WxH (frame size, default 1024x768), ZV_SCENES_SHOTS=DIR (writes each moment as
// ours and pixman's PNG, to compare by eye), ZV_SCENES_PROFILE=TEXT (prints the time of each
// command of the moments whose name holds TEXT).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "bench/scenes/PixmanReplay.hpp"
#include "bench/scenes/SceneCapture.hpp"
#include "bridge/HostChannel.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpanBlend.hpp"
#include "menus/LevelScreen3.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "runner/Script.hpp"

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

// Plays the tour script tests/e2e/<file> as the runner does (its "#!" options first, a
// tap one frame long, a drag one move a frame), stopping where the capture window that follows
// ends on the script's shot `shot`: the ritual scenes are reached exactly as a player does.
void playScript(Session& s, const std::string& file, const std::string& shot) {
    constexpr double kFrame = 1.0 / 60.0;
    std::ifstream in(std::string(ZV_E2E_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const ScriptParseResult parsed = parseScript(all);
    if (!in || parsed.error) {
        s.fail("cannot play " + file);
        return;
    }
    // The runner options of the "#!" line: the level, the first scene, the seed and the screen's
    // shape (the squeeze the host reports, so taps land where the tour's do; the frame itself is
    // drawn at the benchmark's size).
    std::istringstream options(all.rfind("#!", 0) == 0 ? all.substr(2, all.find('\n') - 2) : std::string());
    int level = 0;
    std::string scene = "IntroductionScreen";
    Random::seed(0x2026'1223ull);  // the runner's seed when the script names none
    for (std::string word; options >> word;) {
        std::string value;
        if (word == "--level" && options >> value) level = std::atoi(value.c_str());
        else if (word == "--scene" && options >> value) scene = value;
        else if (word == "--seed" && options >> value) Random::seed(std::strtoull(value.c_str(), nullptr, 10));
        else if (word == "--screen" && options >> value) {
            int w = 0, h = 0;
            if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                hostcb::ScreenResolution(std::to_string((4.0 / 3.0) / (static_cast<double>(w) / h)), "1.0");
        }
    }
    // Without --level or --scene the game starts as it does for a player: on the splash.
    if (level != 0) RunningLevel = level;
    else if (scene == "IntroductionScreen") scene = "SplashScreen";
    s.open(scene);
    double shotAt = -1;
    for (const ScriptEvent& e : parsed.events)
        if (e.verb == ScriptVerb::Shot && e.name == shot) shotAt = e.time;
    std::vector<ScriptInput> steps;
    for (const ScriptInput& input : expandToInputs(parsed.events, kFrame))
        if (input.isTouch()) steps.push_back(input);
    if (shotAt < 0) {
        s.fail(file + " has no shot " + shot);
        return;
    }
    // The capture window ends on the shot, unless an input falls inside it: then it starts after
    // that input, which a shot taken just after a tap is about.
    double lastInput = 0;
    for (const ScriptInput& st : steps)
        if (st.time <= shotAt + 1e-9) lastInput = std::max(lastInput, st.time);
    const auto stop = static_cast<uint64_t>(std::max(std::lround(shotAt / kFrame) - kCaptureWindow,
                                                     std::lround(lastInput / kFrame) + 1));
    size_t next = 0;
    for (uint64_t frame = 0; frame < stop; ++frame) {
        const double now = static_cast<double>(frame) * kFrame;
        for (; next < steps.size() && steps[next].time <= now + 1e-9; ++next) {
            const ScriptInput& st = steps[next];
            if (st.phase == 0) s.harness().touchDown(st.at);
            else if (st.phase == 1) s.harness().touchMove(st.at);
            else s.harness().touchUp(st.at);
        }
        s.frames(1);
    }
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
        // Previous from the level spread, the sheet swinging back over the spine (as the tour's
        // 02-book-pages does; the button is tapped where it is, which the tour's 4:3 taps miss
        // on a wider frame).
        {"Book/mid-turn", [](Session& s) {
             LevelScreen3* book = bookAtRest(s);
             if (!book) return;
             s.advance(5.0);  // the book takes taps a while after it opens, as in the tour
             s.tapNode(book->previousButton());
             s.frames(1);
             if (book->activeSheet() < 0) s.fail("Previous did not turn a sheet");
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
        // The ritual scenes at their busiest, reached through their tour scripts.
        {"Farewell/two-pairs", [](Session& s) { playScript(s, "10-farewell.script", "09-2-grandfather-arrived"); }},
        {"HouseEntry/rice", [](Session& s) { playScript(s, "11-house-entry.script", "kick"); }},
        {"RingBowl/milk-pour", [](Session& s) { playScript(s, "12-ring-won.script", "03-pouring"); }},
        {"RingContest/both-hands", [](Session& s) { playScript(s, "12-ring-won.script", "15-searching"); }},
        {"Decoration/panel", [](Session& s) { playScript(s, "13-decoration.script", "backdrop-options"); }},
        {"Prank/wave", [](Session& s) { playScript(s, "14-prank-won.script", "grandfather"); }},
        {"Prank/photo", [](Session& s) { playScript(s, "14-prank-won.script", "photo"); }},
    };
    return table;
}

struct Recorded {
    CapturedFrame frame;
    std::unique_ptr<PixmanReplay> pixman;
    double pixmanMs = -1;
    Renderer renderer;  // the moment's list, drawn whole
    Framebuffer target;
    // The frame before drawn into `work` by `primed`, which then queued the moment's list: a copy
    // of `primed` draws the moment into `work` as the game would, once `before` is copied back.
    Renderer primed;
    Framebuffer work, before;
    // The frame before drawn whole between iterations, so that the rasterizer's kept backgrounds
    // are as a frame before leaves them, not as the previous iteration's identical rectangles did.
    Renderer previousWhole;
    Framebuffer scratch;
    uint64_t damagePx = 0;
};

constexpr Color4B kBlack{0, 0, 0, 255};

// Draws the frame before the moment into r.work and keeps it; queues the moment in r.primed.
// The renderer is left as the game leaves it frame after frame: the frame before drawn over one
// like the moment, so that its base of unchanged first commands is made already.
void prime(Recorded& r) {
    r.work = Framebuffer(r.frame.width, r.frame.height);
    r.primed.setViewProjection(r.frame.viewProjection);
    for (const std::vector<DrawCommand>* list : {&r.frame.previous, &r.frame.commands, &r.frame.previous}) {
        r.primed.beginFrame();
        for (const DrawCommand& c : *list) r.primed.submit(c);
        r.primed.render(r.work, Redraw::changed, kBlack);
    }
    r.before = r.work;
    r.primed.beginFrame();
    for (const DrawCommand& c : r.frame.commands) r.primed.submit(c);
    r.previousWhole.setViewProjection(r.frame.viewProjection);
    r.previousWhole.beginFrame();
    for (const DrawCommand& c : r.frame.previous) r.previousWhole.submit(c);
    r.scratch = Framebuffer(r.frame.width, r.frame.height);
}

// The moment drawn as the game draws it, into r.work; the time of the render alone.
double drawIncrementally(Recorded& r) {
    std::copy(r.before.pixels.begin(), r.before.pixels.end(), r.work.pixels.begin());
    Renderer renderer = r.primed;
    r.previousWhole.render(r.scratch);
    const double t0 = threadMs();
    renderer.render(r.work, Redraw::changed, kBlack);
    const double ms = threadMs() - t0;
    r.damagePx = renderer.lastFrameStats().pixelsRedrawn;
    if (std::getenv("ZV_SCENES_DAMAGE")) {
        std::printf("%s: %zu rects, %llu px:", r.frame.name.c_str(), renderer.lastDamage().size(),
                    static_cast<unsigned long long>(r.damagePx));
        for (const raster::ClipRect& d : renderer.lastDamage()) std::printf(" [%d,%d %dx%d]", d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
        std::printf("\n");
    }
    return ms;
}

// The moment drawn whole right after the frame before, as a frame the renderer chooses to draw
// whole; the time of the render alone.
double drawAllAfterPrevious(Recorded& r) {
    Renderer renderer = r.primed;
    r.previousWhole.render(r.scratch);
    const double t0 = threadMs();
    renderer.render(r.work, Redraw::all, kBlack);
    return threadMs() - t0;
}

void drawWhole(Recorded& r) {
    r.target.clear(kBlack);
    r.renderer.render(r.target);
}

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
    // The whole list over a cleared frame, a tenth of a second's worth.
    drawWhole(*r);  // warm
    int wholeRuns = 0;
    double wholeTotal = 0;
    for (const double t0 = threadMs(); wholeTotal < 100.0 || wholeRuns < 5; wholeTotal = threadMs() - t0, ++wholeRuns)
        drawWhole(*r);
    double total = 0;
    for (auto _ : state) {
        total += drawIncrementally(*r);
        benchmark::DoNotOptimize(r->work.pixels.data());
    }
    double redraw = 1e300;  // the fastest of a few
    for (int i = 0; i < 5; ++i) redraw = std::min(redraw, drawAllAfterPrevious(*r));
    raster::setKernelTier(previous);
    const double draw = total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double full = wholeTotal / wholeRuns;
    const double update = r->frame.updateMs + r->frame.visitMs;
    const double pix = pixmanMs(*r);
    state.counters["draw_ms"] = draw;
    state.counters["full_ms"] = full;
    state.counters["frame_ms"] = update + draw;
    state.counters["ratio"] = draw / pix;
    state.counters["full_ratio"] = full / pix;
    state.counters["update_ms"] = update;
    state.counters["pixman_ms"] = pix;
    state.counters["damage_px"] = static_cast<double>(r->damagePx);
    state.counters["redraw_ms"] = redraw;
    state.counters["commands"] = static_cast<double>(r->frame.commands.size());
}

// Collects each run's time so the summary can print a table with ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            const auto at = [&](const char* k) { const auto it = r.counters.find(k); return it == r.counters.end() ? 0.0 : it->second.value; };
            // With --benchmark_repetitions the summary keeps each name's fastest draw: on a shared
            // machine the minimum is the figure least disturbed by other work.
            const Row row{r.benchmark_name(), at("update_ms"), at("draw_ms"), at("full_ms"), at("pixman_ms"), at("damage_px"), at("redraw_ms")};
            auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& o) { return o.name == row.name; });
            if (same == m_rows.end()) {
                m_rows.push_back(row);
            } else {
                same->draw = std::min(same->draw, row.draw);
                same->full = std::min(same->full, row.full);
                same->redraw = std::min(same->redraw, row.redraw);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printSummary() const {
        std::printf("\n%-40s %8s %8s %8s %8s %8s %7s %7s %9s %8s\n", "moment/tier", "update", "draw", "full", "frame", "pixman",
                    "ratio", "f.ratio", "damage_px", "redraw");
        for (const Row& r : m_rows)
            std::printf("%-40s %8.3f %8.3f %8.3f %8.3f %8.3f %7.3f %7.3f %9.0f %8.3f\n", r.name.c_str(), r.update, r.draw, r.full,
                        r.update + r.draw, r.pixman, r.draw / r.pixman, r.full / r.pixman, r.damage, r.redraw);
    }

private:
    struct Row {
        std::string name;
        double update, draw, full, pixman, damage, redraw;
    };
    std::vector<Row> m_rows;
};

void writeShots(const std::string& dir, Recorded& r) {
    std::filesystem::create_directories(dir);
    std::string base = r.frame.name;
    for (char& c : base)
        if (c == '/') c = '_';
    // Ours as the game draws it, over the frame before (checked equal to the whole redraw).
    drawIncrementally(r);
    savePng(r.work, dir + "/" + base + "-ours.png");
    drawWhole(r);
    r.pixman->drawFrame();
    savePng(r.pixman->frame(), dir + "/" + base + "-pixman.png");
    // Mean absolute difference per channel: a large one means the replay went wrong somewhere.
    double sum = 0;
    const auto& a = r.target.pixels;
    const auto& b = r.pixman->frame().pixels;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    std::printf("%-32s mean |ours - pixman| = %.2f\n", r.frame.name.c_str(), sum / static_cast<double>(a.size()));
}

// Each command of a moment drawn alone over the frame below it, timed: where a frame's time goes.
void profileCommands(Recorded& r) {
    std::vector<const DrawCommand*> order;
    for (const DrawCommand& c : r.frame.commands) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const DrawCommand* a, const DrawCommand* b) { return a->globalZ < b->globalZ; });
    std::printf("%s (tier %d)\n", r.frame.name.c_str(), static_cast<int>(raster::kernelTier()));
    Framebuffer below(r.target.width, r.target.height);
    below.clear({0, 0, 0, 255});
    const raster::ClipRect full{0, 0, below.width, below.height};
    // What later opaque pictures hide is skipped, as the renderer does (unscissored commands only,
    // which is all the moments have where it matters).
    std::vector<raster::Occluder> occluders(order.size());
    std::vector<bool> occludes(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        occludes[i] = !order[i]->scissor && raster::occluderOf(*order[i], r.frame.viewProjection, full, occluders[i]);
    for (size_t i = 0; i < order.size(); ++i) {
        const DrawCommand& c = *order[i];
        std::vector<const raster::Occluder*> hidden;
        for (size_t j = i + 1; j < order.size(); ++j)
            if (occludes[j]) hidden.push_back(&occluders[j]);
        raster::setHiddenBy(hidden.data(), static_cast<int>(hidden.size()));
        Framebuffer scratch = below;
        const double t0 = threadMs();
        uint64_t pixels = 0;
        constexpr int kRuns = 20;
        for (int k = 0; k < kRuns; ++k) pixels = raster::drawCommand(c, r.frame.viewProjection, scratch, full);
        const double ms = (threadMs() - t0) / kRuns;
        raster::drawCommand(c, r.frame.viewProjection, below, full);
        raster::setHiddenBy(nullptr, 0);
        const Mat4 m = r.frame.viewProjection * c.transform;
        if (std::getenv("ZV_SCENES_PROFILE_MATRIX"))
            std::printf("      [%.6f %.6f %.4f | %.6f %.6f %.4f | w %.3g %.3g %.6f]\n", m.at(0, 0), m.at(0, 1), m.at(0, 3), m.at(1, 0),
                        m.at(1, 1), m.at(1, 3), m.at(3, 0), m.at(3, 1), m.at(3, 3));
        std::printf("  %3zu %7.3f ms %8llu px  v%-4zu %s%s%s %s\n", i, ms, static_cast<unsigned long long>(pixels),
                    c.vertices.size(), m.at(3, 0) != 0.0f || m.at(3, 1) != 0.0f ? "3d " : "", c.texture && c.texture->isOpaque() ? "opaque " : "",
                    c.blend == BlendFunc::normal() ? "" : "blend", c.texture ? c.texture->name().c_str() : "(flat)");
    }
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
    bool wrong = false;
    for (const Moment& m : moments()) {
        auto r = std::make_unique<Recorded>();
        r->frame = captureMoment(m, width, height);
        r->pixman = std::make_unique<PixmanReplay>(r->frame);
        r->target = zv::Framebuffer(width, height);
        r->renderer.setViewProjection(r->frame.viewProjection);
        r->renderer.beginFrame();
        for (const zv::DrawCommand& c : r->frame.commands) r->renderer.submit(c);
        if (r->frame.error.empty()) {
            prime(*r);
            // Drawn over the frame before, the moment must be its whole redraw on every tier.
            for (KernelTier tier : tiers) {
                const KernelTier previous = zv::raster::setKernelTier(tier);
                drawWhole(*r);
                drawIncrementally(*r);
                zv::raster::setKernelTier(previous);
                if (r->work.pixels != r->target.pixels) {
                    size_t differing = 0;
                    for (size_t i = 0; i < r->work.pixels.size(); i += 4)
                        differing += std::memcmp(&r->work.pixels[i], &r->target.pixels[i], 4) != 0 ? 1 : 0;
                    std::fprintf(stderr, "zv_scenes_bench: %s on %s drawn incrementally differs from its whole redraw in %zu pixels\n",
                                 m.name, kTierNames[static_cast<int>(tier)], differing);
                    wrong = true;
                }
            }
        }
        if (shots && *shots && r->frame.error.empty()) writeShots(shots, *r);
        if (const char* profile = std::getenv("ZV_SCENES_PROFILE"); profile && std::strstr(m.name, profile))
            for (KernelTier tier : tiers) {
                const KernelTier previous = zv::raster::setKernelTier(tier);
                profileCommands(*r);
                zv::raster::setKernelTier(previous);
            }
        Recorded* rec = r.get();
        recordings()[m.name] = std::move(r);
        for (zv::raster::KernelTier tier : tiers) {
            const std::string name = std::string("Scene/") + m.name + "/" + kTierNames[static_cast<int>(tier)];
            benchmark::RegisterBenchmark(name.c_str(), [rec, tier](benchmark::State& s) { runMoment(s, rec, tier); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    if (wrong) {
        std::fprintf(stderr, "zv_scenes_bench: incremental frames differ from whole redraws; not measuring\n");
        return 1;
    }
    benchmark::AddCustomContext("frame", std::to_string(width) + "x" + std::to_string(height));
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
