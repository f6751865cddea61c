// Skeleton runtime costs:
//  - parsing a big generated rig (100 bones, 20 animations) against building a node on the
//    already loaded data, which is what the game's skeleton-data cache buys (want >= 20x);
//  - one frame (update + draw commands) of 30 animated characters;
//  - the JSON library peers on the same file: simdjson DOM (used) vs nlohmann::json;
//  - ten of the game's characters, 300 units tall, animated and rasterised into a 1024 × 768
//    frame on each pixel-kernel tier (want <= 1 ms of draw).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <string>
#include <vector>

#include <chrono>
#include <filesystem>

#include "engine/base/RefCounted.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/skeleton/SkeletonJson.hpp"

namespace {

using namespace zv;
using namespace zv::skeleton;

constexpr int kBones = 100;
constexpr int kSlots = 60;
constexpr int kAnimations = 20;
constexpr int kKeys = 6;

std::string generatedAtlas() {
    std::string s = "rig.png\nsize: 1024,1024\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < kSlots; ++i) {
        char line[200];
        std::snprintf(line, sizeof line, "part%d\n  rotate: %s\n  xy: %d, %d\n  size: 60, 40\n  orig: 64, 48\n"
                      "  offset: 2, 4\n  index: -1\n", i, i % 3 == 0 ? "true" : "false", (i % 10) * 100, (i / 10) * 100);
        s += line;
    }
    return s;
}

std::string generatedJson() {
    std::string s = R"({"skeleton":{"spine":"3.8.99","width":400,"height":600},"bones":[{"name":"root"})";
    char buf[400];
    for (int i = 1; i < kBones; ++i) {
        // A bushy tree: each bone hangs off one of the few before it.
        std::snprintf(buf, sizeof buf, R"(,{"name":"b%d","parent":"%s","length":30,"x":%d,"y":%d,"rotation":%d})", i,
                      i < 4 ? "root" : ("b" + std::to_string(i / 2)).c_str(), 10 + i % 7, i % 5, (i * 37) % 360);
        s += buf;
    }
    s += R"(],"slots":[)";
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(buf, sizeof buf, R"(%s{"name":"s%d","bone":"b%d","attachment":"part%d"})", i ? "," : "", i,
                      1 + (i * 3) % (kBones - 1), i);
        s += buf;
    }
    s += R"(],"skins":[{"name":"default","attachments":{)";
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(buf, sizeof buf, R"(%s"s%d":{"part%d":{"x":12.5,"y":-3.25,"rotation":%d,"width":64,"height":48}})",
                      i ? "," : "", i, i, (i * 11) % 90);
        s += buf;
    }
    s += R"(}}],"animations":{)";
    for (int a = 0; a < kAnimations; ++a) {
        std::snprintf(buf, sizeof buf, R"(%s"anim%d":{"bones":{)", a ? "," : "", a);
        s += buf;
        for (int b = 1; b < kBones; ++b) {
            std::snprintf(buf, sizeof buf, R"(%s"b%d":{"rotate":[)", b > 1 ? "," : "", b);
            s += buf;
            for (int k = 0; k < kKeys; ++k) {
                std::snprintf(buf, sizeof buf, R"(%s{"time":%.4f,"angle":%.3f,"curve":0.25,"c3":0.75})", k ? "," : "",
                              k * 0.2667, ((a + b + k) * 13 % 60) - 30.0);
                s += buf;
            }
            s += R"(],"translate":[)";
            for (int k = 0; k < kKeys; ++k) {
                std::snprintf(buf, sizeof buf, R"(%s{"time":%.4f,"x":%.2f,"y":%.2f})", k ? "," : "", k * 0.2667,
                              (k % 3) * 1.5, (k % 2) * -2.0);
                s += buf;
            }
            s += "]}";
        }
        s += R"(},"slots":{"s0":{"color":[{"color":"ffffffff"},{"time":1.3,"color":"ff8080c0"}]}}})";
    }
    s += "}}";
    return s;
}

const std::string& atlasText() { static const std::string s = generatedAtlas(); return s; }
const std::string& jsonText() { static const std::string s = generatedJson(); return s; }

