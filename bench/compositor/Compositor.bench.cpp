// Our renderer against pixman on three 1024 × 768 frames (single core, bilinear, premultiplied).
// Prints ms per frame for each peer and the ratio ours / pixman.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/compositor/Workloads.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"

namespace zv::bench {
namespace {

// Indexed as m[row][column] and applied to column vectors (x, y, 1). Doubles hold the precision
// through the inversions until the values are rounded for pixman.
struct Mat3 {
    double m[3][3];
};

// The product applies b first, then a. The result has to start at zero because the loop adds into
// it.
Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

// The adjugate divided by the determinant. The matrix must be invertible: a draw with a zero scale
// has determinant 0 and no inverse.
Mat3 inverse(const Mat3& a) {
    const auto& m = a.m;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

// Read from right to left: an ordinary draw is scaled, rotated, then moved. A page turns about the
// vertical axis through its origin and ignores degrees, sx and sy.
Mat4 nodeToWorld(const Draw& d) {
    if (d.page) return Mat4::translation(d.x, d.y, 0) * Mat4::rotationY(-d.pageDegrees);
    return Mat4::translation(d.x, d.y, 0) * Mat4::rotationZ(-d.degrees) * Mat4::scaling(d.sx, d.sy, 1);
}

// A page starts at x = 0, so its left edge lies on the turning axis; other pictures are centred on
// their origin. A 200 × 100 source gives {-100, -50, 200, 100}, or {0, -50, 200, 100} as a page.
Rect nodeRect(const Draw& d, const Source& s) {
    if (d.page) return {0, -s.h / 2.0f, static_cast<float>(s.w), static_cast<float>(s.h)};
    return {-s.w / 2.0f, -s.h / 2.0f, static_cast<float>(s.w), static_cast<float>(s.h)};
}

// Pixel → texel for pixman, from the same matrices our renderer uses.
Mat3 pixelToTexel(const Draw& d, const Source& s) {
    const Mat4 m = Renderer::defaultProjection(kFrameW, kFrameH, kFrameW, kFrameH) * nodeToWorld(d);
    Mat3 g;
    // The quad lies at z = 0, so the z column adds nothing, and the depth row is not needed for a
    // position. Dropping both leaves a 3 × 3 map from node to pixel that keeps the perspective
    // row.
    const int rows[3] = {0, 1, 3}, cols[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g.m[i][j] = m.at(rows[i], cols[j]);
    // For a centred 200 × 100 source, minX is -100 and maxY is 50, so node point (-100, 50)
    // becomes texel (0, 0) and (100, -50) becomes (200, 100).
    const Rect r = nodeRect(d, s);
    // texel u = x − minX, v = maxY − y
    const Mat3 nodeToTexel{{{1, 0, -r.minX()}, {0, -1, r.maxY()}, {0, 0, 1}}};
    return mul(nodeToTexel, inverse(g));
}

// The common face of both renderers; drawFrame is the part that is timed, so set-up belongs in the
// constructors.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void drawFrame(const Workload& w) = 0;
};

// Keeps a pointer to the source list, which must outlive the peer. Textures are made in the same
// order as the sources, so one Draw::source index serves both.
class OurPeer : public Peer {
public:
    explicit OurPeer(const std::vector<Source>& sources) : m_frame(kFrameW, kFrameH) {
        for (const Source& s : sources) m_textures.emplace_back(Texture::createWithPixels(s.w, s.h, s.px, "bench"));
        m_sources = &sources;
    }
    // Quads are queued by submit and drawn into m_frame by render. Opacity travels as the alpha of
    // a white colour.
    void drawFrame(const Workload& w) override {
        m_renderer.beginFrame();
        for (const Draw& d : w.draws) {
            const Source& s = (*m_sources)[static_cast<size_t>(d.source)];
            m_renderer.submit(makeQuad(m_textures[static_cast<size_t>(d.source)].get(), nodeRect(d, s),
                                       Color4B(255, 255, 255, d.opacity), nodeToWorld(d), 0,
                                       d.additive ? BlendFunc::additive() : BlendFunc::normal()));
        }
        m_renderer.render(m_frame);
        // Keeps the compiler from treating the pixels as unused and dropping the work.
        benchmark::DoNotOptimize(m_frame.pixels.data());
    }
    const Framebuffer& frame() const { return m_frame; }

private:
    const std::vector<Source>* m_sources = nullptr;
    std::vector<Ref<Texture>> m_textures;
    Renderer m_renderer;
    Framebuffer m_frame;
};

class PixmanPeer : public Peer {
public:
    // Takes its own copy of the sources because pixman images use the given pixel memory directly.
    // Neither m_sources nor the pixels of m_frame may be reallocated while the images exist.
    explicit PixmanPeer(std::vector<Source> sources) : m_sources(std::move(sources)), m_frame(kFrameW, kFrameH) {
        m_dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, kFrameW, kFrameH,
                                         reinterpret_cast<uint32_t*>(m_frame.pixels.data()), kFrameW * 4);
        for (Source& s : m_sources) {
            pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8b8g8r8, s.w, s.h,
                                                           reinterpret_cast<uint32_t*>(s.px.data()), s.w * 4);
            pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            m_images.push_back(img);
        }
    }
    // The body runs before the members are destroyed, so the images are released while their pixel
    // memory is still there.
    ~PixmanPeer() override {
        for (pixman_image_t* img : m_images) pixman_image_unref(img);
        pixman_image_unref(m_dst);
    }
    void drawFrame(const Workload& w) override {
        for (const Draw& d : w.draws) {
            const Source& s = m_sources[static_cast<size_t>(d.source)];
            // Relative to the draw's centre pixel, scaled so the 16.16 entries keep their precision.
            const int ox = static_cast<int>(d.x), oy = kFrameH - static_cast<int>(d.y);
            // Shifts the map's origin to (ox, oy); the composite call subtracts the same offset
            // from its source position. With ox = 300 and a box starting at pixel 250, the source
            // x passed is -50.
            Mat3 h = mul(pixelToTexel(d, s), Mat3{{{1, 0, double(ox)}, {0, 1, double(oy)}, {0, 0, 1}}});
            // Affine maps keep their last row (pixman's fast paths need it exact); a projective one
            // is scaled so its small perspective terms keep precision in 16.16.
            double k = 1.0 / h.m[2][2];
            if (d.page) {
                double big = 0;
                for (auto& row : h.m)
                    for (double v : row) big = std::max(big, std::abs(v));
                // Scaling a whole projective matrix leaves the map unchanged, since the result is
                // divided by its third component. The largest entry becomes 8192, and 8192 * 65536
                // = 2^29 fits the signed 32-bit fixed-point type.
                k = 8192.0 / big;
            }
            pixman_transform_t t;
            // 16.16 fixed point stores 1.0 as 65536, so 0.5 becomes 32768.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) t.matrix[i][j] = static_cast<pixman_fixed_t>(std::lround(h.m[i][j] * k * 65536));
            if (!d.page) {
                t.matrix[2][0] = t.matrix[2][1] = 0;
                t.matrix[2][2] = pixman_fixed_1;
            }
            pixman_image_t* src = m_images[static_cast<size_t>(d.source)];
            // The transform stays on the shared source image, so it has to be set again for each
            // draw.
            pixman_image_set_transform(src, &t);
            pixman_image_t* mask = nullptr;
            if (d.opacity != 255) {
                // Multiplying by 257 widens 8 bits to 16 over the full range: 255 gives 65535 and
                // 128 gives 32896. Full opacity needs no mask.
                const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(d.opacity * 257)};
                mask = pixman_image_create_solid_fill(&c);
            }
            // Only the pixels the picture can reach (pixman visits every pixel of the rectangle).
            const Mat3 toPixel = inverse(pixelToTexel(d, s));
            // The bounds start inside out, so the first corner replaces all four.
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            // One texel of margin on each side takes in the soft edge that bilinear filtering
            // draws beyond the picture.
            for (double u : {-1.0, s.w + 1.0})
                for (double v : {-1.0, s.h + 1.0}) {
                    const auto& m = toPixel.m;
                    // The perspective divisor, which hides the Workload parameter w inside this
                    // loop. It stays constant for affine draws and varies across a turned page.
                    const double w = m[2][0] * u + m[2][1] * v + m[2][2];
                    const double px = (m[0][0] * u + m[0][1] * v + m[0][2]) / w, py = (m[1][0] * u + m[1][1] * v + m[1][2]) / w;
                    x0 = std::min(x0, px); x1 = std::max(x1, px); y0 = std::min(y0, py); y1 = std::max(y1, py);
                }
            // Rounded outwards, then clipped to the frame: bounds of -12.4 and 90.2 give pixels 0
            // up to, but not including, 91. A draw wholly outside gives an empty box and is
            // skipped.
            const int bx0 = std::max(0, static_cast<int>(std::floor(x0))), by0 = std::max(0, static_cast<int>(std::floor(y0)));
            const int bx1 = std::min(kFrameW, static_cast<int>(std::ceil(x1))), by1 = std::min(kFrameH, static_cast<int>(std::ceil(y1)));
            if (bx1 > bx0 && by1 > by0)
                pixman_image_composite32(d.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, m_dst, bx0 - ox, by0 - oy,
                                         bx0, by0, bx0, by0, bx1 - bx0, by1 - by0);
            if (mask) pixman_image_unref(mask);
        }
        benchmark::DoNotOptimize(m_frame.pixels.data());
    }

private:
    std::vector<Source> m_sources;
    std::vector<pixman_image_t*> m_images;
    Framebuffer m_frame;
    pixman_image_t* m_dst = nullptr;
};

