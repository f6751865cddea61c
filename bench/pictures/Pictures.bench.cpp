// Scene switches wait for their pictures: every PNG of the asset package decoded to premultiplied
// RGBA, from bytes already in memory, by
//   decodeAll/ours     decodePng (the engine's reader of the shipped form, libdeflate's inflate,
//                   unfiltered and premultiplied row by row)
//   decodeAll/libpng   the general decoder (libpng and zlib), then premultiplied: the engine before
//   decodeAll/libspng  libspng (with zlib), then premultiplied
// Counters: ms for the whole package and MB/s of decoded pixels. Every decoder's pixels are
// checked against libpng's once before timing.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Image.hpp"

namespace {

struct File {
    std::string name;
    std::vector<uint8_t> bytes;
};

const std::vector<File>& pictures() {
    static const std::vector<File> all = [] {
        std::vector<File> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ZV_PACKAGE_DIR)) {
            if (entry.path().extension() != ".png") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files.push_back({entry.path().filename().string(),
                             std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
        }
        return files;
    }();
    return all;
}

std::optional<zv::Image> withSpng(const std::vector<uint8_t>& bytes) {
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) return std::nullopt;
    std::optional<zv::Image> out;
    size_t size = 0;
    spng_ihdr ihdr{};
    if (spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 && spng_get_ihdr(ctx, &ihdr) == 0 &&
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        zv::Image image;
        image.width = static_cast<int>(ihdr.width);
        image.height = static_cast<int>(ihdr.height);
        image.pixels.resize(size);
        if (spng_decode_image(ctx, image.pixels.data(), size, SPNG_FMT_RGBA8, 0) == 0) {
            zv::premultiplyAlpha(image.pixels.data(), static_cast<size_t>(image.width) * image.height);
            out = std::move(image);
        }
    }
    spng_ctx_free(ctx);
    return out;
}

using Decoder = std::optional<zv::Image> (*)(const File&);
std::optional<zv::Image> ours(const File& f) { return zv::decodePng(f.bytes, f.name); }
std::optional<zv::Image> libpng(const File& f) { return zv::decodePngGeneral(f.bytes.data(), f.bytes.size(), f.name); }
std::optional<zv::Image> libspng(const File& f) { return withSpng(f.bytes); }

void decodeAll(benchmark::State& state, Decoder decode) {
    const auto& files = pictures();
    if (files.empty()) {
        state.SkipWithError("no pictures in the package (build the assets target)");
        return;
    }
    for (const File& f : files) {
        const auto mine = decode(f), reference = libpng(f);
        if (!mine || !reference || mine->pixels != reference->pixels) {
            state.SkipWithError(("different pixels: " + f.name).c_str());
            return;
        }
    }
    double pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const File& f : files) {
            auto image = decode(f);
            benchmark::DoNotOptimize(image);
            pixels += image ? static_cast<double>(image->pixels.size()) : 0;
        }
    }
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["MB_per_s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(decodeAll, ours, &ours)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAll, libpng, &libpng)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decodeAll, libspng, &libspng)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