AtlasTextureLoader sharedTexture() {
    static Ref<Texture> texture = Texture::createWithPixels(1024, 1024, std::vector<uint8_t>(1024 * 1024 * 4, 255), "rig");
    return [](const std::string&) { return texture.get(); };
}

Ref<SkeletonData> parse() {
    Ref<Atlas> atlas = Atlas::parse(atlasText(), "", "rig.atlas", sharedTexture());
    SkeletonJson reader(atlas.get());
    return reader.read(jsonText(), "rig.json");
}

void BM_ParseAtlasAndSkeleton(benchmark::State& state) {
    for (auto _ : state) {
        Ref<SkeletonData> data = parse();
        if (!data) state.SkipWithError("generated rig failed to load");
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jsonText().size() + atlasText().size()));
}
BENCHMARK(BM_ParseAtlasAndSkeleton)->Unit(benchmark::kMicrosecond);

void BM_BuildNodeOnLoadedData(benchmark::State& state) {
    Ref<SkeletonData> data = parse();
    for (auto _ : state) {
        Ref<SkeletonAnimation> node = SkeletonAnimation::createWithData(data.get());
        node->setAnimation(0, "anim0", true);
        benchmark::DoNotOptimize(node.get());
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_BuildNodeOnLoadedData)->Unit(benchmark::kMicrosecond);

void BM_FrameOf30Characters(benchmark::State& state) {
    Ref<SkeletonData> data = parse();
    std::vector<Ref<SkeletonAnimation>> crowd;
    for (int i = 0; i < 30; ++i) {
        crowd.emplace_back(SkeletonAnimation::createWithData(data.get()));
        crowd.back()->setAnimation(0, "anim" + std::to_string(i % kAnimations), true);
        crowd.back()->update(0.037f * float(i));  // spread the phases
    }
    AutoreleasePool::current().drain();
    std::vector<DrawCommand> commands;
    for (auto _ : state) {
        commands.clear();
        for (auto& node : crowd) {
            node->update(1.0f / 60.0f);
            node->buildDrawCommands(commands, Mat4::identity());
        }
        benchmark::DoNotOptimize(commands.data());
    }
}
BENCHMARK(BM_FrameOf30Characters)->Unit(benchmark::kMicrosecond);

// Library peers: parse the rig's JSON into each library's DOM and visit every number, which is
// the part of loading that depends on the library.
double sumSimdjson(simdjson::dom::element e) {
    double sum = 0, d;
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY:
        for (auto child : simdjson::dom::array(e)) sum += sumSimdjson(child);
        break;
    case simdjson::dom::element_type::OBJECT:
        for (auto field : simdjson::dom::object(e)) sum += sumSimdjson(field.value);
        break;
    default:
        if (e.get_double().get(d) == simdjson::SUCCESS) sum += d;
    }
    return sum;
}

double sumNlohmann(const nlohmann::json& j) {
    double sum = 0;
    if (j.is_structured()) {
        for (const auto& child : j) sum += sumNlohmann(child);
    } else if (j.is_number()) {
        sum += j.get<double>();
    }
    return sum;
}

void BM_JsonDom_simdjson(benchmark::State& state) {
    simdjson::dom::parser parser;
    for (auto _ : state) {
        const simdjson::padded_string padded(jsonText());
        simdjson::dom::element doc;
        if (parser.parse(padded).get(doc) != simdjson::SUCCESS) state.SkipWithError("parse");
        benchmark::DoNotOptimize(sumSimdjson(doc));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jsonText().size()));
}
BENCHMARK(BM_JsonDom_simdjson)->Unit(benchmark::kMicrosecond);

void BM_JsonDom_nlohmann(benchmark::State& state) {
    for (auto _ : state) {
        const nlohmann::json doc = nlohmann::json::parse(jsonText(), nullptr, false);
        if (doc.is_discarded()) state.SkipWithError("parse");
        benchmark::DoNotOptimize(sumNlohmann(doc));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(jsonText().size()));
}
BENCHMARK(BM_JsonDom_nlohmann)->Unit(benchmark::kMicrosecond);