const std::vector<Source>& sources() {
    static const std::vector<Source> s = makeSources();
    return s;
}

// Built once at first use and kept until exit. The registered benchmarks hold references to its
// elements, so the vector must not change afterwards.
const std::vector<Workload>& workloads() {
    static const std::vector<Workload> w = makeWorkloads();
    return w;
}

void runPeer(benchmark::State& state, Peer& peer, const Workload& w) {
    for (auto _ : state) peer.drawFrame(w);
}

// Collects real time per run so the summary can print ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // The base class still prints its usual table. Aggregates such as means are left out of the
    // map, and a later run of the same name replaces the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                m_ms[r.benchmark_name()] = r.GetAdjustedRealTime();  // in the runs' unit, ms
    }
    void printSummary() const {
        std::printf("\n%-8s %12s %12s %8s\n", "frame", "ours ms", "pixman ms", "ratio");
        for (const Workload& w : workloads()) {
            const auto a = m_ms.find(std::string("ours/") + w.name), b = m_ms.find(std::string("pixman/") + w.name);
            // A frame lacking either result, for example because of a benchmark filter, gets no
            // summary row.
            if (a == m_ms.end() || b == m_ms.end()) continue;
            // A ratio below 1 means our renderer was faster: 2 ms against 4 ms prints 0.500.
            std::printf("%-8s %12.3f %12.3f %8.3f\n", w.name, a->second, b->second, a->second / b->second);
        }
    }