// Ten characters of the asset package side by side, each scaled to 300 units tall and playing
// its first animation; the counter draw_ms is the rasteriser's share of the frame (the clear
// included), pixels the pixels the characters cover.
void BM_TenCharactersDrawn(benchmark::State& state) {
    const auto tier = static_cast<raster::KernelTier>(state.range(0));
    const std::filesystem::path package = ZV_PACKAGE_DIR;
    if (!std::filesystem::exists(package / "Ombrel")) {
        state.SkipWithError("asset package not built");
        return;
    }
    FileUtils::instance().setAssetRoot(package.string());
    FileUtils::instance().setSearchPaths({"Ombrel"});
    static const char* const kNames[] = {"Bade_papa", "Bhai_1", "Boy's Side Father", "Boy's SideMom", "Boy's_Father_Jan",
                                         "Boy's_Front_Mom_Jan", "Dada_Flower", "Dada_SIDE1", "Girl Mom Front", "Bade_papa"};
    std::vector<Ref<SkeletonAnimation>> crowd;
    for (int i = 0; i < 10; ++i) {
        const std::string name = kNames[i];
        Ref<SkeletonAnimation> node = SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
        if (!node) {
            state.SkipWithError(("cannot load " + name).c_str());
            return;
        }
        const auto& animations = node->getSkeletonData()->animations();
        if (!animations.empty()) node->setAnimation(0, animations.front().name(), true);
        node->update(0.1f * float(i));
        const float height = std::max(1.0f, node->getSkeletonBounds().size.height);
        node->setScale(300.0f / height);
        node->setPosition(60.0f + 95.0f * float(i), i % 2 ? 60.0f : 400.0f);
        crowd.push_back(node);
    }
    AutoreleasePool::current().drain();
    const raster::KernelTier previous = raster::setKernelTier(tier);
    Renderer renderer;
    Framebuffer frame(1024, 768);
    // One frame drawn outside Renderer::render first: what the rasterizer finds once per atlas
    // region and keeps is found there, so the frames counted (and callgrind's) are steady ones.
    renderer.beginFrame();
    for (auto& node : crowd) node->visit(renderer, Mat4::identity(), true);
    for (const DrawCommand& c : renderer.commands()) raster::drawCommand(c, renderer.viewProjection(), frame, {0, 0, 1024, 768});
    double drawMs = 0, clearMs = 0;
    for (auto _ : state) {
        renderer.beginFrame();
        for (auto& node : crowd) {
            node->update(1.0f / 60.0f);
            node->visit(renderer, Mat4::identity(), true);
        }
        const auto t0 = std::chrono::steady_clock::now();
        frame.clear({40, 60, 80, 255});
        const auto t1 = std::chrono::steady_clock::now();
        renderer.render(frame);
        const auto t2 = std::chrono::steady_clock::now();
        drawMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
        clearMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    raster::setKernelTier(previous);
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_ms"] = drawMs / frames;
    // The frame's clear (a 3 MB fill, the same on every tier) is part of draw_ms.
    state.counters["clear_ms"] = clearMs / frames;
    state.counters["commands"] = double(renderer.commands().size());
    state.counters["pixels"] = double(renderer.lastFrameStats().pixelsCovered);
}
BENCHMARK(BM_TenCharactersDrawn)
    ->ArgName("tier")
    ->Arg(static_cast<int>(raster::KernelTier::Sse2))
    ->Arg(static_cast<int>(raster::KernelTier::Ssse3))
    ->Arg(static_cast<int>(raster::KernelTier::Avx2))
    ->Unit(benchmark::kMillisecond);

// The same forty frames every run, for instruction counts under callgrind, which stay comparable
// between builds only over the same frames (the characters move from frame to frame):
//   valgrind --tool=callgrind --toggle-collect='zv::Renderer::render(zv::Framebuffer&)' \
//       zv_skeleton_bench --benchmark_filter='TenCharactersFortyFrames.*tier:0'
BENCHMARK(BM_TenCharactersDrawn)
    ->Name("BM_TenCharactersFortyFrames")
    ->ArgName("tier")
    ->Arg(static_cast<int>(raster::KernelTier::Sse2))
    ->Arg(static_cast<int>(raster::KernelTier::Ssse3))
    ->Arg(static_cast<int>(raster::KernelTier::Avx2))
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