private:
    std::map<std::string, double> m_ms;
};

}  // namespace
}  // namespace zv::bench

int main(int argc, char** argv) {
    using namespace zv::bench;
    // ZV_NARROW=1 measures the kernels a CPU without AVX2 gets (SSSE3 where present) on a machine
    // that has wider ones; ZV_KERNELS=sse2, ssse3 or avx2 picks a tier (at most what the CPU has).
    if (const char* narrow = std::getenv("ZV_NARROW"); narrow && *narrow && *narrow != '0')
        zv::raster::setWideKernels(false);
    if (const char* kernels = std::getenv("ZV_KERNELS"); kernels && *kernels) {
        const std::string k = kernels;
        // Any non-empty value other than sse2 or ssse3 asks for AVX2.
        zv::raster::setKernelTier(k == "sse2" ? zv::raster::KernelTier::Sse2
                                  : k == "ssse3" ? zv::raster::KernelTier::Ssse3
                                                 : zv::raster::KernelTier::Avx2);
    }
    // Indexed by the tier's numeric value, so the names must stay in the order of KernelTier. What
    // is printed is the tier reported back, not the one requested.
    static const char* const kTierNames[] = {"SSE2", "SSSE3", "AVX2"};
    std::printf("pixel kernels: %s\n", kTierNames[static_cast<int>(zv::raster::kernelTier())]);
    // Static, so the benchmark functions can use both peers without capturing them.
    static OurPeer ours(sources());
    static PixmanPeer theirs(sources());
    for (const Workload& w : workloads()) {
        // The ours/ and pixman/ prefixes must match the keys that printSummary looks up.
        // Registration only stores the function; the frames are drawn in RunSpecifiedBenchmarks.
        benchmark::RegisterBenchmark((std::string("ours/") + w.name).c_str(),
                                     [&w](benchmark::State& s) { runPeer(s, ours, w); })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("pixman/") + w.name).c_str(),
                                     [&w](benchmark::State& s) { runPeer(s, theirs, w); })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
