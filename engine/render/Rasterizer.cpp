#include "engine/render/Rasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/PerspectiveMap.hpp"
#include "engine/render/PortableKernels.hpp"
#include "engine/render/ResampledPictures.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"

#ifdef __SSE2__
#include <immintrin.h>
#define ZV_AVX2 __attribute__((target("avx2")))
#define ZV_SSSE3 __attribute__((target("ssse3")))
#endif

namespace zv::raster {

namespace {

// Homogeneous w below this is behind (or at) the eye and gets clipped away.
constexpr double kNearW = 1e-3;
// Texture coordinates are 16.16 fixed point; the filter uses 7-bit weights and truncates, so an
// opaque texel stays opaque and the result never exceeds its alpha.
constexpr int kFixOne = 1 << 16;
// Perspective spans are mapped exactly every this many pixels and linearly in between.
constexpr int kPerspectiveStep = 16;

// Pixels of the rows drawn so far (the frame statistics' "pixels covered").
uint64_t g_covered = 0;

// Rounding of values already cut to a few pixels beyond a clip (no library call without SSE4.1).
inline int floorToInt(double v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<double>(i) > v ? 1 : 0);
}
inline int ceilToInt(double v) { return -floorToInt(-v); }

// An occluder made ready for cutting runs row by row. Its polygon is convex, so a row's pixels
// inside it lie right of every edge that bounds it on the left and left of every one on the
// right: each edge's line x = c + y·slope found once, a row costs a multiply-add per edge.
struct HiddenArea {
    double bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;  // the polygon's box
    ClipRect clip;
    int yFirst = 0, yEnd = 0;  // the rows whose centres may lie inside, within the clip
    int lefts = 0, rights = 0;
    double lc[4] = {}, ls[4] = {}, rc[4] = {}, rs[4] = {};

    explicit HiddenArea(const Occluder& o) : clip(o.clip) {
        bx0 = std::min({o.x[0], o.x[1], o.x[2], o.x[3]});
        bx1 = std::max({o.x[0], o.x[1], o.x[2], o.x[3]});
        by0 = std::min({o.y[0], o.y[1], o.y[2], o.y[3]});
        by1 = std::max({o.y[0], o.y[1], o.y[2], o.y[3]});
        if (!(std::isfinite(bx0) && std::isfinite(bx1) && std::isfinite(by0) && std::isfinite(by1))) return;
        const double cx = (o.x[0] + o.x[1] + o.x[2] + o.x[3]) / 4, cy = (o.y[0] + o.y[1] + o.y[2] + o.y[3]) / 4;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            if (o.y[i] == o.y[j]) continue;  // the rows' range bounds it
            const double slope = (o.x[j] - o.x[i]) / (o.y[j] - o.y[i]), c = o.x[i] - o.y[i] * slope;
            if (cx > c + cy * slope) {
                lc[lefts] = c;
                ls[lefts++] = slope;
            } else {
                rc[rights] = c;
                rs[rights++] = slope;
            }
        }
        if (lefts == 0 || rights == 0) return;  // degenerate: hides nothing
        yFirst = std::max(clip.y0, ceilToInt(std::clamp(by0 - 0.5, clip.y0 - 1.0, clip.y1 + 1.0)));
        yEnd = std::min(clip.y1, floorToInt(std::clamp(by1 - 0.5, clip.y0 - 1.0, clip.y1 + 1.0)) + 1);
    }

    // The pixels [x0, x1) of row y whose centres lie inside (Occluder::rowCover).
    void rowCover(int y, int& x0, int& x1) const {
        x0 = x1 = 0;
        if (y < yFirst || y >= yEnd) return;
        const double yc = y + 0.5;
        double xl = lc[0] + yc * ls[0], xr = rc[0] + yc * rs[0];
        for (int e = 1; e < lefts; ++e) xl = std::max(xl, lc[e] + yc * ls[e]);
        for (int e = 1; e < rights; ++e) xr = std::min(xr, rc[e] + yc * rs[e]);
        if (!(xl < xr)) return;
        x0 = std::max(clip.x0, ceilToInt(std::max(xl, clip.x0 - 1.0) - 0.5));
        x1 = std::min(clip.x1, floorToInt(std::min(xr, clip.x1 + 1.0) - 0.5) + 1);
    }
};

// What later opaque pictures hide, for the command being drawn (see setHiddenBy).
const HiddenArea* const* g_hidden = nullptr;
int g_hiddenCount = 0;

// What the opaque cores of a triangle list's parts hide, row by row: each row's spans with the
// part they belong to, in drawing order. A run of part k is cut by the spans of the parts after k.
// Found once a list, so that a row of a part costs a look at the few spans of that row rather
// than a test of every core near the part.
class CoreRows {
public:
    struct Span {
        int x0, x1;
        uint32_t owner;
    };

    void build(const std::vector<HiddenArea>& cores, const std::vector<uint32_t>& owners) {
        m_spans.clear();
        m_rowStart.clear();
        m_lastOwner = 0;
        m_y0 = m_y1 = 0;
        if (cores.empty()) return;
        m_y0 = INT32_MAX;
        m_y1 = INT32_MIN;
        for (const HiddenArea& c : cores) {
            if (c.yFirst >= c.yEnd) continue;
            m_y0 = std::min(m_y0, c.yFirst);
            m_y1 = std::max(m_y1, c.yEnd);
        }
        if (m_y0 >= m_y1) {
            m_y0 = m_y1 = 0;
            return;
        }
        m_rowStart.assign(static_cast<size_t>(m_y1 - m_y0) + 1, 0);
        m_found.clear();
        for (size_t k = 0; k < cores.size(); ++k) {
            for (int y = cores[k].yFirst; y < cores[k].yEnd; ++y) {
                int x0, x1;
                cores[k].rowCover(y, x0, x1);
                if (x1 <= x0) continue;
                m_found.push_back({y, {x0, x1, owners[k]}});
                ++m_rowStart[static_cast<size_t>(y - m_y0) + 1];
            }
            m_lastOwner = std::max(m_lastOwner, owners[k]);
        }
        for (size_t r = 1; r < m_rowStart.size(); ++r) m_rowStart[r] += m_rowStart[r - 1];
        // Placed row by row in the order found, so each row's spans stay in drawing order.
        m_spans.resize(m_found.size());
        m_fill.assign(m_rowStart.begin(), m_rowStart.end() - 1);
        for (const Found& f : m_found) m_spans[static_cast<size_t>(m_fill[static_cast<size_t>(f.y - m_y0)]++)] = f.span;
    }

    // True when a part after `part` hides something somewhere.
    [[nodiscard]] bool anyAfter(uint32_t part) const { return !m_spans.empty() && m_lastOwner > part; }

    // The spans of row y that parts after `part` hide: [from, to).
    void rowAfter(int y, uint32_t part, const Span*& from, const Span*& to) const {
        from = to = nullptr;
        if (y < m_y0 || y >= m_y1) return;
        const Span* first = m_spans.data() + m_rowStart[static_cast<size_t>(y - m_y0)];
        to = m_spans.data() + m_rowStart[static_cast<size_t>(y - m_y0) + 1];
        from = to;
        while (from > first && from[-1].owner > part) --from;
    }

private:
    struct Found {
        int y;
        Span span;
    };
    std::vector<Span> m_spans;
    std::vector<int> m_rowStart, m_fill;
    std::vector<Found> m_found;
    int m_y0 = 0, m_y1 = 0;
    uint32_t m_lastOwner = 0;
};

// While a triangle list is drawn: its parts' cores, and the part being drawn.
const CoreRows* g_coreRows = nullptr;
uint32_t g_part = 0;

// True when something may hide part of what the polygon being drawn covers.
inline bool anyHidden() { return g_hiddenCount > 0 || (g_coreRows && g_coreRows->anyAfter(g_part)); }

// Calls f(a, b) for the runs of [x0, x1) on row y that nothing drawn later hides, left to right.
template <class F>
void forEachVisible(int y, int x0, int x1, F&& f) {
    const CoreRows::Span *spanFrom = nullptr, *spanTo = nullptr;
    if (g_coreRows) g_coreRows->rowAfter(y, g_part, spanFrom, spanTo);
    if (g_hiddenCount == 0 && spanFrom == spanTo) {
        f(x0, x1);
        return;
    }
    // Two buffers of runs, cut from one into the other.
    int runs[2][2][8], n = 1, cur = 0;
    runs[0][0][0] = x0;
    runs[0][1][0] = x1;
    // Each cut splits a run at most in two; past four runs the rest is drawn as it stands.
    auto cut = [&](int h0, int h1) {
        const int* from = runs[cur][0];
        const int* to = runs[cur][1];
        int* nf = runs[cur ^ 1][0];
        int* nt = runs[cur ^ 1][1];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const int a = from[i], b = to[i];
            if (h1 <= a || h0 >= b) { nf[m] = a; nt[m++] = b; continue; }
            if (a < h0) { nf[m] = a; nt[m++] = h0; }
            if (h1 < b) { nf[m] = h1; nt[m++] = b; }
        }
        n = m;
        cur ^= 1;
    };
    // A narrow core inside the runs (it would split one in two) hides less than a second run's
    // set-up costs: it is left out.
    constexpr int kWorthSplitting = 12;
    for (const CoreRows::Span* sp = spanFrom; sp != spanTo && n > 0 && n <= 4; ++sp) {
        if (sp->x1 - sp->x0 < kWorthSplitting && sp->x0 > runs[cur][0][0] && sp->x1 < runs[cur][1][n - 1]) continue;
        cut(sp->x0, sp->x1);
    }
    for (int k = 0; k < g_hiddenCount && n > 0 && n <= 4; ++k) {
        int h0, h1;
        g_hidden[k]->rowCover(y, h0, h1);
        if (h1 > h0) cut(h0, h1);
    }
    const int* from = runs[cur][0];
    const int* to = runs[cur][1];
    for (int i = 0; i < n; ++i) f(from[i], to[i]);
}

struct Vec3d {
    double x = 0, y = 0, w = 1;
};

struct Mat3d {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    [[nodiscard]] Vec3d apply(double x, double y, double w = 1) const {
        return {m[0][0] * x + m[0][1] * y + m[0][2] * w, m[1][0] * x + m[1][1] * y + m[1][2] * w,
                m[2][0] * x + m[2][1] * y + m[2][2] * w};
    }
};

Mat3d operator*(const Mat3d& a, const Mat3d& b) {
    Mat3d r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

bool invert(const Mat3d& a, Mat3d& out) {
    const auto& m = a.m;
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!(std::abs(det) > 1e-300) || !std::isfinite(det)) return false;
    const double k = 1.0 / det;
    out.m[0][0] = c00 * k;
    out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    out.m[1][0] = c01 * k;
    out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    out.m[2][0] = c02 * k;
    out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    return true;
}

// Node (x, y, 0, 1) to homogeneous pixels (X, Y, W): the z column and row drop out.
Mat3d planeToPixels(const Mat4& m) {
    Mat3d g;
    const int rows[3] = {0, 1, 3}, cols[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g.m[i][j] = m.at(rows[i], cols[j]);
    return g;
}

// 16.16 fixed point in 64 bits, unclamped (a row's map at pixel 0 may lie far outside).
int64_t toFixed64(double v) {
    const double x = v * kFixOne;
    if (!(x == x)) return 0;
    if (x > 4e18 || x < -4e18) return x > 0 ? INT64_C(4000000000000000000) : -INT64_C(4000000000000000000);
    int64_t r = static_cast<int64_t>(x);
    const double rest = x - static_cast<double>(r);
    if (rest >= 0.5) ++r;
    else if (rest <= -0.5) --r;
    return r;
}

// Back to the sampler's 32 bits, as toFixed clamps.
int32_t clampFixed(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -30000LL * kFixOne, 30000LL * kFixOne));
}

int32_t toFixed(double v) {
    // Far outside any texture; keeps the conversion defined for points near the horizon.
    v = std::clamp(v, -30000.0, 30000.0);
    // std::lround without the library call (a hot spot of the perspective sampler): truncate,
    // then round half away from zero on the exact remainder. NaN gives 0, as lround's result did.
    const double x = v * kFixOne;
    if (!(x == x)) return 0;
    int64_t r = static_cast<int64_t>(x);
    const double rest = x - static_cast<double>(r);
    if (rest >= 0.5) ++r;
    else if (rest <= -0.5) --r;
    return static_cast<int32_t>(r);
}

// (to − from) / (n − 1), truncated: the per-pixel step between two exactly mapped points of a
// perspective row. A whole step divides by a constant (a multiply, not a 64-bit division, two of
// which per step were a hot spot of the turning page).
inline int32_t stepOver(int32_t from, int32_t to, int n) {
    const int64_t d = static_cast<int64_t>(to) - from;
    if (n == kPerspectiveStep) return static_cast<int32_t>(d / (kPerspectiveStep - 1));
    return n > 1 ? static_cast<int32_t>(d / (n - 1)) : 0;
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct Target {
    Px* pixels = nullptr;
    int width = 0;
    ClipRect clip;
    [[nodiscard]] Px* row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * width; }
};

// The texels a draw may read: [x0, x1) × [y0, y1); outside is transparent (frames) or clamped.
struct TexView {
    const Px* texels = nullptr;
    int stride = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] const Px* row(int y) const { return texels + static_cast<ptrdiff_t>(y) * stride; }
};

struct Scratch {
    std::vector<uint32_t> spanStore;
    std::vector<int32_t> colIndex;
    std::vector<int32_t> colWeight;
    std::vector<int32_t> spreadWeight;
    std::vector<int16_t> pairs;
    std::vector<int16_t> filteredRows[2];  // horizontally filtered texel rows, see drawAxisAligned
    std::vector<uint8_t> byteWeight;       // per column (128 − w, w) four times, for the SSSE3 kernels
    std::vector<uint32_t> zeroStore;
    Px* span() { return spanStore.data(); }
    const Px* zeroRow() { return zeroStore.data(); }
    void reserve(int width, int texWidth) {
        if (spanStore.size() < static_cast<size_t>(width) + 8) spanStore.resize(static_cast<size_t>(width) + 8);
        if (colIndex.size() < static_cast<size_t>(width) + 8) {
            colIndex.resize(static_cast<size_t>(width) + 8);
            colWeight.resize(static_cast<size_t>(width) + 8);
        }
        if (pairs.size() < (static_cast<size_t>(texWidth) + 4) * 8) pairs.resize((static_cast<size_t>(texWidth) + 4) * 8);
        if (zeroStore.size() < static_cast<size_t>(texWidth) + 4) zeroStore.assign(static_cast<size_t>(texWidth) + 4, 0);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// ---- sampling ---------------------------------------------------------------------------

inline uint32_t lerpTexels(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int wx, int wy) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        const int32_t a = (tl >> c) & 0xff, b = (tr >> c) & 0xff, d = (bl >> c) & 0xff, e = (br >> c) & 0xff;
        const int32_t top = a * (128 - wy) + d * wy, bot = b * (128 - wy) + e * wy;
        const int32_t v = (top * (128 - wx) + bot * wx) >> 14;
        out |= static_cast<uint32_t>(v) << c;
    }
    return out;
}

// Bilinear taps that may fall outside the frame: those read as transparent.
void sampleBorder(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const int x = s >> 16, y = t >> 16;
        const int wx = (s >> 9) & 127, wy = (t >> 9) & 127;
        const bool x0in = x >= tex.x0 && x < tex.x1, x1in = x + 1 >= tex.x0 && x + 1 < tex.x1;
        const bool y0in = y >= tex.y0 && y < tex.y1, y1in = y + 1 >= tex.y0 && y + 1 < tex.y1;
        if (!((x0in || x1in) && (y0in || y1in))) { out[i] = 0; continue; }
        const Px* r0 = y0in ? tex.row(y) : nullptr;
        const Px* r1 = y1in ? tex.row(y + 1) : nullptr;
        const uint32_t tl = r0 && x0in ? r0[x] : 0, tr = r0 && x1in ? r0[x + 1] : 0;
        const uint32_t bl = r1 && x0in ? r1[x] : 0, br = r1 && x1in ? r1[x + 1] : 0;
        out[i] = lerpTexels(tl, tr, bl, br, wx, wy);
    }
}

// All four taps inside the frame for every pixel of the run (the baseline tier).
[[maybe_unused]] void sampleInteriorSse2(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const ptrdiff_t stride = tex.stride;
    int i = 0;
    // Two pixels per round so the final shifts and packs are shared.
    for (; i + 2 <= n; i += 2) {
        const int xa = s >> 16, ya = t >> 16, wxa = (s >> 9) & 127, wya = (t >> 9) & 127;
        s += ds; t += dt;
        const int xb = s >> 16, yb = t >> 16, wxb = (s >> 9) & 127, wyb = (t >> 9) & 127;
        s += ds; t += dt;
        const Px* pa = tex.texels + ya * stride + xa;
        const Px* pb = tex.texels + yb * stride + xb;
        const __m128i ta = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)), zero);
        const __m128i ba = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa + stride)), zero);
        const __m128i tb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)), zero);
        const __m128i bb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb + stride)), zero);
        // top * (128 - wy) + bottom * wy, as top * 128 + (bottom - top) * wy in 16 bits.
        const __m128i va = _mm_add_epi16(_mm_slli_epi16(ta, 7), _mm_mullo_epi16(_mm_sub_epi16(ba, ta), _mm_set1_epi16(static_cast<int16_t>(wya))));
        const __m128i vb = _mm_add_epi16(_mm_slli_epi16(tb, 7), _mm_mullo_epi16(_mm_sub_epi16(bb, tb), _mm_set1_epi16(static_cast<int16_t>(wyb))));
        const __m128i lra = _mm_unpacklo_epi16(va, _mm_srli_si128(va, 8));
        const __m128i lrb = _mm_unpacklo_epi16(vb, _mm_srli_si128(vb, 8));
        __m128i ra = _mm_madd_epi16(lra, _mm_set1_epi32((wxa << 16) | (128 - wxa)));
        __m128i rb = _mm_madd_epi16(lrb, _mm_set1_epi32((wxb << 16) | (128 - wxb)));
        ra = _mm_srli_epi32(ra, 14);
        rb = _mm_srli_epi32(rb, 14);
        const __m128i packed = _mm_packs_epi32(ra, rb);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(packed, packed));
    }
    for (; i < n; ++i, s += ds, t += dt) {
        const int x = s >> 16, y = t >> 16;
        const Px* p = tex.texels + y * stride + x;
        out[i] = lerpTexels(p[0], p[1], p[stride], p[stride + 1], (s >> 9) & 127, (t >> 9) & 127);
    }
#else
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const int x = s >> 16, y = t >> 16;
        const Px* p = tex.row(y) + x;
        out[i] = lerpTexels(p[0], p[1], p[tex.stride], p[tex.stride + 1], (s >> 9) & 127, (t >> 9) & 127);
    }
#endif
}

#ifdef __SSE2__
// One bilinear sample from the 2 × 2 taps at p (row pitch `stride`) with 8-bit multiply-adds:
// the taps' bytes are ordered (top, bottom) per channel and column, weighed vertically by
// (128 − wy, wy) (a row on texel centres weighs top twice by 64, as 128 is no signed byte), then
// horizontally by (128 − wx, wx). Every step is exact, so it equals lerpTexels.
ZV_SSSE3 inline __m128i bilinearOneSsse3(const Px* p, ptrdiff_t stride, int32_t s, int32_t t) {
    const __m128i order = _mm_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
    const int wx = (s >> 9) & 127, wy = (t >> 9) & 127;
    const Px* below = wy == 0 ? p : p + stride;
    const __m128i taps = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(below)));
    const int wt = wy == 0 ? 64 : 128 - wy, wb = wy == 0 ? 64 : wy;
    const __m128i v = _mm_maddubs_epi16(_mm_shuffle_epi8(taps, order), _mm_set1_epi16(static_cast<int16_t>((wb << 8) | wt)));
    return _mm_srli_epi32(_mm_madd_epi16(v, _mm_set1_epi32((wx << 16) | (128 - wx))), 14);
}

ZV_SSSE3 void sampleInteriorSsse3(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
    const ptrdiff_t stride = tex.stride;
    auto at = [&](int32_t ss, int32_t tt) { return tex.texels + (tt >> 16) * stride + (ss >> 16); };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = bilinearOneSsse3(at(s, t), stride, s, t);
        const __m128i b = bilinearOneSsse3(at(s + ds, t + dt), stride, s + ds, t + dt);
        const __m128i c = bilinearOneSsse3(at(s + 2 * ds, t + 2 * dt), stride, s + 2 * ds, t + 2 * dt);
        const __m128i d = bilinearOneSsse3(at(s + 3 * ds, t + 3 * dt), stride, s + 3 * ds, t + 3 * dt);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
        s += 4 * ds;
        t += 4 * dt;
    }
    if (i < n) sampleInteriorSse2(tex, s, t, ds, dt, n - i, out + i);
}

#endif

void sampleInterior(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
#ifdef __SSE2__
    switch (kernelTier()) {
        // The AVX2 tier samples four at a time too: its two-lane gathers (8-bit inserts into both
        // halves) cost more than they save, 15-40 % on skeletons, even on the book's pages.
        case KernelTier::Avx2:
        case KernelTier::Ssse3: sampleInteriorSsse3(tex, s, t, ds, dt, n, out); return;
        case KernelTier::Sse2: sampleInteriorSse2(tex, s, t, ds, dt, n, out); return;
        case KernelTier::Portable: break;
    }
#endif
    portable::sampleInterior(tex.texels, tex.stride, s, t, ds, dt, n, out);
}

// The k in [0, n) with lo ≤ s0 + k·ds < hi, as [first, last] (empty when first > last).
void insideRange(int64_t s0, int64_t ds, int64_t lo, int64_t hi, int n, int& first, int& last) {
    int64_t a = 0, b = n - 1;
    if (ds == 0) {
        if (s0 < lo || s0 >= hi) { first = 1; last = 0; return; }
    } else if (ds > 0) {
        a = std::max(a, -floorDiv(s0 - lo, ds));            // ceil((lo − s0) / ds)
        b = std::min(b, -floorDiv(s0 - hi, ds) - 1);        // ceil((hi − s0) / ds) − 1
    } else {
        b = std::min(b, floorDiv(s0 - lo, -ds));
        a = std::max(a, floorDiv(s0 - hi, -ds) + 1);
    }
    first = static_cast<int>(std::clamp<int64_t>(a, 0, n));
    last = static_cast<int>(std::clamp<int64_t>(b, -1, n - 1));
}

// Bilinear taps clamped to the edge of the frame (triangle lists sample whole pages this way).
void sampleClampedRun(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const int x = s >> 16, y = t >> 16;
        const int xa = std::clamp(x, tex.x0, tex.x1 - 1), xb = std::clamp(x + 1, tex.x0, tex.x1 - 1);
        const Px* r0 = tex.row(std::clamp(y, tex.y0, tex.y1 - 1));
        const Px* r1 = tex.row(std::clamp(y + 1, tex.y0, tex.y1 - 1));
        out[i] = lerpTexels(r0[xa], r0[xb], r1[xa], r1[xb], (s >> 9) & 127, (t >> 9) & 127);
    }
}

// A linear run of sample positions: the fast sampler where all four taps are inside the frame,
// `border` (transparent or clamped outside) at the run's ends.
template <void (*Border)(const TexView&, int32_t, int32_t, int32_t, int32_t, int, Px*)>
void sampleRunWith(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
    // Most runs lie wholly inside: both ends inside means every position is (the map is linear).
    const int64_t sEnd = s + static_cast<int64_t>(ds) * (n - 1), tEnd = t + static_cast<int64_t>(dt) * (n - 1);
    const int64_t sLo = static_cast<int64_t>(tex.x0) << 16, sHi = static_cast<int64_t>(tex.x1 - 1) << 16;
    const int64_t tLo = static_cast<int64_t>(tex.y0) << 16, tHi = static_cast<int64_t>(tex.y1 - 1) << 16;
    if (n > 0 && std::min<int64_t>(s, sEnd) >= sLo && std::max<int64_t>(s, sEnd) < sHi && std::min<int64_t>(t, tEnd) >= tLo &&
        std::max<int64_t>(t, tEnd) < tHi) {
        sampleInterior(tex, s, t, ds, dt, n, out);
        return;
    }
    int sFirst, sLast, tFirst, tLast;
    insideRange(s, ds, static_cast<int64_t>(tex.x0) << 16, static_cast<int64_t>(tex.x1 - 1) << 16, n, sFirst, sLast);
    insideRange(t, dt, static_cast<int64_t>(tex.y0) << 16, static_cast<int64_t>(tex.y1 - 1) << 16, n, tFirst, tLast);
    const int first = std::max(sFirst, tFirst), last = std::min(sLast, tLast);
    if (first > last) {
        Border(tex, s, t, ds, dt, n, out);
        return;
    }
    if (first > 0) Border(tex, s, t, ds, dt, first, out);
    sampleInterior(tex, s + ds * first, t + dt * first, ds, dt, last - first + 1, out + first);
    if (last + 1 < n) Border(tex, s + ds * (last + 1), t + dt * (last + 1), ds, dt, n - last - 1, out + last + 1);
}

void sampleRun(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* out) {
    sampleRunWith<sampleBorder>(tex, s, t, ds, dt, n, out);
}

// ---- convex polygons ----------------------------------------------------------------------

struct Poly {
    Vec3d p[12];
    int n = 0;
};

Poly clipNear(const Poly& in) {
    Poly out;
    for (int i = 0; i < in.n; ++i) {
        const Vec3d& a = in.p[i];
        const Vec3d& b = in.p[(i + 1) % in.n];
        const bool ain = a.w >= kNearW, bin = b.w >= kNearW;
        if (ain) out.p[out.n++] = a;
        if (ain != bin) {
            const double k = (kNearW - a.w) / (b.w - a.w);
            out.p[out.n++] = {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, kNearW};
        }
    }
    return out;
}

// Calls f(y, x0, x1) for every row of pixel centres inside the convex polygon (screen coords).
template <class F>
void forEachSpan(const double* xs, const double* ys, int n, const ClipRect& clip, F&& f) {
    double minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) { minY = std::min(minY, ys[i]); maxY = std::max(maxY, ys[i]); }
    const int y0 = std::max(clip.y0, static_cast<int>(std::ceil(std::max(minY - 0.5, -1e9))));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::min(maxY - 0.5, 1e9))));
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        double xl = 1e300, xr = -1e300;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const double ya = ys[i], yb = ys[j];
            if ((ya <= yc && yc < yb) || (yb <= yc && yc < ya)) {
                const double x = xs[i] + (yc - ya) * (xs[j] - xs[i]) / (yb - ya);
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        if (xl > xr) continue;
        const int x0 = std::max(clip.x0, static_cast<int>(std::ceil(std::max(xl - 0.5, -1e9))));
        const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::min(xr - 0.5, 1e9))));
        if (x0 < x1) f(y, x0, x1);
    }
}

// ---- picture quads --------------------------------------------------------------------------

struct QuadSetup {
    TexView tex;
    Mat3d pixelToTexel;  // pixel coordinates (not centres) to texel coordinates
    Mat3d texelToPixel;
    bool affine = true;
};

}  // namespace

bool isPictureQuad(const DrawCommand& cmd) {
    static constexpr uint16_t kPattern[6] = {0, 1, 2, 2, 1, 3};
    if (cmd.vertices.size() != 4 || cmd.indices.size() != 6) return false;
    if (!std::equal(cmd.indices.begin(), cmd.indices.end(), kPattern)) return false;
    const Color4B c = cmd.vertices[0].color;
    for (const Vertex& v : cmd.vertices)
        if (!(v.color == c)) return false;
    return true;
}

bool leavesTargetOnZero(const BlendFunc& blend) {
    return blend.dst == kBlendOne || blend.dst == kBlendOneMinusSrcAlpha || blend.dst == kBlendOneMinusSrcColor;
}

ClipRect scissorClip(const DrawCommand& c, const Mat4& worldToPixels, ClipRect clip) {
    if (!c.scissor) return clip;
    if (c.scissor->empty()) return {};
    // Scissor rectangles are world-space and axis-aligned on the z = 0 plane.
    const Vec2 a = worldToPixels.applyPoint(c.scissor->origin);
    const Vec2 b = worldToPixels.applyPoint({c.scissor->maxX(), c.scissor->maxY()});
    clip.x0 = std::max(clip.x0, static_cast<int>(std::lround(std::min(a.x, b.x))));
    clip.x1 = std::min(clip.x1, static_cast<int>(std::lround(std::max(a.x, b.x))));
    clip.y0 = std::max(clip.y0, static_cast<int>(std::lround(std::min(a.y, b.y))));
    clip.y1 = std::min(clip.y1, static_cast<int>(std::lround(std::max(a.y, b.y))));
    return clip;
}

bool quadTexelsOf(const DrawCommand& cmd, QuadTexels& out) {
    const Texture& texture = *cmd.texture;
    const double tw = texture.width(), th = texture.height();
    const Vertex* v = cmd.vertices.data();
    double px[4], py[4], tu[4], tv[4];
    for (int i = 0; i < 4; ++i) { px[i] = v[i].x; py[i] = v[i].y; tu[i] = v[i].u * tw; tv[i] = v[i].v * th; }
    // The fourth corner must complete the parallelogram in both position and texture space.
    const double ex = px[1] + px[2] - px[0] - px[3], ey = py[1] + py[2] - py[0] - py[3];
    const double eu = tu[1] + tu[2] - tu[0] - tu[3], ev = tv[1] + tv[2] - tv[0] - tv[3];
    const double sizeP = std::abs(px[1] - px[0]) + std::abs(py[2] - py[0]) + std::abs(px[2] - px[0]) + std::abs(py[1] - py[0]);
    if (std::abs(ex) + std::abs(ey) > 1e-4 * (1 + sizeP) || std::abs(eu) + std::abs(ev) > 1e-3) return false;
    // Node → texel affine from the first three corners.
    const double a1x = px[1] - px[0], a1y = py[1] - py[0], a2x = px[2] - px[0], a2y = py[2] - py[0];
    const double det = a1x * a2y - a1y * a2x;
    if (std::abs(det) < 1e-12) return false;
    const double b1u = tu[1] - tu[0], b1v = tv[1] - tv[0], b2u = tu[2] - tu[0], b2v = tv[2] - tv[0];
    auto& m = out.nodeToTexel;
    m[0][0] = (b1u * a2y - b2u * a1y) / det;
    m[0][1] = (b2u * a1x - b1u * a2x) / det;
    m[1][0] = (b1v * a2y - b2v * a1y) / det;
    m[1][1] = (b2v * a1x - b1v * a2x) / det;
    m[0][2] = tu[0] - m[0][0] * px[0] - m[0][1] * py[0];
    m[1][2] = tv[0] - m[1][0] * px[0] - m[1][1] * py[0];
    out.x0 = std::clamp(static_cast<int>(std::lround(*std::min_element(tu, tu + 4))), 0, texture.width());
    out.x1 = std::clamp(static_cast<int>(std::lround(*std::max_element(tu, tu + 4))), 0, texture.width());
    out.y0 = std::clamp(static_cast<int>(std::lround(*std::min_element(tv, tv + 4))), 0, texture.height());
    out.y1 = std::clamp(static_cast<int>(std::lround(*std::max_element(tv, tv + 4))), 0, texture.height());
    return true;
}

namespace {

bool setupQuad(const DrawCommand& cmd, const Mat4& m, QuadSetup& q) {
    const Texture& texture = *cmd.texture;
    QuadTexels quad;
    if (!quadTexelsOf(cmd, quad)) return false;
    Mat3d nodeToTexel;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) nodeToTexel.m[r][c] = quad.nodeToTexel[r][c];
    Mat3d texelToNode;
    if (!invert(nodeToTexel, texelToNode)) return false;
    q.texelToPixel = planeToPixels(m) * texelToNode;
    if (!invert(q.texelToPixel, q.pixelToTexel)) return false;
    q.affine = m.at(3, 0) == 0.0f && m.at(3, 1) == 0.0f && m.at(3, 3) > 0.0f;

    q.tex.texels = reinterpret_cast<const Px*>(texture.pixels());
    q.tex.stride = texture.width();
    q.tex.x0 = quad.x0;
    q.tex.x1 = quad.x1;
    q.tex.y0 = quad.y0;
    q.tex.y1 = quad.y1;
    // Outside its content a picture is zero, and outside the frame it reads as zero: where a
    // zero source leaves the target as it is, the frame shrinks to the content (same pixels).
    if (leavesTargetOnZero(cmd.blend)) {
        const Texture::Box& c = texture.contentBox();
        q.tex.x0 = std::max(q.tex.x0, c.x0);
        q.tex.x1 = std::min(q.tex.x1, c.x1);
        q.tex.y0 = std::max(q.tex.y0, c.y0);
        q.tex.y1 = std::min(q.tex.y1, c.y1);
    }
    return q.tex.x1 > q.tex.x0 && q.tex.y1 > q.tex.y0;
}

// Sample position (texel coordinates minus half a texel) of pixel (x, y) as s = a·x + b·y + c.
struct Linear {
    double a = 0, b = 0, c = 0;
    [[nodiscard]] double at(double x, double y) const { return a * x + b * y + c; }
};

void affineSampleMaps(const QuadSetup& q, Linear& s, Linear& t) {
    const auto& h = q.pixelToTexel.m;
    const double w = h[2][2];
    s = {h[0][0] / w, h[0][1] / w, (h[0][0] * 0.5 + h[0][1] * 0.5 + h[0][2]) / w - 0.5};
    t = {h[1][0] / w, h[1][1] / w, (h[1][0] * 0.5 + h[1][1] * 0.5 + h[1][2]) / w - 0.5};
}

// Integer translation at scale 1: texels are copied (or blended) straight across.
void drawDirect(const QuadSetup& q, int ox, int oy, const Target& target, const SpanBlender& blender,
                bool opaqueCopy) {
    const int x0 = std::max(target.clip.x0, q.tex.x0 - ox), x1 = std::min(target.clip.x1, q.tex.x1 - ox);
    const int y0 = std::max(target.clip.y0, q.tex.y0 - oy), y1 = std::min(target.clip.y1, q.tex.y1 - oy);
    if (x0 >= x1 || y0 >= y1) return;
    g_covered += static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
    for (int y = y0; y < y1; ++y) {
        const Px* src = q.tex.row(y + oy) + x0 + ox;
        Px* dst = target.row(y) + x0;
        if (opaqueCopy) std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
        else blendSpan(dst, src, x1 - x0, blender);
    }
}

#ifdef __SSE2__
// The vertical pass for the wide kernels: plain V[i] (four 16-bit channels per texel) for texel
// columns [i0, i1], zero outside the frame; the horizontal pass interleaves in registers.
ZV_AVX2 void verticalRowAvx2(const TexView& tex, const Px* top, const Px* bot, int wy, int i0, int i1, int16_t* out) {
    auto scalar = [&](int i) {
        int16_t* o = out + static_cast<ptrdiff_t>(i - i0) * 4;
        const bool in = i >= tex.x0 && i < tex.x1;
        for (int c = 0; c < 4; ++c)
            o[c] = in ? static_cast<int16_t>(((top[i] >> (8 * c)) & 0xff) * (128 - wy) + ((bot[i] >> (8 * c)) & 0xff) * wy) : 0;
    };
    int i = i0;
    for (; i <= i1 && i < tex.x0; ++i) scalar(i);
    const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(wy));
    for (; i + 3 <= i1 && i + 3 < tex.x1; i += 4) {
        const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bot + i)));
        const __m256i v = _mm256_add_epi16(_mm256_slli_epi16(t, 7), _mm256_mullo_epi16(_mm256_sub_epi16(b, t), w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + static_cast<ptrdiff_t>(i - i0) * 4), v);
    }
    for (; i <= i1; ++i) scalar(i);
}

// Weights of four columns as horizontalPassAvx2 reads them: columns (k, k+2) then (k+1, k+3),
// each broadcast over its 128-bit lane.
void spreadWeights(const int32_t* weight, int n, int32_t* out) {
    for (int k = 0; k + 4 <= n; k += 4) {
        int32_t* o = out + static_cast<ptrdiff_t>(k) * 4;
        const int order[4] = {k, k + 2, k + 1, k + 3};
        for (int q = 0; q < 4; ++q)
            for (int r = 0; r < 4; ++r) o[q * 4 + r] = weight[order[q]];
    }
}

// horizontalPass four pixels at a time.
// `row` holds plain V[i] from verticalRowAvx2.
ZV_AVX2 int horizontalPassAvx2(const int16_t* row, const int32_t* col, const int32_t* spread, int n, Px* out) {
    int k = 0;
    // (V_i, V_i+1) as loaded, to per-channel pairs (r_i, r_i+1, g_i, g_i+1, ...).
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    auto pair = [&](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<ptrdiff_t>(col[j]) * 4)); };
    for (; k + 4 <= n; k += 4) {
        const __m256i p02 = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(pair(k)), pair(k + 2), 1), interleave);
        const __m256i p13 = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(pair(k + 1)), pair(k + 3), 1), interleave);
        const __m256i* w = reinterpret_cast<const __m256i*>(spread + static_cast<ptrdiff_t>(k) * 4);
        const __m256i r02 = _mm256_srli_epi32(_mm256_madd_epi16(p02, _mm256_loadu_si256(w)), 14);
        const __m256i r13 = _mm256_srli_epi32(_mm256_madd_epi16(p13, _mm256_loadu_si256(w + 1)), 14);
        const __m256i words = _mm256_packs_epi32(r02, r13);  // lanes: (0, 1) | (2, 3)
        const __m256i bytes = _mm256_packus_epi16(words, words);
        const __m256i ordered = _mm256_permute4x64_epi64(bytes, 0x08);  // qwords 0 and 2 to the bottom
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm256_castsi256_si128(ordered));
    }
    return k;
}

// The SSSE3 tier of the separable filter, vertical pass first like the wide kernels.
// Vertical pass: plain V[i] (four 16-bit channels per texel) for texel columns [i0, i1], zero
// outside the frame, each V = top·(128 − wy) + bottom·wy from one 8-bit multiply-add (at most
// 255·128, so exact). A row on texel centres (wy = 0) passes bottom = top and weighs both by 64,
// since 128 is no signed byte.
ZV_SSSE3 void verticalRowSsse3(const TexView& tex, const Px* top, const Px* bot, int wy, int i0, int i1,
                               int16_t* out) {
    const int wt = wy == 0 ? 64 : 128 - wy, wb = wy == 0 ? 64 : wy;
    auto scalar = [&](int i) {
        int16_t* o = out + static_cast<ptrdiff_t>(i - i0) * 4;
        const bool in = i >= tex.x0 && i < tex.x1;
        for (int c = 0; c < 4; ++c)
            o[c] = in ? static_cast<int16_t>(((top[i] >> (8 * c)) & 0xff) * wt + ((bot[i] >> (8 * c)) & 0xff) * wb) : 0;
    };
    int i = i0;
    for (; i <= i1 && i < tex.x0; ++i) scalar(i);
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>((wb << 8) | wt));
    for (; i + 3 <= i1 && i + 3 < tex.x1; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bot + i));
        __m128i* o = reinterpret_cast<__m128i*>(out + static_cast<ptrdiff_t>(i - i0) * 4);
        _mm_storeu_si128(o, _mm_maddubs_epi16(_mm_unpacklo_epi8(t, b), w));
        _mm_storeu_si128(o + 1, _mm_maddubs_epi16(_mm_unpackhi_epi8(t, b), w));
    }
    for (; i <= i1; ++i) scalar(i);
}

// Each column's packed weights repeated over a register, for horizontalPassSsse3/horizontalOverSsse3.
void broadcastWeights(const int32_t* weight, int n, int32_t* out) {
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < 4; ++r) out[k * 4 + r] = weight[k];
}

// The horizontal pass over verticalRowSsse3's values for four columns: two registers of 16-bit
// channels (columns k, k+1 and k+2, k+3), each (V[i]·(128 − wx) + V[i+1]·wx) >> 14.
ZV_SSSE3 inline __m128i horizontalTap(const int16_t* row, const int32_t* col, const int32_t* broad, int j) {
    // (V_i, V_i+1) as loaded, to per-channel pairs (r_i, r_i+1, g_i, g_i+1, ...).
    const __m128i interleave = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<ptrdiff_t>(col[j]) * 4));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(broad + static_cast<ptrdiff_t>(j) * 4));
    return _mm_srli_epi32(_mm_madd_epi16(_mm_shuffle_epi8(v, interleave), w), 14);
}

ZV_SSSE3 inline void horizontalFour(const int16_t* row, const int32_t* col, const int32_t* broad, int k,
                                    __m128i& s01, __m128i& s23) {
    s01 = _mm_packs_epi32(horizontalTap(row, col, broad, k), horizontalTap(row, col, broad, k + 1));
    s23 = _mm_packs_epi32(horizontalTap(row, col, broad, k + 2), horizontalTap(row, col, broad, k + 3));
}

// "Over" (optionally modulated) of four filtered pixels in 16-bit channels (pixels k, k+1 in s01,
// k+2, k+3 in s23) onto dst[0..3]: the same arithmetic as blendSpan, so the pixels are identical.
template <bool Modulated>
ZV_SSSE3 inline void overFourSsse3(__m128i s01, __m128i s23, __m128i mod16, Px* dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
    // The alpha word of each pixel over its four channels.
    const __m128i alpha = _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    if (Modulated) {
        s01 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s01, mod16), c128), c257);
        s23 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s23, mod16), c128), c257);
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i i01 = _mm_sub_epi16(c255, _mm_shuffle_epi8(s01, alpha));
    const __m128i i23 = _mm_sub_epi16(c255, _mm_shuffle_epi8(s23, alpha));
    const __m128i d01 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), i01), c128), c257);
    const __m128i d23 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), i23), c128), c257);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(_mm_add_epi16(s01, d01), _mm_add_epi16(s23, d23)));
}

// The SSSE3 tier for rows magnified (or unscaled) in y, horizontal pass first like the SSE2 one.
// Horizontal pass straight from one texel row: out[k] = the four channels of
// row[i]·(128 − w) + row[i + 1]·w − 128·128 with i = col[k] + iMin (texels outside the frame read
// as zero). One 8-bit multiply-add gives it: the weights as unsigned bytes against texel − 128 as
// signed ones, and the weights sum to 128.
ZV_SSSE3 void horizontalRowSsse3(const TexView& tex, const Px* row, const int32_t* col, int iMin, const int32_t* weight,
                                 const uint8_t* byteWeight, int n, int kIn0, int kIn1, int16_t* out) {
    auto scalar = [&](int k) {
        const int i = col[k] + iMin;
        const uint32_t a = i >= tex.x0 && i < tex.x1 ? row[i] : 0, b = i + 1 >= tex.x0 && i + 1 < tex.x1 ? row[i + 1] : 0;
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        for (int c = 0; c < 4; ++c)
            out[k * 4 + c] = static_cast<int16_t>(((a >> (8 * c)) & 0xff) * w0 + ((b >> (8 * c)) & 0xff) * w1 - 16384);
    };
    int k = 0;
    for (; k < kIn0; ++k) scalar(k);
    const Px* base = row + iMin;
    // Texels (i, i+1) of two columns to per-channel pairs (r_i, r_i+1, g_i, g_i+1, ...).
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    for (; k + 2 <= kIn1; k += 2) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[k]));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[k + 1]));
        const __m128i taps = _mm_xor_si128(_mm_shuffle_epi8(_mm_unpacklo_epi64(a, b), order), bias);
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(byteWeight + static_cast<ptrdiff_t>(k) * 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<ptrdiff_t>(k) * 4), _mm_maddubs_epi16(w, taps));
    }
    for (; k < n; ++k) scalar(k);
}

// Vertical pass over two rows from horizontalRowSsse3 (G = H − 128·128) for pixels j, j + 1:
// (H_top·(128 − wy) + H_bot·wy) >> 14 without 32-bit products. With D = H_bot − H_top it is
// (H_top + floor(D·wy / 128)) >> 7, and floor(D·wy / 128) + 256·wy is the unsigned high product
// of D + 32768 and wy·512; every step stays within 16 bits, so the result is exact.
ZV_SSSE3 inline __m128i verticalTwoSsse3(const int16_t* top, const int16_t* bot, int j, __m128i w, __m128i k) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + static_cast<ptrdiff_t>(j) * 4));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bot + static_cast<ptrdiff_t>(j) * 4));
    const __m128i d = _mm_xor_si128(_mm_sub_epi16(b, t), _mm_set1_epi16(static_cast<int16_t>(0x8000)));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_mulhi_epu16(d, w)), k), 7);
}

// verticalTwoSsse3 over a row into "over" (Blend = true) or into a span of pixels.
template <bool Blend, bool Modulated>
ZV_SSSE3 void verticalRowsSsse3(const int16_t* top, const int16_t* bot, int wy, int n, uint32_t mod, Px* dst) {
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(wy << 9));
    const __m128i k = _mm_set1_epi16(static_cast<int16_t>(16384 - 256 * wy));
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i s01 = verticalTwoSsse3(top, bot, x, w, k), s23 = verticalTwoSsse3(top, bot, x + 2, w, k);
        if (Blend) overFourSsse3<Modulated>(s01, s23, mod16, dst + x);
        else _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(s01, s23));
    }
    if (x < n) {
        Px rest[4];
        for (int q = x; q < n; ++q) {
            uint32_t px = 0;
            for (int c = 0; c < 4; ++c) {
                const int ht = top[q * 4 + c] + 16384, hb = bot[q * 4 + c] + 16384;
                px |= static_cast<uint32_t>((ht * (128 - wy) + hb * wy) >> 14) << (8 * c);
            }
            rest[q - x] = px;
        }
        if (Blend) blendSpan(dst + x, rest, n - x, SpanBlender::make(BlendFunc::normal(), mod));
        else std::copy(rest, rest + (n - x), dst + x);
    }
}

// One column of the horizontal pass, for the ends of a span.
inline uint32_t horizontalOne(const int16_t* row, const int32_t* col, const int32_t* weight, int k) {
    const int16_t* v = row + static_cast<ptrdiff_t>(col[k]) * 4;
    const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
    uint32_t px = 0;
    for (int c = 0; c < 4; ++c) px |= static_cast<uint32_t>((v[c] * w0 + v[c + 4] * w1) >> 14) << (8 * c);
    return px;
}

ZV_SSSE3 void horizontalPassSsse3(const int16_t* pairs, const int32_t* col, const int32_t* weight,
                                  const int32_t* broad, int n, Px* out) {
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        __m128i s01, s23;
        horizontalFour(pairs, col, broad, k, s01, s23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(s01, s23));
    }
    for (; k < n; ++k) out[k] = horizontalOne(pairs, col, weight, k);
}

// horizontalPassSsse3 followed by the "over" blend (optionally modulated) without the round trip
// through a span: the same arithmetic as blendSpan, so the pixels are identical.
template <bool Modulated>
ZV_SSSE3 void horizontalOverSsse3(const int16_t* pairs, const int32_t* col, const int32_t* weight,
                                  const int32_t* broad, int n, uint32_t mod, Px* dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), zero);
    // The alpha word of each pixel over its four channels.
    const __m128i alpha = _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        __m128i s01, s23;
        horizontalFour(pairs, col, broad, k, s01, s23);
        if (Modulated) {
            s01 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s01, mod16), c128), c257);
            s23 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(s23, mod16), c128), c257);
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        const __m128i i01 = _mm_sub_epi16(c255, _mm_shuffle_epi8(s01, alpha));
        const __m128i i23 = _mm_sub_epi16(c255, _mm_shuffle_epi8(s23, alpha));
        const __m128i d01 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), i01), c128), c257);
        const __m128i d23 = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), i23), c128), c257);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_packus_epi16(_mm_add_epi16(s01, d01), _mm_add_epi16(s23, d23)));
    }
    if (k < n) {
        Px rest[4];
        for (int j = k; j < n; ++j) rest[j - k] = horizontalOne(pairs, col, weight, j);
        blendSpan(dst + k, rest, n - k, SpanBlender::make(BlendFunc::normal(), mod));
    }
}
#endif

// Vertical pass of the separable filter: for texel columns [i0, i1] writes the pair
// (V[i], V[i+1]) per channel, V = top·(128 − wy) + bottom·wy, zero outside the frame.
void verticalPairs(const TexView& tex, const Px* top, const Px* bot, int wy, int i0, int i1, int16_t* out) {
    if (kernelTier() == KernelTier::Portable) return portable::verticalPairs(top, bot, wy, tex.x0, tex.x1, i0, i1, out);
    auto value = [&](int i, int c) -> int16_t {
        if (i < tex.x0 || i >= tex.x1) return 0;
        const int a = (top[i] >> (8 * c)) & 0xff, b = (bot[i] >> (8 * c)) & 0xff;
        return static_cast<int16_t>(a * (128 - wy) + b * wy);
    };
    int i = i0;
    auto scalarPair = [&](int k) {
        int16_t* o = out + static_cast<ptrdiff_t>(k - i0) * 8;
        for (int c = 0; c < 4; ++c) { o[2 * c] = value(k, c); o[2 * c + 1] = value(k + 1, c); }
    };
    for (; i <= i1 && (i < tex.x0 || i + 1 >= tex.x1); ++i) scalarPair(i);
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i w = _mm_set1_epi16(static_cast<int16_t>(wy));
    const int last = std::min(i1, tex.x1 - 2);
    for (; i <= last; ++i) {
        const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + i)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bot + i)), zero);
        const __m128i v = _mm_add_epi16(_mm_slli_epi16(t, 7), _mm_mullo_epi16(_mm_sub_epi16(b, t), w));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<ptrdiff_t>(i - i0) * 8),
                         _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)));
    }
#endif
    for (; i <= i1; ++i) scalarPair(i);
}


// Horizontal pass: out[k] = pair[col[k]] weighted (128 − w, w), 14 fractional bits dropped.
void horizontalPass(const int16_t* pairs, const int32_t* col, const int32_t* weight, int n, Px* out) {
    if (kernelTier() == KernelTier::Portable) return portable::horizontalPass(pairs, col, weight, n, out);
#ifdef __SSE2__
    int k = 0;
    for (; k + 2 <= n; k += 2) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + static_cast<ptrdiff_t>(col[k]) * 8));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + static_cast<ptrdiff_t>(col[k + 1]) * 8));
        __m128i ra = _mm_madd_epi16(pa, _mm_set1_epi32(weight[k]));
        __m128i rb = _mm_madd_epi16(pb, _mm_set1_epi32(weight[k + 1]));
        ra = _mm_srli_epi32(ra, 14);
        rb = _mm_srli_epi32(rb, 14);
        const __m128i packed = _mm_packs_epi32(ra, rb);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(packed, packed));
    }
    for (; k < n; ++k) {
#else
    for (int k = 0; k < n; ++k) {
#endif
        const int16_t* p = pairs + static_cast<ptrdiff_t>(col[k]) * 8;
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        uint32_t px = 0;
        for (int c = 0; c < 4; ++c)
            px |= static_cast<uint32_t>((p[2 * c] * w0 + p[2 * c + 1] * w1) >> 14) << (8 * c);
        out[k] = px;
    }
}

// A row with no vertical filtering (the sample row falls exactly on texel centres): the
// horizontal taps straight from the texture; `col` is relative to `iMin`.
void horizontalFromRow(const TexView& tex, const Px* row, const int32_t* col, int iMin, const int32_t* weight, int n,
                       Px* out) {
    if (kernelTier() == KernelTier::Portable)
        return portable::horizontalFromRow(row, tex.x0, tex.x1, col, iMin, weight, n, out);
    auto scalar = [&](int k) {
        const int i = col[k] + iMin;
        const uint32_t a = i >= tex.x0 && i < tex.x1 ? row[i] : 0, b = i + 1 >= tex.x0 && i + 1 < tex.x1 ? row[i + 1] : 0;
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        uint32_t px = 0;
        for (int c = 0; c < 32; c += 8)
            px |= static_cast<uint32_t>(((((a >> c) & 0xff) * w0 + ((b >> c) & 0xff) * w1) >> 7)) << c;
        out[k] = px;
    };
    int k = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const int lo = tex.x0, hi = tex.x1 - 2;  // i with both taps inside
    auto taps = [&](int j) {
        const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + col[j] + iMin)), zero);
        return _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)), _mm_set1_epi32(weight[j])), 7);
    };
    for (; k + 2 <= n; k += 2) {
        const int ia = col[k] + iMin, ib = col[k + 1] + iMin;
        if (ia < lo || ia > hi || ib < lo || ib > hi) {
            scalar(k);
            scalar(k + 1);
            continue;
        }
        const __m128i packed = _mm_packs_epi32(taps(k), taps(k + 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(packed, packed));
    }
#endif
    for (; k < n; ++k) scalar(k);
}

// Horizontal pass straight from one texel row: out[k] = the four channels of
// row[i]·(128 − w) + row[i + 1]·w (exact, at most 255·128) with i = col[k] + iMin; texels outside
// the frame read as zero.
void horizontalRow(const TexView& tex, const Px* row, const int32_t* col, int iMin, const int32_t* weight, int n,
                   int kIn0, int kIn1, int16_t* out) {
    if (kernelTier() == KernelTier::Portable)
        return portable::horizontalRow(row, tex.x0, tex.x1, col, iMin, weight, n, kIn0, kIn1, out);
    auto scalar = [&](int k) {
        const int i = col[k] + iMin;
        const uint32_t a = i >= tex.x0 && i < tex.x1 ? row[i] : 0, b = i + 1 >= tex.x0 && i + 1 < tex.x1 ? row[i + 1] : 0;
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        for (int c = 0; c < 4; ++c)
            out[k * 4 + c] = static_cast<int16_t>(((a >> (8 * c)) & 0xff) * w0 + ((b >> (8 * c)) & 0xff) * w1);
    };
    int k = 0;
    for (; k < kIn0; ++k) scalar(k);
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const Px* base = row + iMin;
    auto taps = [&](int j) {
        const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + col[j])), zero);
        return _mm_madd_epi16(_mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)), _mm_set1_epi32(weight[j]));
    };
    for (; k + 2 <= kIn1; k += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<ptrdiff_t>(k) * 4), _mm_packs_epi32(taps(k), taps(k + 1)));
#endif
    for (; k < n; ++k) scalar(k);
}

// Vertical pass over two horizontally filtered rows: (top·(128 − wy) + bottom·wy) >> 14, the same
// sum of texel × weight products as the vertical-first order, so the pixels are identical.
void verticalFromRows(const int16_t* top, const int16_t* bot, int wy, int n, Px* out) {
    if (kernelTier() == KernelTier::Portable) return portable::verticalFromRows(top, bot, wy, n, out);
    int k = 0;
#ifdef __SSE2__
    const __m128i w = _mm_set1_epi32((wy << 16) | (128 - wy));
    auto two = [&](int j) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + static_cast<ptrdiff_t>(j) * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bot + static_cast<ptrdiff_t>(j) * 4));
        const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), w), 14);
        const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), w), 14);
        return _mm_packs_epi32(lo, hi);
    };
    for (; k + 4 <= n; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(two(k), two(k + 2)));
#endif
    for (; k < n; ++k) {
        uint32_t px = 0;
        for (int c = 0; c < 4; ++c)
            px |= static_cast<uint32_t>((top[k * 4 + c] * (128 - wy) + bot[k * 4 + c] * wy) >> 14) << (8 * c);
        out[k] = px;
    }
}

#ifdef __SSE2__
// verticalFromRows followed by the "over" blend (optionally modulated), without the round trip
// through a span: the same arithmetic as blendSpan, so the pixels are identical.
template <bool Modulated>
void verticalOverRows(const int16_t* top, const int16_t* bot, int wy, int n, uint32_t mod, Px* dst) {
    const __m128i w = _mm_set1_epi32((wy << 16) | (128 - wy));
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128), c257 = _mm_set1_epi16(257);
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), zero);
    auto mul255 = [&](__m128i x, __m128i y) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, y), c128), c257); };
    auto two = [&](int j, __m128i d16) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + static_cast<ptrdiff_t>(j) * 4));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bot + static_cast<ptrdiff_t>(j) * 4));
        const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), w), 14);
        const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), w), 14);
        __m128i s16 = _mm_packs_epi32(lo, hi);
        if (Modulated) s16 = mul255(s16, mod16);
        const __m128i inv = _mm_sub_epi16(c255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff));
        return _mm_add_epi16(s16, mul255(d16, inv));
    };
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
        const __m128i r0 = two(k, _mm_unpacklo_epi8(d, zero)), r1 = two(k + 2, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_packus_epi16(r0, r1));
    }
    if (k < n) {
        Px rest[4];
        verticalFromRows(top + static_cast<ptrdiff_t>(k) * 4, bot + static_cast<ptrdiff_t>(k) * 4, wy, n - k, rest);
        blendSpan(dst + k, rest, n - k, SpanBlender::make(BlendFunc::normal(), mod));
    }
}
#endif

// Scaled (or flipped) but not rotated: the filter splits into a vertical pass over the texels
// a row needs and a horizontal pass with per-column taps computed once per draw.
void drawAxisAligned(const QuadSetup& q, const Linear& s, const Linear& t, const double* xs, const double* ys,
                     int n, const Target& target, const SpanBlender& blender) {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, xs[i]); maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]); maxY = std::max(maxY, ys[i]);
    }
    const int x0 = std::max(target.clip.x0, static_cast<int>(std::ceil(std::max(minX - 0.5, -1e9))));
    const int x1 = std::min(target.clip.x1, static_cast<int>(std::ceil(std::min(maxX - 0.5, 1e9))));
    const int y0 = std::max(target.clip.y0, static_cast<int>(std::ceil(std::max(minY - 0.5, -1e9))));
    const int y1 = std::min(target.clip.y1, static_cast<int>(std::ceil(std::min(maxY - 0.5, 1e9))));
    if (x0 >= x1 || y0 >= y1) return;
    const int width = x1 - x0;
    Scratch& sc = scratch();
    sc.reserve(width, q.tex.stride);
    const TexView& tex = q.tex;
    // Per column: the pair index (relative to the leftmost needed texel) and packed weights.
    int iMin = tex.x1, iMax = tex.x0 - 1;
    for (int k = 0; k < width; ++k) {
        // Each column exactly, rather than stepped, since the table is built once per draw.
        const int32_t sv = toFixed(s.at(x0 + k, 0));
        int i = sv >> 16, w = (sv >> 9) & 127;
        if (i < tex.x0 - 1) { i = tex.x0 - 1; w = 0; }
        if (i > tex.x1 - 1) { i = tex.x1 - 1; w = 128; }
        sc.colIndex[static_cast<size_t>(k)] = i;
        sc.colWeight[static_cast<size_t>(k)] = (w << 16) | (128 - w);
        iMin = std::min(iMin, i);
        iMax = std::max(iMax, i);
    }
    for (int k = 0; k < width; ++k) sc.colIndex[static_cast<size_t>(k)] -= iMin;
    const int32_t* spread = nullptr;  // weights for the AVX2 kernels
    const int32_t* broad = nullptr;   // weights for the SSSE3 kernels
#ifdef __SSE2__
    const KernelTier tier = kernelTier();
    if (tier > KernelTier::Sse2) {
        sc.spreadWeight.resize(static_cast<size_t>(width) * 4 + 16);
        // Rows on texel rows (unscaled in y) are one horizontal pass each in the SSSE3 kernels,
        // which the eight-pixel ones do not beat (an introduction's panel 2.7 against 0.7 ms);
        // scaled in y, the eight-pixel kernels win (15-30 % on whole frames at 2400 × 1080).
        if (tier == KernelTier::Avx2 && std::abs(t.b) != 1.0) {
            spreadWeights(sc.colWeight.data(), width, sc.spreadWeight.data());
            spread = sc.spreadWeight.data();
        } else {
            broadcastWeights(sc.colWeight.data(), width, sc.spreadWeight.data());
            broad = sc.spreadWeight.data();
        }
    }
#endif
    Px* span = sc.span();
    if (!spread && std::abs(t.b) <= 1.0) {
        // Magnified (or unscaled) in y: consecutive output rows share texel rows, so filter each
        // texel row horizontally once and keep the last two.
        // Columns whose two taps are both inside the frame form one run (the map is monotonic).
        int kIn0 = width, kIn1 = 0, inside = 0;
        for (int k = 0; k < width; ++k) {
            const int i = sc.colIndex[static_cast<size_t>(k)] + iMin;
            if (i < tex.x0 || i > tex.x1 - 2) continue;
            kIn0 = std::min(kIn0, k);
            kIn1 = k + 1;
            ++inside;
        }
        if (inside != kIn1 - kIn0) kIn0 = kIn1 = 0;  // not one run: every column checked
        if (broad) {
            sc.byteWeight.resize(static_cast<size_t>(width) * 8 + 16);
            for (int k = 0; k < width; ++k) {
                const int32_t wk = sc.colWeight[static_cast<size_t>(k)];
                for (int c = 0; c < 4; ++c) {
                    sc.byteWeight[static_cast<size_t>(k) * 8 + 2 * c] = static_cast<uint8_t>(wk & 0xffff);
                    sc.byteWeight[static_cast<size_t>(k) * 8 + 2 * c + 1] = static_cast<uint8_t>(wk >> 16);
                }
            }
        }
        int cached[2] = {INT32_MIN, INT32_MIN};
        for (auto& r : sc.filteredRows)
            if (r.size() < static_cast<size_t>(width) * 4 + 8) r.resize(static_cast<size_t>(width) * 4 + 8);
        auto filtered = [&](int j, int keep) -> const int16_t* {
            for (int slot = 0; slot < 2; ++slot)
                if (cached[slot] == j) return sc.filteredRows[slot].data();
            const int slot = cached[0] == keep ? 1 : 0;
            int16_t* out = sc.filteredRows[slot].data();
            if (j >= tex.y0 && j < tex.y1) {
#ifdef __SSE2__
                if (broad)
                    horizontalRowSsse3(tex, tex.row(j), sc.colIndex.data(), iMin, sc.colWeight.data(),
                                       sc.byteWeight.data(), width, kIn0, kIn1, out);
                else
#endif
                    horizontalRow(tex, tex.row(j), sc.colIndex.data(), iMin, sc.colWeight.data(), width, kIn0, kIn1, out);
            } else {
                // Zero texels; the SSSE3 rows hold H − 128·128.
                std::fill(out, out + static_cast<ptrdiff_t>(width) * 4, broad ? int16_t{-16384} : int16_t{0});
            }
            cached[slot] = j;
            return out;
        };
        for (int y = y0; y < y1; ++y) {
            const int32_t tv = toFixed(t.at(0, y));
            const int j = tv >> 16, wy = (tv >> 9) & 127;
            const bool topIn = j >= tex.y0 && j < tex.y1, botIn = j + 1 >= tex.y0 && j + 1 < tex.y1;
            if (!topIn && (!botIn || wy == 0)) continue;
            g_covered += static_cast<uint64_t>(width);
            const int16_t* top = filtered(j, j + 1);
            const int16_t* bot = wy == 0 ? top : filtered(j + 1, j);
#ifdef __SSE2__
            if (broad) {
                Px* dst = target.row(y) + x0;
                if (blender.kind == BlendKind::Over) {
                    if (blender.modulated()) verticalRowsSsse3<true, true>(top, bot, wy, width, blender.modulate, dst);
                    else verticalRowsSsse3<true, false>(top, bot, wy, width, blender.modulate, dst);
                    continue;
                }
                verticalRowsSsse3<false, false>(top, bot, wy, width, blender.modulate, span);
                blendSpan(dst, span, width, blender);
                continue;
            }
            if (blender.kind == BlendKind::Over && tier != KernelTier::Portable) {
                if (blender.modulated()) verticalOverRows<true>(top, bot, wy, width, blender.modulate, target.row(y) + x0);
                else verticalOverRows<false>(top, bot, wy, width, blender.modulate, target.row(y) + x0);
                continue;
            }
#endif
            verticalFromRows(top, bot, wy, width, span);
            blendSpan(target.row(y) + x0, span, width, blender);
        }
        return;
    }
    const Px* zero = sc.zeroRow() + 1;  // readable from x0 - 1 to x1
    for (int y = y0; y < y1; ++y) {
        const int32_t tv = toFixed(t.at(0, y));
        const int j = tv >> 16, wy = (tv >> 9) & 127;
        const bool topIn = j >= tex.y0 && j < tex.y1, botIn = j + 1 >= tex.y0 && j + 1 < tex.y1;
        if (!topIn && !botIn) continue;
        g_covered += static_cast<uint64_t>(width);
#ifdef __SSE2__
        if (broad) {
            if (wy == 0 && !topIn) continue;
            const Px* top = topIn ? tex.row(j) : zero;
            const Px* bot = wy == 0 ? top : botIn ? tex.row(j + 1) : zero;
            verticalRowSsse3(tex, top, bot, wy, iMin, iMax + 1, sc.pairs.data());
            const int32_t* col = sc.colIndex.data();
            const int32_t* weight = sc.colWeight.data();
            if (blender.kind == BlendKind::Over) {
                Px* dst = target.row(y) + x0;
                if (blender.modulated()) horizontalOverSsse3<true>(sc.pairs.data(), col, weight, broad, width, blender.modulate, dst);
                else horizontalOverSsse3<false>(sc.pairs.data(), col, weight, broad, width, blender.modulate, dst);
                continue;
            }
            horizontalPassSsse3(sc.pairs.data(), col, weight, broad, width, span);
            blendSpan(target.row(y) + x0, span, width, blender);
            continue;
        }
#endif
        if (wy == 0) {
            if (!topIn) continue;
            horizontalFromRow(tex, tex.row(j), sc.colIndex.data(), iMin, sc.colWeight.data(), width, span);
        } else {
            const Px* top = topIn ? tex.row(j) : zero;
            const Px* bot = botIn ? tex.row(j + 1) : zero;
#ifdef __SSE2__
            if (spread) {
                verticalRowAvx2(tex, top, bot, wy, iMin, iMax + 1, sc.pairs.data());
                const int done = horizontalPassAvx2(sc.pairs.data(), sc.colIndex.data(), spread, width, span);
                for (int k = done; k < width; ++k) {
                    const int16_t* v = sc.pairs.data() + static_cast<ptrdiff_t>(sc.colIndex[static_cast<size_t>(k)]) * 4;
                    const int32_t w = sc.colWeight[static_cast<size_t>(k)], w1 = w >> 16, w0 = w & 0xffff;
                    uint32_t px = 0;
                    for (int c = 0; c < 4; ++c) px |= static_cast<uint32_t>((v[c] * w0 + v[c + 4] * w1) >> 14) << (8 * c);
                    span[k] = px;
                }
            } else
#endif
            {
                verticalPairs(tex, top, bot, wy, iMin, iMax, sc.pairs.data());
                horizontalPass(sc.pairs.data(), sc.colIndex.data(), sc.colWeight.data(), width, span);
            }
        }
        blendSpan(target.row(y) + x0, span, width, blender);
    }
}

// ---- the resampling paths -------------------------------------------------------------------

// ---- perspective rows: a row's interior sampled and blended in one call ---------------------
//
// A row of a turned or tilted picture is mapped exactly at its grid points and linearly between
// them; the positions of the pixels whose four taps all lie inside the frame go to one kernel
// call per row, which samples them (2 × 2 taps loaded as pairs, weights computed in vectors) and
// blends the samples "over" the target in registers. The arithmetic is lerpTexels' and
// blendSpan's, so the pixels are those of sampling a span and blending it, on every tier.

#ifdef __SSE2__
// round(x · y / 255) on 16-bit lanes holding bytes (blendSpan's arithmetic).
inline __m128i mulWords255(__m128i x, __m128i y) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Byte offsets 4·x + 4·stride·y of four interior positions' top-left taps, by one 16-bit
// multiply-add of (x, y) with (4, 4·stride): interior taps are ≥ 0, and interiorKernelFor keeps
// 4·stride and y within 15 bits.
inline void tapOffsets(__m128i s, __m128i t, __m128i strideWords, uint32_t* off) {
    const __m128i xy = _mm_or_si128(_mm_srli_epi32(s, 16), _mm_and_si128(t, _mm_set1_epi32(static_cast<int>(0xffff0000u))));
    _mm_store_si128(reinterpret_cast<__m128i*>(off), _mm_madd_epi16(xy, strideWords));
}

// Two pixels' pairs of taps (8 bytes each) in one register.
inline __m128i loadTapPairs(const uint8_t* a, const uint8_t* b) {
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                         reinterpret_cast<const double*>(b)));
}

// Pixels (a, b) of a pair with the baseline's 16-bit steps: the left taps of both, then the
// right ones, weighed vertically by wy (wy_a four times, then wy_b) as top·128 + (bottom − top)·wy,
// then horizontally in one multiply-add per pixel; exact, so it equals lerpTexels.
inline __m128i filterTwoSse2(__m128i top, __m128i bot, __m128i wy, __m128i hwa, __m128i hwb) {
    const __m128i zero = _mm_setzero_si128();
    top = _mm_shuffle_epi32(top, 0xd8);
    bot = _mm_shuffle_epi32(bot, 0xd8);
    const __m128i tl = _mm_unpacklo_epi8(top, zero), tr = _mm_unpackhi_epi8(top, zero);
    const __m128i bl = _mm_unpacklo_epi8(bot, zero), br = _mm_unpackhi_epi8(bot, zero);
    const __m128i vl = _mm_add_epi16(_mm_slli_epi16(tl, 7), _mm_mullo_epi16(_mm_sub_epi16(bl, tl), wy));
    const __m128i vr = _mm_add_epi16(_mm_slli_epi16(tr, 7), _mm_mullo_epi16(_mm_sub_epi16(br, tr), wy));
    const __m128i ha = _mm_madd_epi16(_mm_unpacklo_epi16(vl, vr), hwa);
    const __m128i hb = _mm_madd_epi16(_mm_unpackhi_epi16(vl, vr), hwb);
    return _mm_packs_epi32(_mm_srli_epi32(ha, 14), _mm_srli_epi32(hb, 14));
}

// Four samples at the positions s[0..3], t[0..3] in 16-bit channels (pixels 0, 1 in s01; 2, 3 in s23).
inline void sampleFourSse2(const uint8_t* top0, ptrdiff_t rowBytes, __m128i strideWords, const int32_t* ps,
                           const int32_t* pt, __m128i& s01, __m128i& s23) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pt));
    alignas(16) uint32_t off[4];
    tapOffsets(s, t, strideWords, off);
    const uint8_t* bot0 = top0 + rowBytes;
    const __m128i wx = _mm_and_si128(_mm_srai_epi32(s, 9), _mm_set1_epi32(127));
    const __m128i hw = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(128), wx), _mm_slli_epi32(wx, 16));
    const __m128i wy = _mm_and_si128(_mm_srai_epi32(t, 9), _mm_set1_epi32(127));
    const __m128i w16 = _mm_packs_epi32(wy, wy);
    const __m128i w0011 = _mm_unpacklo_epi16(w16, w16);
    s01 = filterTwoSse2(loadTapPairs(top0 + off[0], top0 + off[1]), loadTapPairs(bot0 + off[0], bot0 + off[1]),
                        _mm_unpacklo_epi32(w0011, w0011), _mm_shuffle_epi32(hw, 0x00), _mm_shuffle_epi32(hw, 0x55));
    s23 = filterTwoSse2(loadTapPairs(top0 + off[2], top0 + off[3]), loadTapPairs(bot0 + off[2], bot0 + off[3]),
                        _mm_unpackhi_epi32(w0011, w0011), _mm_shuffle_epi32(hw, 0xaa), _mm_shuffle_epi32(hw, 0xff));
}

// Pixels K and K + 1 filtered with 8-bit multiply-adds: the taps' bytes ordered (top, bottom)
// per channel and column and biased to signed (texel − 128), weighed vertically by the unsigned
// bytes (128 − wy, wy), then horizontally by (128 − wx, wx); the bias comes out as −128³ and is
// added back. Exact, so it equals lerpTexels.
template <int K>
ZV_SSSE3 inline __m128i filterTwoSsse3(__m128i top, __m128i bot, __m128i vw, __m128i hw) {
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    top = _mm_xor_si128(_mm_shuffle_epi8(top, order), bias);
    bot = _mm_xor_si128(_mm_shuffle_epi8(bot, order), bias);
    const __m128i wa = _mm_shuffle_epi8(vw, _mm_set1_epi16(static_cast<int16_t>((4 * K + 1) << 8 | (4 * K))));
    const __m128i wb = _mm_shuffle_epi8(vw, _mm_set1_epi16(static_cast<int16_t>((4 * K + 5) << 8 | (4 * K + 4))));
    const __m128i va = _mm_maddubs_epi16(wa, _mm_unpacklo_epi8(top, bot));
    const __m128i vb = _mm_maddubs_epi16(wb, _mm_unpackhi_epi8(top, bot));
    const __m128i ha = _mm_madd_epi16(va, _mm_shuffle_epi32(hw, K == 0 ? 0x00 : 0xaa));
    const __m128i hb = _mm_madd_epi16(vb, _mm_shuffle_epi32(hw, K == 0 ? 0x55 : 0xff));
    // −128³ is −128 after the shift: added back once for both pixels, in 16 bits.
    return _mm_add_epi16(_mm_packs_epi32(_mm_srai_epi32(ha, 14), _mm_srai_epi32(hb, 14)), _mm_set1_epi16(128));
}

ZV_SSSE3 inline void sampleFourSsse3(const uint8_t* top0, ptrdiff_t rowBytes, __m128i strideWords, const int32_t* ps,
                                     const int32_t* pt, __m128i& s01, __m128i& s23) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ps));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pt));
    alignas(16) uint32_t off[4];
    tapOffsets(s, t, strideWords, off);
    const uint8_t* bot0 = top0 + rowBytes;
    const __m128i wx = _mm_and_si128(_mm_srai_epi32(s, 9), _mm_set1_epi32(127));
    const __m128i hw = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(128), wx), _mm_slli_epi32(wx, 16));
    const __m128i wy = _mm_and_si128(_mm_srai_epi32(t, 9), _mm_set1_epi32(127));
    const __m128i vw = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(128), wy), _mm_slli_epi32(wy, 8));
    s01 = filterTwoSsse3<0>(loadTapPairs(top0 + off[0], top0 + off[1]), loadTapPairs(bot0 + off[0], bot0 + off[1]), vw, hw);
    s23 = filterTwoSsse3<2>(loadTapPairs(top0 + off[2], top0 + off[3]), loadTapPairs(bot0 + off[2], bot0 + off[3]), vw, hw);
}

// "Over" of four samples (16-bit channels) onto dst[0..3], modulated first where asked; with
// no modulation, a group wholly opaque replaces the target and one wholly clear leaves it, as
// blendSpan does (the same bytes: "over" gives exactly those).
template <bool Modulated>
inline void overFour(__m128i s01, __m128i s23, __m128i mod16, Px* dst) {
    auto* const out = reinterpret_cast<__m128i*>(dst);
    if (Modulated) {
        s01 = mulWords255(s01, mod16);
        s23 = mulWords255(s23, mod16);
    } else {
        const __m128i px = _mm_packus_epi16(s01, s23);
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, alphaMask), alphaMask)) == 0xffff) {
            _mm_storeu_si128(out, px);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(px, _mm_setzero_si128())) == 0xffff) return;
    }
    const __m128i a01 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s01, 0xff), 0xff);
    const __m128i a23 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s23, 0xff), 0xff);
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    const __m128i d = _mm_loadu_si128(out);
    const __m128i d01 = mulWords255(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(c255, a01));
    const __m128i d23 = mulWords255(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(c255, a23));
    _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(s01, d01), _mm_add_epi16(s23, d23)));
}

// The first n < W pixels of a short last group, by loops of fixed length (no library call). The
// positions s[n, n + 8) repeat s[n − 1] (the caller pads them), so the last group reads interior
// taps too; it is blended in a copy of the target's pixels.
template <int W>
inline void copyFew(const Px* from, Px* to, int n) {
    for (int k = 0; k < W; ++k)
        if (k < n) to[k] = from[k];
}

template <bool Modulated>
void overPositionsSse2(const TexView& tex, const int32_t* ps, const int32_t* pt, int n, Px* dst, uint32_t mod) {
    const auto* top0 = reinterpret_cast<const uint8_t*>(tex.texels);
    const ptrdiff_t rowBytes = tex.stride * ptrdiff_t{4};
    const __m128i strideWords = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(tex.stride) << 18) | 4u));
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    __m128i s01, s23;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        sampleFourSse2(top0, rowBytes, strideWords, ps + i, pt + i, s01, s23);
        overFour<Modulated>(s01, s23, mod16, dst + i);
    }
    if (i < n) {
        Px rest[4] = {};
        copyFew<4>(dst + i, rest, n - i);
        sampleFourSse2(top0, rowBytes, strideWords, ps + i, pt + i, s01, s23);
        overFour<Modulated>(s01, s23, mod16, rest);
        copyFew<4>(rest, dst + i, n - i);
    }
}

template <bool Modulated>
ZV_SSSE3 void overPositionsSsse3(const TexView& tex, const int32_t* ps, const int32_t* pt, int n, Px* dst, uint32_t mod) {
    const auto* top0 = reinterpret_cast<const uint8_t*>(tex.texels);
    const ptrdiff_t rowBytes = tex.stride * ptrdiff_t{4};
    const __m128i strideWords = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(tex.stride) << 18) | 4u));
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    __m128i s01, s23;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        sampleFourSsse3(top0, rowBytes, strideWords, ps + i, pt + i, s01, s23);
        overFour<Modulated>(s01, s23, mod16, dst + i);
    }
    if (i < n) {
        Px rest[4] = {};
        copyFew<4>(dst + i, rest, n - i);
        sampleFourSsse3(top0, rowBytes, strideWords, ps + i, pt + i, s01, s23);
        overFour<Modulated>(s01, s23, mod16, rest);
        copyFew<4>(rest, dst + i, n - i);
    }
}

// AVX2: eight pixels a group in 256-bit registers. Each filter step takes four pixels, two in
// each 128-bit lane (0, 1 | 4, 5, then 2, 3 | 6, 7), so packing the two steps' results gives the
// eight in memory order.
ZV_AVX2 inline __m256i loadTapQuads(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(loadTapPairs(a, b)), loadTapPairs(c, d), 1);
}

template <int K>
ZV_AVX2 inline __m256i filterFourAvx2(__m256i top, __m256i bot, __m256i vw, __m256i hw) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                           0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    top = _mm256_xor_si256(_mm256_shuffle_epi8(top, order), bias);
    bot = _mm256_xor_si256(_mm256_shuffle_epi8(bot, order), bias);
    const __m256i wa = _mm256_shuffle_epi8(vw, _mm256_set1_epi16(static_cast<int16_t>((4 * K + 1) << 8 | (4 * K))));
    const __m256i wb = _mm256_shuffle_epi8(vw, _mm256_set1_epi16(static_cast<int16_t>((4 * K + 5) << 8 | (4 * K + 4))));
    const __m256i va = _mm256_maddubs_epi16(wa, _mm256_unpacklo_epi8(top, bot));
    const __m256i vb = _mm256_maddubs_epi16(wb, _mm256_unpackhi_epi8(top, bot));
    const __m256i ha = _mm256_madd_epi16(va, _mm256_shuffle_epi32(hw, K == 0 ? 0x00 : 0xaa));
    const __m256i hb = _mm256_madd_epi16(vb, _mm256_shuffle_epi32(hw, K == 0 ? 0x55 : 0xff));
    return _mm256_add_epi16(_mm256_packs_epi32(_mm256_srai_epi32(ha, 14), _mm256_srai_epi32(hb, 14)), _mm256_set1_epi16(128));
}

ZV_AVX2 inline __m256i mulWords255Avx2(__m256i x, __m256i y) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

template <bool Modulated>
ZV_AVX2 inline void overEightAvx2(const uint8_t* top0, const uint8_t* bot0, __m256i strideWords, __m256i mod16,
                                  const int32_t* ps, const int32_t* pt, Px* dst) {
    const __m256i c127 = _mm256_set1_epi32(127), c128 = _mm256_set1_epi32(128);
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ps));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pt));
    const __m256i xy = _mm256_or_si256(_mm256_srli_epi32(s, 16), _mm256_and_si256(t, _mm256_set1_epi32(static_cast<int>(0xffff0000u))));
    alignas(32) uint32_t off[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(off), _mm256_madd_epi16(xy, strideWords));
    const __m256i topA = loadTapQuads(top0 + off[0], top0 + off[1], top0 + off[4], top0 + off[5]);
    const __m256i botA = loadTapQuads(bot0 + off[0], bot0 + off[1], bot0 + off[4], bot0 + off[5]);
    const __m256i topB = loadTapQuads(top0 + off[2], top0 + off[3], top0 + off[6], top0 + off[7]);
    const __m256i botB = loadTapQuads(bot0 + off[2], bot0 + off[3], bot0 + off[6], bot0 + off[7]);
    const __m256i wx = _mm256_and_si256(_mm256_srai_epi32(s, 9), c127), wy = _mm256_and_si256(_mm256_srai_epi32(t, 9), c127);
    const __m256i hw = _mm256_or_si256(_mm256_sub_epi32(c128, wx), _mm256_slli_epi32(wx, 16));
    const __m256i vw = _mm256_or_si256(_mm256_sub_epi32(c128, wy), _mm256_slli_epi32(wy, 8));
    __m256i sA = filterFourAvx2<0>(topA, botA, vw, hw), sB = filterFourAvx2<2>(topB, botB, vw, hw);
    auto* const out = reinterpret_cast<__m256i*>(dst);
    if (Modulated) {
        sA = mulWords255Avx2(sA, mod16);
        sB = mulWords255Avx2(sB, mod16);
    } else {
        const __m256i px = _mm256_packus_epi16(sA, sB);
        const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(px, alphaMask), alphaMask)) == -1) {
            _mm256_storeu_si256(out, px);
            return;
        }
        if (_mm256_testz_si256(px, px)) return;
    }
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
    const __m256i alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                           6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i dA = mulWords255Avx2(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(c255, _mm256_shuffle_epi8(sA, alpha)));
    const __m256i dB = mulWords255Avx2(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(c255, _mm256_shuffle_epi8(sB, alpha)));
    _mm256_storeu_si256(out, _mm256_packus_epi16(_mm256_add_epi16(sA, dA), _mm256_add_epi16(sB, dB)));
}

template <bool Modulated>
ZV_AVX2 void overPositionsAvx2(const TexView& tex, const int32_t* ps, const int32_t* pt, int n, Px* dst, uint32_t mod) {
    const auto* top0 = reinterpret_cast<const uint8_t*>(tex.texels);
    const uint8_t* bot0 = top0 + tex.stride * ptrdiff_t{4};
    const __m256i strideWords = _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(tex.stride) << 18) | 4u));
    const __m256i mod16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 8 <= n; i += 8) overEightAvx2<Modulated>(top0, bot0, strideWords, mod16, ps + i, pt + i, dst + i);
    if (i < n) {
        Px rest[8] = {};
        copyFew<8>(dst + i, rest, n - i);
        overEightAvx2<Modulated>(top0, bot0, strideWords, mod16, ps + i, pt + i, rest);
        copyFew<8>(rest, dst + i, n - i);
    }
}
#endif

// "Over" of the bilinear samples at positions (s[k], t[k]), k in [0, n), all of whose taps lie
// inside the frame, onto dst[0, n); s and t hold 8 more entries the kernel may read.
using InteriorKernel = void (*)(const TexView&, const int32_t*, const int32_t*, int, Px*, uint32_t);

// The kernel of the current tier for an "over" of this texture; null where there is none (the
// plain tier, other blends, or a texture whose offsets do not fit the 16-bit multiply).
InteriorKernel interiorKernelFor(const TexView& tex, const SpanBlender& blender) {
#ifdef __SSE2__
    if (blender.kind != BlendKind::Over || tex.stride > 8191 || tex.y1 > 32767) return nullptr;
    const bool m = blender.modulated();
    switch (kernelTier()) {
        case KernelTier::Avx2: return m ? overPositionsAvx2<true> : overPositionsAvx2<false>;
        case KernelTier::Ssse3: return m ? overPositionsSsse3<true> : overPositionsSsse3<false>;
        case KernelTier::Sse2: return m ? overPositionsSse2<true> : overPositionsSse2<false>;
        case KernelTier::Portable: break;
    }
#else
    (void)tex;
    (void)blender;
#endif
    return nullptr;
}

// The grid points and pixel positions of one row.
struct RowScratch {
    std::vector<int32_t> cols, gs, gt;  // per step: its first and last pixel's column and map
    std::vector<int32_t> ps, pt;        // the interior pixels' positions
    void reserve(int width) {
        const size_t points = 2 * (static_cast<size_t>(width) / kPerspectiveStep + 3);
        if (cols.size() < points) {
            cols.resize(points);
            gs.resize(points);
            gt.resize(points);
        }
        if (ps.size() < static_cast<size_t>(width) + 16) {
            ps.resize(static_cast<size_t>(width) + 16);
            pt.resize(static_cast<size_t>(width) + 16);
        }
    }
};

RowScratch& rowScratch() {
    static RowScratch s;
    return s;
}

// Positions s + k·ds for k in [k0, k0 + n) into out, four at a time (out has room for three more;
// wrapping as the kernels' own steps do).
inline void stepPositions(int32_t s, int32_t ds, int k0, int n, int32_t* out) {
    const uint32_t base = static_cast<uint32_t>(s) + static_cast<uint32_t>(k0) * static_cast<uint32_t>(ds);
#ifdef __SSE2__
    const uint32_t d = static_cast<uint32_t>(ds);
    __m128i p = _mm_setr_epi32(static_cast<int>(base), static_cast<int>(base + d), static_cast<int>(base + 2 * d),
                               static_cast<int>(base + 3 * d));
    const __m128i step = _mm_set1_epi32(static_cast<int>(4 * d));
    for (int i = 0; i < n; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), p);
        p = _mm_add_epi32(p, step);
    }
#else
    for (int i = 0; i < n; ++i) out[i] = static_cast<int32_t>(base + static_cast<uint32_t>(i) * static_cast<uint32_t>(ds));
#endif
}

// The interior kernel over a linear run of positions (s, t) + k·(ds, dt), in chunks.
void interiorLinear(InteriorKernel kernel, const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* dst,
                    uint32_t mod) {
    constexpr int kChunk = 256;
    alignas(16) int32_t ps[kChunk + 16], pt[kChunk + 16];
    for (int i = 0; i < n; i += kChunk) {
        const int m = std::min(kChunk, n - i);
        stepPositions(s, ds, i, m, ps);
        stepPositions(t, dt, i, m, pt);
        for (int k = 0; k < 8; ++k) {
            ps[m + k] = ps[m - 1];
            pt[m + k] = pt[m - 1];
        }
        kernel(tex, ps, pt, m, dst + i, mod);
    }
}

// sampleRun into `span`, then blendSpan onto dst; where the tier has an interior kernel for the
// blend ("over"), the interior of the run is sampled and blended in one pass. The same pixels
// either way.
void sampleBlendRun(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, const SpanBlender& blender,
                    Px* dst, Px* span) {
    const InteriorKernel kernel = n >= 8 ? interiorKernelFor(tex, blender) : nullptr;
    if (kernel) {
        int first = 0, last = n - 1;
        const int64_t sEnd = s + static_cast<int64_t>(ds) * (n - 1), tEnd = t + static_cast<int64_t>(dt) * (n - 1);
        const int64_t sLo = static_cast<int64_t>(tex.x0) << 16, sHi = static_cast<int64_t>(tex.x1 - 1) << 16;
        const int64_t tLo = static_cast<int64_t>(tex.y0) << 16, tHi = static_cast<int64_t>(tex.y1 - 1) << 16;
        if (!(std::min<int64_t>(s, sEnd) >= sLo && std::max<int64_t>(s, sEnd) < sHi && std::min<int64_t>(t, tEnd) >= tLo &&
              std::max<int64_t>(t, tEnd) < tHi)) {
            int sFirst, sLast, tFirst, tLast;
            insideRange(s, ds, sLo, sHi, n, sFirst, sLast);
            insideRange(t, dt, tLo, tHi, n, tFirst, tLast);
            first = std::max(sFirst, tFirst);
            last = std::min(sLast, tLast);
        }
        if (first <= last) {
            if (first > 0) {
                sampleBorder(tex, s, t, ds, dt, first, span);
                blendSpan(dst, span, first, blender);
            }
            interiorLinear(kernel, tex, s + ds * first, t + dt * first, ds, dt, last - first + 1, dst + first, blender.modulate);
            if (last + 1 < n) {
                const int rest = n - last - 1;
                sampleBorder(tex, s + ds * (last + 1), t + dt * (last + 1), ds, dt, rest, span);
                blendSpan(dst + last + 1, span, rest, blender);
            }
            return;
        }
    }
    sampleRun(tex, s, t, ds, dt, n, span);
    blendSpan(dst, span, n, blender);
}

// The pixel rectangle a picture's polygon may cover, [x0, x1) × [y0, y1), within `bounds`: the
// rows and columns of pixel centres the span walkers can reach.
ClipRect pixelBounds(const double* xs, const double* ys, int n, const ClipRect& bounds) {
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, xs[i]); maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]); maxY = std::max(maxY, ys[i]);
    }
    return {std::max(bounds.x0, static_cast<int>(std::ceil(std::max(minX - 0.5, -1e9)))),
            std::max(bounds.y0, static_cast<int>(std::ceil(std::max(minY - 0.5, -1e9)))),
            std::min(bounds.x1, static_cast<int>(std::ceil(std::min(maxX - 0.5, 1e9)))),
            std::min(bounds.y1, static_cast<int>(std::ceil(std::min(maxY - 0.5, 1e9))))};
}

// ---- perspective rows: the exact map of a row's grid points ----------------------------------

// The exact map of one point of a perspective row (what every row's step ends are mapped by).
bool mapOne(const perspective::RowMap& r, int x, int32_t& s, int32_t& t) {
    const auto& h = r.h;
    const double xc = x + 0.5, yc = r.yc;
    const double w = h[2][0] * xc + h[2][1] * yc + h[2][2];
    if (!(std::abs(w) > 1e-12) || (w > 0) != (r.wInside > 0)) {
        s = t = -(1 << 30);
        return false;
    }
    s = toFixed((h[0][0] * xc + h[0][1] * yc + h[0][2]) / w - 0.5);
    t = toFixed((h[1][0] * xc + h[1][1] * yc + h[1][2]) / w - 0.5);
    return true;
}

#ifdef __SSE2__
// toFixed of two lanes as doubles holding the integers: the clamp (NaN masked to 0 after it, as
// min/max do not keep it), the truncation, then ±1 where the exact remainder reaches a half.
// |v · 2^16| ≤ 30000 · 2^16 < 2^31, so the 32-bit truncation is the scalar one's.
inline __m128d toFixedPd(__m128d v) {
    const __m128d isNan = _mm_cmpunord_pd(v, v);
    v = _mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-30000.0)), _mm_set1_pd(30000.0));
    const __m128d x = _mm_mul_pd(v, _mm_set1_pd(kFixOne));
    const __m128d r = _mm_cvtepi32_pd(_mm_cvttpd_epi32(x));
    const __m128d rest = _mm_sub_pd(x, r), one = _mm_set1_pd(1.0);
    const __m128d up = _mm_and_pd(_mm_cmpge_pd(rest, _mm_set1_pd(0.5)), one);
    const __m128d down = _mm_and_pd(_mm_cmple_pd(rest, _mm_set1_pd(-0.5)), one);
    return _mm_andnot_pd(isNan, _mm_sub_pd(_mm_add_pd(r, up), down));
}

ZV_AVX2 inline __m256d toFixedPd(__m256d v) {
    const __m256d isNan = _mm256_cmp_pd(v, v, _CMP_UNORD_Q);
    v = _mm256_min_pd(_mm256_max_pd(v, _mm256_set1_pd(-30000.0)), _mm256_set1_pd(30000.0));
    const __m256d x = _mm256_mul_pd(v, _mm256_set1_pd(kFixOne));
    const __m256d r = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(x));
    const __m256d rest = _mm256_sub_pd(x, r), one = _mm256_set1_pd(1.0);
    const __m256d up = _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
    const __m256d down = _mm256_and_pd(_mm256_cmp_pd(rest, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
    return _mm256_andnot_pd(isNan, _mm256_sub_pd(_mm256_add_pd(r, up), down));
}

// mapOne at columns x[0, n), two lanes at a time: the same operations in the same order, so
// the same bits (h[r][1]·yc is one product, computed once). Returns the lanes' verdicts ANDed.
bool mapPointsSse2(const perspective::RowMap& r, const int32_t* x, int n, int32_t* s, int32_t* t, bool* ok) {
    const auto& h = r.h;
    const __m128d half = _mm_set1_pd(0.5), fail = _mm_set1_pd(-(1 << 30));
    const __m128d a0 = _mm_set1_pd(h[0][0]), b0 = _mm_set1_pd(h[0][1] * r.yc), c0 = _mm_set1_pd(h[0][2]);
    const __m128d a1 = _mm_set1_pd(h[1][0]), b1 = _mm_set1_pd(h[1][1] * r.yc), c1 = _mm_set1_pd(h[1][2]);
    const __m128d a2 = _mm_set1_pd(h[2][0]), b2 = _mm_set1_pd(h[2][1] * r.yc), c2 = _mm_set1_pd(h[2][2]);
    const bool positive = r.wInside > 0;
    int all = 3, i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d xc = _mm_add_pd(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(x + i))), half);
        const __m128d w = _mm_add_pd(_mm_add_pd(_mm_mul_pd(a2, xc), b2), c2);
        const __m128d side = positive ? _mm_cmpgt_pd(w, _mm_setzero_pd()) : _mm_cmpngt_pd(w, _mm_setzero_pd());
        const __m128d in = _mm_and_pd(_mm_cmpgt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), w), _mm_set1_pd(1e-12)), side);
        const __m128d su = _mm_sub_pd(_mm_div_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(a0, xc), b0), c0), w), half);
        const __m128d tv = _mm_sub_pd(_mm_div_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(a1, xc), b1), c1), w), half);
        const __m128d fs = _mm_or_pd(_mm_and_pd(in, toFixedPd(su)), _mm_andnot_pd(in, fail));
        const __m128d ft = _mm_or_pd(_mm_and_pd(in, toFixedPd(tv)), _mm_andnot_pd(in, fail));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(s + i), _mm_cvttpd_epi32(fs));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(t + i), _mm_cvttpd_epi32(ft));
        const int m = _mm_movemask_pd(in);
        all &= m;
        if (ok) {
            ok[i] = (m & 1) != 0;
            ok[i + 1] = (m & 2) != 0;
        }
    }
    bool every = all == 3;
    for (; i < n; ++i) {
        const bool o = mapOne(r, x[i], s[i], t[i]);
        if (ok) ok[i] = o;
        every = every && o;
    }
    return every;
}

// The same four lanes at a time (the AVX2 tier's CPUs have AVX; no FMA, so no fused rounding).
ZV_AVX2 bool mapPointsAvx2(const perspective::RowMap& r, const int32_t* x, int n, int32_t* s, int32_t* t, bool* ok) {
    const auto& h = r.h;
    const __m256d half = _mm256_set1_pd(0.5), fail = _mm256_set1_pd(-(1 << 30));
    const __m256d a0 = _mm256_set1_pd(h[0][0]), b0 = _mm256_set1_pd(h[0][1] * r.yc), c0 = _mm256_set1_pd(h[0][2]);
    const __m256d a1 = _mm256_set1_pd(h[1][0]), b1 = _mm256_set1_pd(h[1][1] * r.yc), c1 = _mm256_set1_pd(h[1][2]);
    const __m256d a2 = _mm256_set1_pd(h[2][0]), b2 = _mm256_set1_pd(h[2][1] * r.yc), c2 = _mm256_set1_pd(h[2][2]);
    const int side = r.wInside > 0 ? _CMP_GT_OQ : _CMP_NGT_UQ;
    int all = 15, i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d xc = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i))), half);
        const __m256d w = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a2, xc), b2), c2);
        const __m256d onSide = side == _CMP_GT_OQ ? _mm256_cmp_pd(w, _mm256_setzero_pd(), _CMP_GT_OQ)
                                                  : _mm256_cmp_pd(w, _mm256_setzero_pd(), _CMP_NGT_UQ);
        const __m256d in = _mm256_and_pd(
            _mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), w), _mm256_set1_pd(1e-12), _CMP_GT_OQ), onSide);
        const __m256d su = _mm256_sub_pd(_mm256_div_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a0, xc), b0), c0), w), half);
        const __m256d tv = _mm256_sub_pd(_mm256_div_pd(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a1, xc), b1), c1), w), half);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), _mm256_cvttpd_epi32(_mm256_blendv_pd(fail, toFixedPd(su), in)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + i), _mm256_cvttpd_epi32(_mm256_blendv_pd(fail, toFixedPd(tv), in)));
        const int m = _mm256_movemask_pd(in);
        all &= m;
        if (ok)
            for (int k = 0; k < 4; ++k) ok[i + k] = (m >> k & 1) != 0;
    }
    const bool every = all == 15;
    return mapPointsSse2(r, x + i, n - i, s + i, t + i, ok ? ok + i : nullptr) && every;
}

ZV_AVX2 int toFixedManyAvx2(const double* v, int n, int32_t* out) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_cvttpd_epi32(toFixedPd(_mm256_loadu_pd(v + i))));
    return i;
}
#endif

}  // namespace

namespace perspective {

int32_t toFixed(double v) { return raster::toFixed(v); }

void toFixedMany(const double* v, int n, int32_t* out) {
    int i = 0;
#ifdef __SSE2__
    if (kernelTier() == KernelTier::Avx2) i = toFixedManyAvx2(v, n, out);
    if (kernelTier() != KernelTier::Portable)
        for (; i + 2 <= n; i += 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_cvttpd_epi32(toFixedPd(_mm_loadu_pd(v + i))));
#endif
    for (; i < n; ++i) out[i] = raster::toFixed(v[i]);
}

bool mapPoint(const RowMap& row, int x, int32_t& s, int32_t& t) { return mapOne(row, x, s, t); }

bool mapPoints(const RowMap& row, const int32_t* x, int n, int32_t* s, int32_t* t, bool* ok) {
#ifdef __SSE2__
    switch (kernelTier()) {
        case KernelTier::Avx2: return mapPointsAvx2(row, x, n, s, t, ok);
        case KernelTier::Ssse3:
        case KernelTier::Sse2: return mapPointsSse2(row, x, n, s, t, ok);
        case KernelTier::Portable: break;
    }
#endif
    bool every = true;
    for (int i = 0; i < n; ++i) {
        const bool o = mapOne(row, x[i], s[i], t[i]);
        if (ok) ok[i] = o;
        every = every && o;
    }
    return every;
}

}  // namespace perspective

namespace {

// Every path below gives each pixel a value that depends on the pixel alone, never on the clip,
// on the runs that later pictures hide or on where a run starts: rows are mapped from their pixel
// 0 and perspective rows decide by the polygon's own ends. So a picture resampled once within
// its bounds shows the same pixels under any clip as one sampled afresh there.
void drawResampled(const QuadSetup& q, const double* xs, const double* ys, int n, const Target& target,
                   const SpanBlender& blender) {
    Scratch& sc = scratch();
    sc.reserve(target.clip.x1 - target.clip.x0, q.tex.stride);
    Px* span = sc.span();
    if (q.affine) {
        Linear s, t;
        affineSampleMaps(q, s, t);
        const int32_t sa = toFixed(s.a), sb = toFixed(s.b), ta = toFixed(t.a);
        if (sb == 0 && ta == 0) {
            drawAxisAligned(q, s, t, xs, ys, n, target, blender);
            return;
        }
        // Stepped from the row's pixel 0, wherever the run starts: what a pixel shows does not
        // depend on how much of the row is drawn (hidden runs, a frame shrunk to its content).
        const int64_t sa64 = sa, ta64 = ta;
        forEachSpan(xs, ys, n, target.clip, [&](int y, int x0, int x1) {
            const int64_t s0 = toFixed64(s.at(0, y)), t0 = toFixed64(t.at(0, y));
            forEachVisible(y, x0, x1, [&](int a, int b) {
                g_covered += static_cast<uint64_t>(b - a);
                sampleBlendRun(q.tex, clampFixed(s0 + a * sa64), clampFixed(t0 + a * ta64), sa, ta, b - a, blender,
                               target.row(y) + a, span);
            });
        });
        return;
    }
    const auto& h = q.pixelToTexel.m;
    // Where the sampler blends as it goes, each step is blended at once; elsewhere the run is
    // gathered and blended in one call (a call per step costs the narrower tiers more).
    const bool fused = blender.kind == BlendKind::Over && kernelTier() >= KernelTier::Ssse3;
    const InteriorKernel interior = interiorKernelFor(q.tex, blender);
    RowScratch& rs = rowScratch();
    rs.reserve(target.clip.x1 - target.clip.x0);
    const int64_t sLo = static_cast<int64_t>(q.tex.x0) << 16, sHi = static_cast<int64_t>(q.tex.x1 - 1) << 16;
    const int64_t tLo = static_cast<int64_t>(q.tex.y0) << 16, tHi = static_cast<int64_t>(q.tex.y1 - 1) << 16;
    // The polygon's own ends on each row (not the clip's) decide how a row is mapped.
    const ClipRect rows{-(1 << 30), target.clip.y0, 1 << 30, target.clip.y1};
    forEachSpan(xs, ys, n, rows, [&](int y, int p0, int p1) {
        const int x0 = std::max(p0, target.clip.x0), x1 = std::min(p1, target.clip.x1);
        if (x0 >= x1) return;
        const double yc = y + 0.5;
        // w of pixel x; the map is used only where w keeps the sign it has inside the polygon.
        const double wInside = h[2][0] * (p0 + 0.5) + h[2][1] * yc + h[2][2];
        // A row along which w does not change (a flat page of the book, tilted back about the
        // horizontal axis) is mapped affinely: exact at pixel 0, stepped in 16.16 along the row.
        // "Does not change": by under 1e-7 of itself between pixel 0 and the row's end, which
        // moves a sample by under 1e-7 of its distance from the frame's corner (a page turned
        // to -180° in single precision keeps 6e-8 of a tilt).
        if (std::abs(h[2][0]) * (std::abs(p0) + std::abs(p1) + 1.0) <= 1e-7 * std::abs(wInside)) {
            const double w = h[2][1] * yc + h[2][2];
            const int32_t ds = toFixed(h[0][0] / w), dt = toFixed(h[1][0] / w);
            const int64_t s0 = toFixed64((h[0][0] * 0.5 + h[0][1] * yc + h[0][2]) / w - 0.5);
            const int64_t t0 = toFixed64((h[1][0] * 0.5 + h[1][1] * yc + h[1][2]) / w - 0.5);
            forEachVisible(y, x0, x1, [&](int a, int b) {
                g_covered += static_cast<uint64_t>(b - a);
                sampleBlendRun(q.tex, clampFixed(s0 + a * static_cast<int64_t>(ds)), clampFixed(t0 + a * static_cast<int64_t>(dt)), ds,
                               dt, b - a, blender, target.row(y) + a, span);
            });
            return;
        }
        const perspective::RowMap map{{{h[0][0], h[0][1], h[0][2]}, {h[1][0], h[1][1], h[1][2]}, {h[2][0], h[2][1], h[2][2]}},
                                      yc, wInside};
        auto at = [&](int x, int32_t& s, int32_t& t) { return mapOne(map, x, s, t); };
        Px* const dstRow = target.row(y);
        // Mapped exactly at every kPerspectiveStep-th pixel of the row, counted from pixel 0, and
        // linearly in between: what a pixel shows does not depend on how much of the row is drawn
        // (hidden runs, a frame shrunk to its content, the clip). Where the grid's point falls
        // past the horizon, the polygon's own ends on the row are used.
        auto scalarRun = [&](int a, int b) {
            int x = a / kPerspectiveStep * kPerspectiveStep;
            int32_t s, t;
            if (!at(x, s, t)) {
                x = std::max(x, p0);
                at(x, s, t);
            }
            while (x < b) {
                int n = (x / kPerspectiveStep + 1) * kPerspectiveStep - x;
                int32_t s1 = s, t1 = t, sNext = 0, tNext = 0;
                // The step's last pixel and the next step's first one together, when both lie
                // in front of the eye; what at() gives for each, bit for bit.
                const int32_t pair[2] = {x + n - 1, x + n};
                int32_t ps2[2], pt2[2];
                const bool paired = x + n < b && perspective::mapPoints(map, pair, 2, ps2, pt2, nullptr);
                if (paired) {
                    s1 = ps2[0];
                    t1 = pt2[0];
                    sNext = ps2[1];
                    tNext = pt2[1];
                } else if (!at(x + n - 1, s1, t1)) {
                    n = std::min(n, p1 - x);
                    s1 = s;
                    t1 = t;
                    if (n > 1) at(x + n - 1, s1, t1);
                }
                const int32_t ds = stepOver(s, s1, n), dt = stepOver(t, t1, n);
                const int from = std::max(x, a), to = std::min(x + n, b);
                const int32_t k = from - x;
                if (fused) sampleBlendRun(q.tex, s + k * ds, t + k * dt, ds, dt, to - from, blender, dstRow + from, span);
                else sampleRun(q.tex, s + k * ds, t + k * dt, ds, dt, to - from, span + (from - a));
                x += n;
                if (paired) {
                    s = sNext;
                    t = tNext;
                } else if (x < b) {
                    at(x, s, t);
                }
            }
            if (!fused) blendSpan(dstRow + a, span, b - a, blender);
        };
        // The usual row, wholly in front of the eye: every step is grid-aligned and mapped at its
        // first and last pixel, all of them at once; the steps whose taps all fall inside the
        // frame (the map is monotonic along the row and linear within a step, so a step's end
        // positions bound it) go to one kernel call, the others (the picture's edges) the way
        // above. The same positions as scalarRun's, so the same pixels.
        auto vectorRun = [&](int a, int b) {
            const int g0 = a / kPerspectiveStep * kPerspectiveStep;
            const int steps = (b - 1 - g0) / kPerspectiveStep + 1;
            int32_t* const cols = rs.cols.data();
            int32_t* const gs = rs.gs.data();
            int32_t* const gt = rs.gt.data();
            for (int j = 0; j < steps; ++j) {
                cols[2 * j] = g0 + j * kPerspectiveStep;
                cols[2 * j + 1] = g0 + j * kPerspectiveStep + kPerspectiveStep - 1;
            }
            if (!perspective::mapPoints(map, cols, 2 * steps, gs, gt, nullptr)) return false;
            int32_t sMin = gs[0], sMax = gs[0], tMin = gt[0], tMax = gt[0];
            for (int j = 1; j < 2 * steps; ++j) {
                sMin = std::min(sMin, gs[j]);
                sMax = std::max(sMax, gs[j]);
                tMin = std::min(tMin, gt[j]);
                tMax = std::max(tMax, gt[j]);
            }
            const bool allInside = sMin >= sLo && sMax < sHi && tMin >= tLo && tMax < tHi;
            int32_t* const ps = rs.ps.data();
            int32_t* const pt = rs.pt.data();
            int pending = 0, pendingFrom = 0;  // interior positions gathered for [pendingFrom, + pending)
            auto flush = [&] {
                if (pending == 0) return;
                for (int k = 0; k < 8; ++k) {
                    ps[pending + k] = ps[pending - 1];
                    pt[pending + k] = pt[pending - 1];
                }
                interior(q.tex, ps, pt, pending, dstRow + pendingFrom, blender.modulate);
                pending = 0;
            };
            for (int j = 0; j < steps; ++j) {
                const int x = g0 + j * kPerspectiveStep;
                const int32_t s = gs[2 * j], t = gt[2 * j];
                const int32_t ds = stepOver(s, gs[2 * j + 1], kPerspectiveStep), dt = stepOver(t, gt[2 * j + 1], kPerspectiveStep);
                const int from = std::max(x, a), to = std::min(x + kPerspectiveStep, b), k = from - x, n = to - from;
                bool inside = allInside;
                if (!inside) {
                    const int64_t sa = s + int64_t{k} * ds, sb = s + int64_t{k + n - 1} * ds;
                    const int64_t ta = t + int64_t{k} * dt, tb = t + int64_t{k + n - 1} * dt;
                    inside = std::min(sa, sb) >= sLo && std::max(sa, sb) < sHi && std::min(ta, tb) >= tLo && std::max(ta, tb) < tHi;
                }
                if (inside) {
                    if (pending == 0) pendingFrom = from;
                    stepPositions(s, ds, k, n, ps + pending);
                    stepPositions(t, dt, k, n, pt + pending);
                    pending += n;
                } else {
                    flush();
                    sampleBlendRun(q.tex, s + k * ds, t + k * dt, ds, dt, n, blender, dstRow + from, span);
                }
            }
            flush();
            return true;
        };
        forEachVisible(y, x0, x1, [&](int a, int b) {
            g_covered += static_cast<uint64_t>(b - a);
            if (!interior || !vectorRun(a, b)) scalarRun(a, b);
        });
    });
}

// ---- pictures kept from frame to frame -------------------------------------------------------

// A picture of one colour (a popup's dimmer) wherever all its taps fall inside its frame: every
// sample is that colour exactly, so each row is one fill.
bool drawUniform(const DrawCommand& cmd, const QuadSetup& q, const Linear& s, const Linear& t, const double* xs,
                 const double* ys, int n, const Target& target, const SpanBlender& blender) {
    const Texture& texture = *cmd.texture;
    const kept::TextureFacts& facts = kept::factsOf(texture.serial(), texture.pixels(), texture.width(), texture.height());
    if (!facts.uniform) return false;
    const ClipRect r = pixelBounds(xs, ys, n, target.clip);
    if (r.empty()) return true;
    const TexView& tex = q.tex;
    // The maps are monotonic, so the corner pixels tell; a sample right on the last texel centre
    // gives the tap beyond it no weight.
    const int64_t sA = toFixed(s.at(r.x0, 0)), sB = toFixed(s.at(r.x1 - 1, 0));
    const int64_t tA = toFixed(t.at(0, r.y0)), tB = toFixed(t.at(0, r.y1 - 1));
    if (std::min(sA, sB) < int64_t{tex.x0} * kFixOne || std::max(sA, sB) > int64_t{tex.x1 - 1} * kFixOne ||
        std::min(tA, tB) < int64_t{tex.y0} * kFixOne || std::max(tA, tB) > int64_t{tex.y1 - 1} * kFixOne)
        return false;
    // The colour as blendSpan modulates it.
    uint32_t colour = facts.texel;
    if (blender.modulated()) {
        colour = 0;
        for (int c = 0; c < 32; c += 8) colour |= mul255((facts.texel >> c) & 0xff, (blender.modulate >> c) & 0xff) << c;
    }
    const bool over = blender.kind == BlendKind::Over;
    for (int y = r.y0; y < r.y1; ++y)
        forEachVisible(y, r.x0, r.x1, [&](int a, int b) {
            g_covered += static_cast<uint64_t>(b - a);
            if (over) overFillSpan(target.row(y) + a, colour, b - a);
            else fillSpan(target.row(y) + a, facts.texel, b - a, blender);
        });
    return true;
}

// Kept pictures smaller than this are not worth the lookups.
constexpr int64_t kKeepMinPixels = 256;

// A picture drawn the same way as on the frame before is resampled once, whole within the target
// (nothing hidden, no clip), into premultiplied rows: "over" (or "add") onto zero leaves exactly
// the modulated samples. Later draws blend those rows, copying their opaque run. Same pixels as
// sampling afresh, on every tier and under any clip (see drawResampled).
bool drawKept(const DrawCommand& cmd, const QuadSetup& q, const double* xs, const double* ys, int n, const Target& target,
              int targetHeight, const SpanBlender& blender) {
    if (blender.kind == BlendKind::Generic) return false;
    const ClipRect frame{0, 0, target.width, targetHeight};
    const ClipRect r = pixelBounds(xs, ys, n, frame);
    if (r.empty() || static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0) < kKeepMinPixels) return false;
    if (kept::budgetFor(target.width, targetHeight) == 0) return false;
    kept::PictureKey key;
    key.serial = cmd.texture->serial();
    for (int i = 0; i < 9; ++i) key.texelToPixel[i] = q.texelToPixel.m[i / 3][i % 3];
    key.frame[0] = q.tex.x0; key.frame[1] = q.tex.y0; key.frame[2] = q.tex.x1; key.frame[3] = q.tex.y1;
    key.modulate = blender.modulate;
    key.blend = static_cast<uint8_t>(blender.kind);
    key.tier = static_cast<int8_t>(kernelTier());
    key.affine = q.affine;
    key.targetWidth = target.width;
    key.targetHeight = targetHeight;
    kept::Picture* p = kept::find(key);
    if (!p) {
        if (!kept::worthKeeping(key)) return false;
        p = kept::keep(key, r.x0, r.y0, r.x1, r.y1);
        if (!p) return false;
        const HiddenArea* const* hidden = g_hidden;
        const int hiddenCount = g_hiddenCount;
        const uint64_t covered = g_covered;
        g_hidden = nullptr;
        g_hiddenCount = 0;
        // Rows of the picture's own pixels, addressed as the target's rows.
        Px* base = reinterpret_cast<Px*>(p->pixels.data()) - static_cast<ptrdiff_t>(r.y0) * p->width() - r.x0;
        drawResampled(q, xs, ys, n, Target{base, p->width(), r}, blender);
        g_hidden = hidden;
        g_hiddenCount = hiddenCount;
        g_covered = covered;
        kept::summarise(*p);
    }
    const SpanBlender plain = SpanBlender::make(cmd.blend, 0xffffffffu);
    const bool over = blender.kind == BlendKind::Over;
    const int y0 = std::max(target.clip.y0, p->y0), y1 = std::min(target.clip.y1, p->y1);
    for (int y = y0; y < y1; ++y) {
        const kept::Picture::Row& row = p->rows[static_cast<size_t>(y - p->y0)];
        const int lo = std::max(target.clip.x0, p->x0 + row.lo), hi = std::min(target.clip.x1, p->x0 + row.hi);
        if (lo >= hi) continue;
        const Px* from = reinterpret_cast<const Px*>(p->row(y)) - p->x0;
        Px* to = target.row(y);
        const int o0 = p->x0 + row.opaqueLo, o1 = p->x0 + row.opaqueHi;
        forEachVisible(y, lo, hi, [&](int a, int b) {
            g_covered += static_cast<uint64_t>(b - a);
            const int ca = over ? std::clamp(o0, a, b) : b, cb = over ? std::clamp(o1, ca, b) : b;
            blendSpan(to + a, from + a, ca - a, plain);
            if (cb > ca) std::memcpy(to + ca, from + ca, static_cast<size_t>(cb - ca) * 4);
            blendSpan(to + cb, from + cb, b - cb, plain);
        });
    }
    return true;
}

void drawQuad(const DrawCommand& cmd, const Mat4& m, const Target& target, int targetHeight, const SpanBlender& blender) {
    QuadSetup q;
    if (!setupQuad(cmd, m, q)) return;
    // The covered area: the frame grown by half a texel, where the filter still reaches it.
    Poly poly;
    const double ex0 = q.tex.x0 - 0.5, ex1 = q.tex.x1 + 0.5, ey0 = q.tex.y0 - 0.5, ey1 = q.tex.y1 + 0.5;
    poly.p[0] = q.texelToPixel.apply(ex0, ey0);
    poly.p[1] = q.texelToPixel.apply(ex1, ey0);
    poly.p[2] = q.texelToPixel.apply(ex1, ey1);
    poly.p[3] = q.texelToPixel.apply(ex0, ey1);
    poly.n = 4;
    bool inFront = true;
    for (int i = 0; i < 4; ++i) inFront = inFront && poly.p[i].w >= kNearW;
    poly = clipNear(poly);
    if (poly.n < 3) return;
    double xs[12], ys[12];
    for (int i = 0; i < poly.n; ++i) { xs[i] = poly.p[i].x / poly.p[i].w; ys[i] = poly.p[i].y / poly.p[i].w; }

    if (q.affine) {
        Linear s, t;
        affineSampleMaps(q, s, t);
        const int32_t sa = toFixed(s.a), sb = toFixed(s.b), ta = toFixed(t.a), tb = toFixed(t.b);
        const int32_t sc0 = toFixed(s.c), tc0 = toFixed(t.c);
        if (sa == kFixOne && sb == 0 && ta == 0 && tb == kFixOne && ((sc0 >> 9) & 127) == 0 && ((tc0 >> 9) & 127) == 0) {
            const bool opaqueCopy = cmd.texture->isOpaque() && blender.kind == BlendKind::Over && !blender.modulated();
            drawDirect(q, sc0 >> 16, tc0 >> 16, target, blender, opaqueCopy);
            return;
        }
        if (sb == 0 && ta == 0 && drawUniform(cmd, q, s, t, xs, ys, poly.n, target, blender)) return;
    }
    // A quad wholly in front of the eye has no horizon inside it to depend on the clip.
    if (inFront && drawKept(cmd, q, xs, ys, poly.n, target, targetHeight, blender)) return;
    drawResampled(q, xs, ys, poly.n, target, blender);
}

// ---- triangle lists -------------------------------------------------------------------------

// A clipped vertex: homogeneous pixel position and attributes (texel coords, premultiplied colour).
struct RVert {
    double x, y, w;
    double attr[6];  // u, v, r, g, b, a
};

struct Plane {
    double a = 0, b = 0, c = 0;  // value = a·x + b·y + c at screen point (x, y)
};

Plane planeThrough(const double sx[3], const double sy[3], const double val[3]) {
    const double x1 = sx[1] - sx[0], y1 = sy[1] - sy[0], x2 = sx[2] - sx[0], y2 = sy[2] - sy[0];
    const double det = x1 * y2 - x2 * y1;
    const double v1 = val[1] - val[0], v2 = val[2] - val[0];
    Plane p;
    p.a = (v1 * y2 - v2 * y1) / det;
    p.b = (v2 * x1 - v1 * x2) / det;
    p.c = val[0] - p.a * sx[0] - p.b * sy[0];
    return p;
}

uint32_t sampleClamped(const Texture& tex, double u, double v) {
    const int32_t s = toFixed(u - 0.5), t = toFixed(v - 0.5);
    const int w = tex.width(), h = tex.height();
    const int x = s >> 16, y = t >> 16;
    const int xa = std::clamp(x, 0, w - 1), xb = std::clamp(x + 1, 0, w - 1);
    const int ya = std::clamp(y, 0, h - 1), yb = std::clamp(y + 1, 0, h - 1);
    const Px* p = reinterpret_cast<const Px*>(tex.pixels());
    return lerpTexels(p[ya * w + xa], p[ya * w + xb], p[yb * w + xa], p[yb * w + xb], (s >> 9) & 127, (t >> 9) & 127);
}

uint32_t modulateBy(uint32_t s, const double c[4]) {
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        const uint32_t m = static_cast<uint32_t>(std::clamp(c[k] + 0.5, 0.0, 255.0));
        out |= mul255((s >> (8 * k)) & 0xff, m) << (8 * k);
    }
    // A colour above its alpha would break premultiplication.
    const uint32_t a = out >> 24;
    for (int k = 0; k < 3; ++k)
        if (((out >> (8 * k)) & 0xff) > a) out = (out & ~(0xffu << (8 * k))) | (a << (8 * k));
    return out;
}

// The occluders that may hide part of a polygon, for its runs: those whose corners' box meets
// the polygon's box of rows and columns. Most polygons meet none and then pay nothing per run;
// past kMost the rest are left out (their pixels are drawn, which is always right).
class HiddenNear {
public:
    HiddenNear(int64_t minX, int64_t maxX, int64_t minY, int64_t maxY) : m_saved(g_hidden), m_savedCount(g_hiddenCount) {
        if (m_savedCount == 0) return;
        // 1/256 pixel to whole pixels, a pixel of margin either side.
        const double x0 = static_cast<double>(minX) / 256 - 1, x1 = static_cast<double>(maxX) / 256 + 1;
        const double y0 = static_cast<double>(minY) / 256 - 1, y1 = static_cast<double>(maxY) / 256 + 1;
        int n = 0;
        for (int k = 0; k < m_savedCount && n < kMost; ++k) {
            const HiddenArea& o = *m_saved[k];
            if (o.bx1 < x0 || o.bx0 > x1 || o.by1 < y0 || o.by0 > y1 || o.yFirst >= o.yEnd) continue;
            if (o.clip.x1 <= x0 || o.clip.x0 >= x1 || o.clip.y1 <= y0 || o.clip.y0 >= y1) continue;
            m_near[n++] = &o;
        }
        g_hidden = n > 0 ? m_near : nullptr;
        g_hiddenCount = n;
    }
    ~HiddenNear() {
        g_hidden = m_saved;
        g_hiddenCount = m_savedCount;
    }
    HiddenNear(const HiddenNear&) = delete;
    HiddenNear& operator=(const HiddenNear&) = delete;
    [[nodiscard]] bool any() const { return anyHidden(); }

private:
    static constexpr int kMost = 8;
    const HiddenArea* const* m_saved;
    int m_savedCount;
    const HiddenArea* m_near[kMost] = {};
};

void drawTriangle(const RVert* v, const Texture* texture, bool perVertexColor, uint32_t flatColor,
                  const Target& target, const SpanBlender& blender) {
    double sx[3], sy[3];
    for (int i = 0; i < 3; ++i) { sx[i] = v[i].x / v[i].w; sy[i] = v[i].y / v[i].w; }
    // Snap to 1/256 pixel so shared edges are decided identically for both neighbours.
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::abs(sx[i]) < 4e6 && std::abs(sy[i]) < 4e6)) return;
        X[i] = std::llround(sx[i] * 256);
        Y[i] = std::llround(sy[i] * 256);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    int order[3] = {0, 1, 2};
    if (area < 0) std::swap(order[1], order[2]);
    struct Edge { int64_t px, py, dx, dy; int64_t bias; };
    Edge edges[3];
    for (int e = 0; e < 3; ++e) {
        const int a = order[e], b = order[(e + 1) % 3];
        Edge& ed = edges[e];
        ed.px = X[a]; ed.py = Y[a]; ed.dx = X[b] - X[a]; ed.dy = Y[b] - Y[a];
        const bool topLeft = (ed.dy == 0 && ed.dx > 0) || ed.dy < 0;
        ed.bias = topLeft ? 0 : 1;
    }
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int y0 = static_cast<int>(std::max<int64_t>(target.clip.y0, floorDiv(minY, 256) - 1));
    const int y1 = static_cast<int>(std::min<int64_t>(target.clip.y1, floorDiv(maxY, 256) + 2));
    const int bx0 = static_cast<int>(std::max<int64_t>(target.clip.x0, floorDiv(minX, 256) - 1));
    const int bx1 = static_cast<int>(std::min<int64_t>(target.clip.x1, floorDiv(maxX, 256) + 2));
    if (y0 >= y1 || bx0 >= bx1) return;

    // Attributes over 1/w for perspective-correct interpolation.
    Plane iw, attr[6];
    {
        double vals[3];
        for (int i = 0; i < 3; ++i) vals[i] = 1.0 / v[i].w;
        iw = planeThrough(sx, sy, vals);
        for (int k = 0; k < 6; ++k) {
            for (int i = 0; i < 3; ++i) vals[i] = v[i].attr[k] / v[i].w;
            attr[k] = planeThrough(sx, sy, vals);
        }
    }
    Scratch& sc = scratch();
    sc.reserve(target.clip.x1 - target.clip.x0, 0);
    Px* span = sc.span();
    const HiddenNear hidden(minX, maxX, minY, maxY);
    for (int y = y0; y < y1; ++y) {
        const int64_t py = static_cast<int64_t>(y) * 256 + 128;
        int64_t lo = bx0, hi = bx1 - 1;
        for (const Edge& e : edges) {
            // E(x) = dx·(py − y0) − dy·(px − x0) ≥ bias with px = 256·x + 128.
            const int64_t c = e.dx * (py - e.py) - e.dy * (128 - e.px);
            const int64_t a = -e.dy * 256;
            if (a == 0) {
                if (c < e.bias) { lo = 1; hi = 0; }
            } else if (a > 0) {
                lo = std::max(lo, -floorDiv(c - e.bias, a));
            } else {
                hi = std::min(hi, floorDiv(c - e.bias, -a));
            }
        }
        if (lo > hi) continue;
        forEachVisible(y, static_cast<int>(lo), static_cast<int>(hi + 1), [&](int x0, int x1) {
            const int n = x1 - x0;
            g_covered += static_cast<uint64_t>(n);
            if (texture == nullptr && !perVertexColor) {
                fillSpan(target.row(y) + x0, flatColor, n, blender);
                return;
            }
            const double yc = y + 0.5;
            for (int k = 0; k < n; ++k) {
                const double xc = x0 + k + 0.5;
                const double wInv = iw.a * xc + iw.b * yc + iw.c;
                const double w = wInv != 0.0 ? 1.0 / wInv : 0.0;
                uint32_t px = flatColor;
                if (texture) px = sampleClamped(*texture, (attr[0].a * xc + attr[0].b * yc + attr[0].c) * w,
                                                (attr[1].a * xc + attr[1].b * yc + attr[1].c) * w);
                if (perVertexColor) {
                    double c[4];
                    for (int ch = 0; ch < 4; ++ch) c[ch] = (attr[2 + ch].a * xc + attr[2 + ch].b * yc + attr[2 + ch].c) * w;
                    px = texture ? modulateBy(px, c) : modulateBy(0xffffffffu, c);
                }
                span[k] = px;
            }
            blendSpan(target.row(y) + x0, span, n, blender);
        });
    }
}

// Runs of covered pixel centres, row by row, of a convex polygon with corners snapped to 1/256
// pixel (either winding): f(y, x0, n, from), `from` being where the run starts without the clip
// (but not left of pixel 0). Every edge follows the top-left rule, so polygons that
// share an edge cover each pixel of it once, and a quad covers what its two triangles do.
template <class F>
void forEachCoveredRun(const int64_t* X, const int64_t* Y, int n, const ClipRect& clip, F&& f) {
    int64_t area = 0;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        area += (X[i] - X[0]) * (Y[j] - Y[0]) - (Y[i] - Y[0]) * (X[j] - X[0]);
    }
    if (area == 0) return;
    int64_t minY = Y[0], maxY = Y[0], minX = X[0], maxX = X[0];
    for (int e = 1; e < n; ++e) {
        minY = std::min(minY, Y[e]); maxY = std::max(maxY, Y[e]);
        minX = std::min(minX, X[e]); maxX = std::max(maxX, X[e]);
    }
    const int y0 = static_cast<int>(std::max<int64_t>(clip.y0, floorDiv(minY, 256) - 1));
    const int y1 = static_cast<int>(std::min<int64_t>(clip.y1, floorDiv(maxY, 256) + 2));
    const int bx0 = static_cast<int>(std::max<int64_t>(clip.x0, floorDiv(minX, 256) - 1));
    const int bx1 = static_cast<int>(std::min<int64_t>(clip.x1, floorDiv(maxX, 256) + 2));
    if (y0 >= y1 || bx0 >= bx1) return;
    // An edge from (px, py) along (dx, dy) keeps the pixel centres with
    // E(x) = dx·(py' − py) − dy·(px' − px) ≥ bias (py' = 256·y + 128, px' = 256·x + 128). For a
    // sloped edge that is x ≥ or ≤ floor(N / D) with N growing by 256·dx a row: the quotient and
    // remainder are stepped exactly, with no division per row.
    struct Bound { int64_t q, r, d, dq, dr; };
    Bound lower[4], upper[4];
    int64_t flatC[4], flatStep[4], flatBias[4];
    int nLower = 0, nUpper = 0, nFlat = 0;
    const int64_t py = static_cast<int64_t>(y0) * 256 + 128;
    for (int e = 0; e < n; ++e) {
        // Counter-clockwise in these (y-down) pixel coordinates: walk backwards when clockwise.
        const int a = area > 0 ? e : (n - e) % n, b = area > 0 ? (e + 1) % n : (2 * n - e - 1) % n;
        const int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
        const int64_t bias = ((dy == 0 && dx > 0) || dy < 0) ? 0 : 1;
        const int64_t c = dx * (py - Y[a]) - dy * (128 - X[a]);
        if (dy == 0) {
            flatC[nFlat] = c;
            flatStep[nFlat] = 256 * dx;
            flatBias[nFlat++] = bias;
            continue;
        }
        // dy < 0: x ≥ ceil((bias − c) / (−256·dy)) = −floor((c − bias) / (−256·dy)); dy > 0: x ≤ floor((c − bias) / (256·dy)).
        Bound& bd = dy < 0 ? lower[nLower++] : upper[nUpper++];
        bd.d = 256 * (dy < 0 ? -dy : dy);
        bd.q = floorDiv(c - bias, bd.d);
        bd.r = (c - bias) - bd.q * bd.d;
        bd.dq = floorDiv(256 * dx, bd.d);
        bd.dr = 256 * dx - bd.dq * bd.d;
    }
    // Runs are also reported from where they start without the clip (but not left of pixel 0),
    // so that what a pixel shows does not depend on the clip.
    const int64_t ux0 = std::max<int64_t>(0, floorDiv(minX, 256) - 1);
    for (int y = y0; y < y1; ++y) {
        int64_t lo = ux0, hi = bx1 - 1;
        bool open = true;
        for (int k = 0; k < nFlat; ++k) {
            open = open && flatC[k] >= flatBias[k];
            flatC[k] += flatStep[k];
        }
        for (int k = 0; k < nLower; ++k) {
            Bound& bd = lower[k];
            lo = std::max(lo, -bd.q);
            bd.q += bd.dq;
            bd.r += bd.dr;
            if (bd.r >= bd.d) { bd.r -= bd.d; ++bd.q; }
        }
        for (int k = 0; k < nUpper; ++k) {
            Bound& bd = upper[k];
            hi = std::min(hi, bd.q);
            bd.q += bd.dq;
            bd.r += bd.dr;
            if (bd.r >= bd.d) { bd.r -= bd.d; ++bd.q; }
        }
        const int64_t from = lo;
        lo = std::max<int64_t>(lo, bx0);
        if (open && lo <= hi) f(y, static_cast<int>(lo), static_cast<int>(hi - lo + 1), static_cast<int>(from));
    }
}

// 16.16 fixed point rounded half up, without the branches of toFixed's rounding (the start of
// every run of a triangle is converted; its remainder is a coin toss for the branch predictor).
inline int32_t toFixedRun(double v) {
    const double x = std::clamp(v, -30000.0, 30000.0) * kFixOne + 0.5;
    if (!(x == x)) return 0;
    const auto r = static_cast<int64_t>(x);
    return static_cast<int32_t>(r - (static_cast<double>(r) > x ? 1 : 0));
}

// ---- sampling and blending in one pass, for the triangle paths -------------------------------
//
// The interior samples of a run (all four taps inside the frame) go straight from the filter's
// registers into the blend, four (AVX2: eight) pixels at a time, with no span written and read
// back. The arithmetic is sampleInterior's and blendSpan's, so the pixels are the same as
// sampling a span and blending it.

#ifdef __SSE2__
// round(x · y / 255) on 16-bit lanes holding bytes (blendSpan's mul255x8).
inline __m128i mulBytes255(__m128i x, __m128i y) {
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Four samples (16-bit channels, two a register) scaled by the modulation; "add" is blended onto
// dst[0..3] at once (returns true). Every group is blended, clear or opaque alike: tests to skip
// those cost more in mispredicted branches at a part's edges than they save.
template <BlendKind Kind, bool Modulated>
inline bool modulateOrAdd(__m128i& s01, __m128i& s23, __m128i mod16, Px* dst) {
    if (Modulated) {
        s01 = mulBytes255(s01, mod16);
        s23 = mulBytes255(s23, mod16);
    }
    if (Kind != BlendKind::Add) return false;
    auto* const out = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(out, _mm_adds_epu8(_mm_packus_epi16(s01, s23), _mm_loadu_si128(out)));
    return true;
}

// "Over" of four samples given each one's alpha over its four 16-bit channels.
inline void overFourSamples(__m128i s01, __m128i s23, __m128i a01, __m128i a23, Px* dst) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
    auto* const out = reinterpret_cast<__m128i*>(dst);
    const __m128i d = _mm_loadu_si128(out);
    const __m128i d01 = mulBytes255(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(c255, a01));
    const __m128i d23 = mulBytes255(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(c255, a23));
    _mm_storeu_si128(out, _mm_packus_epi16(_mm_add_epi16(s01, d01), _mm_add_epi16(s23, d23)));
}

template <BlendKind Kind, bool Modulated>
inline void blendFourSse2(__m128i s01, __m128i s23, __m128i mod16, Px* dst) {
    if (modulateOrAdd<Kind, Modulated>(s01, s23, mod16, dst)) return;
    overFourSamples(s01, s23, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s01, 0xff), 0xff),
                    _mm_shufflehi_epi16(_mm_shufflelo_epi16(s23, 0xff), 0xff), dst);
}

template <BlendKind Kind, bool Modulated>
ZV_SSSE3 inline void blendFourSsse3(__m128i s01, __m128i s23, __m128i mod16, Px* dst) {
    if (modulateOrAdd<Kind, Modulated>(s01, s23, mod16, dst)) return;
    const __m128i alpha = _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    overFourSamples(s01, s23, _mm_shuffle_epi8(s01, alpha), _mm_shuffle_epi8(s23, alpha), dst);
}

// The SSSE3 kernels take four samples at a time with their positions, weights and texel offsets
// found in registers, two pixels sharing each filter step.
struct FourPositions {
    __m128i s, t;    // the four positions (16.16)
    __m128i ds, dt;  // four steps
};

// The taps of four samples (pixels 0, 1 in top01/bot01, 2, 3 in top23/bot23) and their
// horizontal weight words, loaded.
struct FourTaps {
    __m128i top01, bot01, top23, bot23;
    __m128i hw;  // per pixel (128 − wx) | wx << 16
};

inline void loadFourTaps(const Px* texels, ptrdiff_t stride, __m128i strideWords, const FourPositions& p, FourTaps& q) {
    const __m128i wx = _mm_and_si128(_mm_srai_epi32(p.s, 9), _mm_set1_epi32(127));
    q.hw = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(128), wx), _mm_slli_epi32(wx, 16));
    // Byte offsets 4·x + 4·stride·y by one 16-bit multiply-add of (x, y) with (4, 4·stride):
    // interior taps are >= 0, and the caller keeps 4·stride within 16 bits.
    const __m128i xy = _mm_or_si128(_mm_srli_epi32(p.s, 16), _mm_and_si128(p.t, _mm_set1_epi32(static_cast<int>(0xffff0000u))));
    alignas(16) uint32_t off[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(off), _mm_madd_epi16(xy, strideWords));
    const auto* top0 = reinterpret_cast<const uint8_t*>(texels);
    const uint8_t* bot0 = top0 + stride * 4;
    auto two = [&](int k, __m128i& top, __m128i& bot) {
        top = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top0 + off[k]))),
                                            reinterpret_cast<const double*>(top0 + off[k + 1])));
        bot = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bot0 + off[k]))),
                                            reinterpret_cast<const double*>(bot0 + off[k + 1])));
    };
    two(0, q.top01, q.bot01);
    two(2, q.top23, q.bot23);
}

// The first n < N pixels of a short group, by a loop of fixed length (no library call).
template <int N>
inline void copyShort(const Px* from, Px* to, int n) {
    for (int k = 0; k < N; ++k)
        if (k < n) to[k] = from[k];
}

// The four positions of the last one to three pixels of a run: the spare ones repeat the last
// (their taps are inside too); the group is then blended in a copy of the target's pixels.
inline FourPositions lastFour(int32_t s, int32_t t, int32_t ds, int32_t dt, int rest, const FourPositions& step) {
    const int k1 = std::min(1, rest - 1), k2 = std::min(2, rest - 1);
    return {_mm_setr_epi32(s, s + k1 * ds, s + k2 * ds, s + k2 * ds), _mm_setr_epi32(t, t + k1 * dt, t + k2 * dt, t + k2 * dt),
            step.ds, step.dt};
}

// Pixels (a, b) of a pair filtered with the baseline's 16-bit steps (sampleInteriorSse2's): the
// left taps of both, then the right ones, weighed vertically by wy (`wy` holds wy_a four times,
// then wy_b), then horizontally in one multiply-add per pixel.
inline __m128i filterPairSse2(__m128i top, __m128i bot, __m128i wy, __m128i hwa, __m128i hwb) {
    const __m128i zero = _mm_setzero_si128();
    // (left a, left b, right a, right b) in each row.
    top = _mm_shuffle_epi32(top, 0xd8);
    bot = _mm_shuffle_epi32(bot, 0xd8);
    const __m128i tl = _mm_unpacklo_epi8(top, zero), tr = _mm_unpackhi_epi8(top, zero);
    const __m128i bl = _mm_unpacklo_epi8(bot, zero), br = _mm_unpackhi_epi8(bot, zero);
    // top·(128 − wy) + bottom·wy as top·128 + (bottom − top)·wy, exact in 16 bits.
    const __m128i vl = _mm_add_epi16(_mm_slli_epi16(tl, 7), _mm_mullo_epi16(_mm_sub_epi16(bl, tl), wy));
    const __m128i vr = _mm_add_epi16(_mm_slli_epi16(tr, 7), _mm_mullo_epi16(_mm_sub_epi16(br, tr), wy));
    const __m128i ha = _mm_madd_epi16(_mm_unpacklo_epi16(vl, vr), hwa);
    const __m128i hb = _mm_madd_epi16(_mm_unpackhi_epi16(vl, vr), hwb);
    return _mm_packs_epi32(_mm_srli_epi32(ha, 14), _mm_srli_epi32(hb, 14));
}

template <BlendKind Kind, bool Modulated>
inline void sampleBlendFourSse2(const Px* texels, ptrdiff_t stride, __m128i strideWords, const FourPositions& p, __m128i mod16,
                                Px* dst) {
    FourTaps q;
    loadFourTaps(texels, stride, strideWords, p, q);
    // wy of pixels 0, 1 (and 2, 3) four times each, in words.
    const __m128i wy = _mm_and_si128(_mm_srai_epi32(p.t, 9), _mm_set1_epi32(127));
    const __m128i w16 = _mm_packs_epi32(wy, wy);
    const __m128i w0011 = _mm_unpacklo_epi16(w16, w16);
    const __m128i s01 = filterPairSse2(q.top01, q.bot01, _mm_unpacklo_epi32(w0011, w0011), _mm_shuffle_epi32(q.hw, 0x00),
                                       _mm_shuffle_epi32(q.hw, 0x55));
    const __m128i s23 = filterPairSse2(q.top23, q.bot23, _mm_unpackhi_epi32(w0011, w0011), _mm_shuffle_epi32(q.hw, 0xaa),
                                       _mm_shuffle_epi32(q.hw, 0xff));
    blendFourSse2<Kind, Modulated>(s01, s23, mod16, dst);
}

template <BlendKind Kind, bool Modulated>
void sampleBlendSse2(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* dst, uint32_t mod) {
    const Px* const texels = tex.texels;  // kept in registers: the stores to dst may alias tex
    const ptrdiff_t stride = tex.stride;
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    const __m128i strideWords = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(tex.stride) << 18) | 4u));
    FourPositions p{_mm_setr_epi32(s, s + ds, s + 2 * ds, s + 3 * ds), _mm_setr_epi32(t, t + dt, t + 2 * dt, t + 3 * dt),
                    _mm_set1_epi32(4 * ds), _mm_set1_epi32(4 * dt)};
    const int rest = n & 3;
    // With a whole group to spare, the last one to three pixels are the last group of four, blended
    // on the target's pixels as they were before the run (its first pixels come out as the main
    // loop leaves them) and stored after it.
    alignas(16) Px last[4];
    if (rest && n >= 4) _mm_store_si128(reinterpret_cast<__m128i*>(last), _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + n - 4)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        sampleBlendFourSse2<Kind, Modulated>(texels, stride, strideWords, p, mod16, dst + i);
        p.s = _mm_add_epi32(p.s, p.ds);
        p.t = _mm_add_epi32(p.t, p.dt);
    }
    if (rest && n >= 4) {
        const int32_t ls = s + (n - 4) * ds, lt = t + (n - 4) * dt;
        const FourPositions at{_mm_setr_epi32(ls, ls + ds, ls + 2 * ds, ls + 3 * ds), _mm_setr_epi32(lt, lt + dt, lt + 2 * dt, lt + 3 * dt),
                               p.ds, p.dt};
        sampleBlendFourSse2<Kind, Modulated>(texels, stride, strideWords, at, mod16, last);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), _mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    } else if (rest) {
        Px four[4];
        copyShort<4>(dst + i, four, rest);
        sampleBlendFourSse2<Kind, Modulated>(texels, stride, strideWords, lastFour(s + i * ds, t + i * dt, ds, dt, rest, p), mod16, four);
        copyShort<4>(four, dst + i, rest);
    }
}

// Pixels K and K + 1 filtered: their taps' bytes ordered (top, bottom) per channel and column and
// biased to signed (texel − 128), weighed vertically by the unsigned bytes (128 − wy, wy) in one
// 8-bit multiply-add, then horizontally by (128 − wx, wx); the bias comes out as −128³ and is
// added back. Every step is exact, so it equals lerpTexels.
template <int K>
ZV_SSSE3 inline __m128i filterPairSsse3(__m128i top, __m128i bot, __m128i vw, __m128i hw) {
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i back = _mm_set1_epi32(128 * 128 * 128);
    top = _mm_xor_si128(_mm_shuffle_epi8(top, order), bias);
    bot = _mm_xor_si128(_mm_shuffle_epi8(bot, order), bias);
    const __m128i wa = _mm_shuffle_epi8(vw, _mm_set1_epi16(static_cast<int16_t>((4 * K + 1) << 8 | (4 * K))));
    const __m128i wb = _mm_shuffle_epi8(vw, _mm_set1_epi16(static_cast<int16_t>((4 * K + 5) << 8 | (4 * K + 4))));
    const __m128i va = _mm_maddubs_epi16(wa, _mm_unpacklo_epi8(top, bot));
    const __m128i vb = _mm_maddubs_epi16(wb, _mm_unpackhi_epi8(top, bot));
    const __m128i ha = _mm_madd_epi16(va, _mm_shuffle_epi32(hw, K == 0 ? 0x00 : 0xaa));
    const __m128i hb = _mm_madd_epi16(vb, _mm_shuffle_epi32(hw, K == 0 ? 0x55 : 0xff));
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(ha, back), 14), _mm_srai_epi32(_mm_add_epi32(hb, back), 14));
}

template <BlendKind Kind, bool Modulated>
ZV_SSSE3 inline void sampleBlendFourSsse3(const Px* texels, ptrdiff_t stride, __m128i strideWords, const FourPositions& p,
                                          __m128i mod16, Px* dst) {
    FourTaps q;
    loadFourTaps(texels, stride, strideWords, p, q);
    // Per pixel the bytes (128 − wy, wy).
    const __m128i wy = _mm_and_si128(_mm_srai_epi32(p.t, 9), _mm_set1_epi32(127));
    const __m128i vw = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(128), wy), _mm_slli_epi32(wy, 8));
    blendFourSsse3<Kind, Modulated>(filterPairSsse3<0>(q.top01, q.bot01, vw, q.hw),
                                    filterPairSsse3<2>(q.top23, q.bot23, vw, q.hw), mod16, dst);
}

template <BlendKind Kind, bool Modulated>
ZV_SSSE3 void sampleBlendSsse3(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* dst,
                               uint32_t mod) {
    const Px* const texels = tex.texels;  // kept in registers: the stores to dst may alias tex
    const ptrdiff_t stride = tex.stride;
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    const __m128i strideWords = _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(tex.stride) << 18) | 4u));
    FourPositions p{_mm_setr_epi32(s, s + ds, s + 2 * ds, s + 3 * ds), _mm_setr_epi32(t, t + dt, t + 2 * dt, t + 3 * dt),
                    _mm_set1_epi32(4 * ds), _mm_set1_epi32(4 * dt)};
    const int rest = n & 3;
    // With a whole group to spare, the last one to three pixels are the last group of four, blended
    // on the target's pixels as they were before the run (its first pixels come out as the main
    // loop leaves them) and stored after it.
    alignas(16) Px last[4];
    if (rest && n >= 4) _mm_store_si128(reinterpret_cast<__m128i*>(last), _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + n - 4)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        sampleBlendFourSsse3<Kind, Modulated>(texels, stride, strideWords, p, mod16, dst + i);
        p.s = _mm_add_epi32(p.s, p.ds);
        p.t = _mm_add_epi32(p.t, p.dt);
    }
    if (rest && n >= 4) {
        const int32_t ls = s + (n - 4) * ds, lt = t + (n - 4) * dt;
        const FourPositions at{_mm_setr_epi32(ls, ls + ds, ls + 2 * ds, ls + 3 * ds), _mm_setr_epi32(lt, lt + dt, lt + 2 * dt, lt + 3 * dt),
                               p.ds, p.dt};
        sampleBlendFourSsse3<Kind, Modulated>(texels, stride, strideWords, at, mod16, last);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), _mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    } else if (rest) {
        Px four[4];
        copyShort<4>(dst + i, four, rest);
        sampleBlendFourSsse3<Kind, Modulated>(texels, stride, strideWords, lastFour(s + i * ds, t + i * dt, ds, dt, rest, p), mod16, four);
        copyShort<4>(four, dst + i, rest);
    }
}

// The AVX2 kernels: the SSSE3 ones eight pixels at a time. Each 256-bit filter step takes four
// pixels, two in each 128-bit lane (0, 1 | 4, 5, then 2, 3 | 6, 7), so that packing the two
// steps' results gives the eight in memory order.
struct EightPositions {
    __m256i s, t;
    __m256i ds, dt;  // eight steps
};

ZV_AVX2 inline __m256i loadTwoPairsAvx2(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d) {
    const __m128i lo = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))),
                                                     reinterpret_cast<const double*>(b)));
    const __m128i hi = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c))),
                                                     reinterpret_cast<const double*>(d)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Pixels K, K + 1 (lane 0) and K + 4, K + 5 (lane 1) filtered as filterPairSsse3 does.
template <int K>
ZV_AVX2 inline __m256i filterPairsAvx2(__m256i top, __m256i bot, __m256i vw, __m256i hw) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                           0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i back = _mm256_set1_epi16(128);
    top = _mm256_xor_si256(_mm256_shuffle_epi8(top, order), bias);
    bot = _mm256_xor_si256(_mm256_shuffle_epi8(bot, order), bias);
    const __m256i wa = _mm256_shuffle_epi8(vw, _mm256_set1_epi16(static_cast<int16_t>((4 * K + 1) << 8 | (4 * K))));
    const __m256i wb = _mm256_shuffle_epi8(vw, _mm256_set1_epi16(static_cast<int16_t>((4 * K + 5) << 8 | (4 * K + 4))));
    const __m256i va = _mm256_maddubs_epi16(wa, _mm256_unpacklo_epi8(top, bot));
    const __m256i vb = _mm256_maddubs_epi16(wb, _mm256_unpackhi_epi8(top, bot));
    const __m256i ha = _mm256_madd_epi16(va, _mm256_shuffle_epi32(hw, K == 0 ? 0x00 : 0xaa));
    const __m256i hb = _mm256_madd_epi16(vb, _mm256_shuffle_epi32(hw, K == 0 ? 0x55 : 0xff));
    // −128³ is −128 after the shift: added back once for both pixel pairs, in 16 bits.
    return _mm256_add_epi16(_mm256_packs_epi32(_mm256_srai_epi32(ha, 14), _mm256_srai_epi32(hb, 14)), back);
}

ZV_AVX2 inline __m256i mulBytes255Avx2(__m256i x, __m256i y) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

template <BlendKind Kind, bool Modulated>
ZV_AVX2 inline void sampleBlendEightAvx2(const Px* texels, ptrdiff_t stride, __m256i strideWords, const EightPositions& p,
                                         __m256i mod16, Px* dst) {
    const __m256i c127 = _mm256_set1_epi32(127), c128 = _mm256_set1_epi32(128);
    const __m256i xy = _mm256_or_si256(_mm256_srli_epi32(p.s, 16), _mm256_and_si256(p.t, _mm256_set1_epi32(static_cast<int>(0xffff0000u))));
    alignas(32) uint32_t off[8];  // byte offsets, as in loadFourSsse3
    _mm256_store_si256(reinterpret_cast<__m256i*>(off), _mm256_madd_epi16(xy, strideWords));
    const auto* t0 = reinterpret_cast<const uint8_t*>(texels);
    const uint8_t* b0 = t0 + stride * 4;
    const __m256i topA = loadTwoPairsAvx2(t0 + off[0], t0 + off[1], t0 + off[4], t0 + off[5]);
    const __m256i botA = loadTwoPairsAvx2(b0 + off[0], b0 + off[1], b0 + off[4], b0 + off[5]);
    const __m256i topB = loadTwoPairsAvx2(t0 + off[2], t0 + off[3], t0 + off[6], t0 + off[7]);
    const __m256i botB = loadTwoPairsAvx2(b0 + off[2], b0 + off[3], b0 + off[6], b0 + off[7]);
    const __m256i wx = _mm256_and_si256(_mm256_srai_epi32(p.s, 9), c127), wy = _mm256_and_si256(_mm256_srai_epi32(p.t, 9), c127);
    const __m256i hw = _mm256_or_si256(_mm256_sub_epi32(c128, wx), _mm256_slli_epi32(wx, 16));
    const __m256i vw = _mm256_or_si256(_mm256_sub_epi32(c128, wy), _mm256_slli_epi32(wy, 8));
    __m256i sA = filterPairsAvx2<0>(topA, botA, vw, hw), sB = filterPairsAvx2<2>(topB, botB, vw, hw);
    if (Modulated) {
        sA = mulBytes255Avx2(sA, mod16);
        sB = mulBytes255Avx2(sB, mod16);
    }
    const __m256i px = _mm256_packus_epi16(sA, sB);
    auto* const out = reinterpret_cast<__m256i*>(dst);
    if (Kind == BlendKind::Add) {
        _mm256_storeu_si256(out, _mm256_adds_epu8(px, _mm256_loadu_si256(out)));
        return;
    }
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
    const __m256i alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                           6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i dA = mulBytes255Avx2(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(c255, _mm256_shuffle_epi8(sA, alpha)));
    const __m256i dB = mulBytes255Avx2(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(c255, _mm256_shuffle_epi8(sB, alpha)));
    _mm256_storeu_si256(out, _mm256_packus_epi16(_mm256_add_epi16(sA, dA), _mm256_add_epi16(sB, dB)));
}

template <BlendKind Kind, bool Modulated>
ZV_AVX2 void sampleBlendAvx2(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* dst, uint32_t mod) {
    const Px* const texels = tex.texels;  // kept in registers: the stores to dst may alias tex
    const ptrdiff_t stride = tex.stride;
    const __m256i mod16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod)), _mm256_setzero_si256());
    const __m256i strideWords = _mm256_set1_epi32(static_cast<int>((static_cast<uint32_t>(tex.stride) << 18) | 4u));
    const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i dsv = _mm256_set1_epi32(ds), dtv = _mm256_set1_epi32(dt);
    EightPositions p{_mm256_add_epi32(_mm256_set1_epi32(s), _mm256_mullo_epi32(k, dsv)),
                     _mm256_add_epi32(_mm256_set1_epi32(t), _mm256_mullo_epi32(k, dtv)), _mm256_set1_epi32(8 * ds),
                     _mm256_set1_epi32(8 * dt)};
    const int rest = n & 7;
    // As in sampleBlendSse2: the last one to seven pixels as the last group of eight.
    alignas(32) Px last[8];
    if (rest && n >= 8) _mm256_store_si256(reinterpret_cast<__m256i*>(last), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + n - 8)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        sampleBlendEightAvx2<Kind, Modulated>(texels, stride, strideWords, p, mod16, dst + i);
        p.s = _mm256_add_epi32(p.s, p.ds);
        p.t = _mm256_add_epi32(p.t, p.dt);
    }
    if (rest && n >= 8) {
        const EightPositions at{_mm256_add_epi32(_mm256_set1_epi32(s + (n - 8) * ds), _mm256_mullo_epi32(k, dsv)),
                                _mm256_add_epi32(_mm256_set1_epi32(t + (n - 8) * dt), _mm256_mullo_epi32(k, dtv)), p.ds, p.dt};
        sampleBlendEightAvx2<Kind, Modulated>(texels, stride, strideWords, at, mod16, last);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + n - 8), _mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
    } else if (rest) {
        // The spare positions repeat the last one; the group is blended in a copy of the target.
        const __m256i kk = _mm256_min_epi32(k, _mm256_set1_epi32(rest - 1));
        const EightPositions last{_mm256_add_epi32(_mm256_set1_epi32(s + i * ds), _mm256_mullo_epi32(kk, dsv)),
                                  _mm256_add_epi32(_mm256_set1_epi32(t + i * dt), _mm256_mullo_epi32(kk, dtv)), p.ds, p.dt};
        Px eight[8];
        copyShort<8>(dst + i, eight, rest);
        sampleBlendEightAvx2<Kind, Modulated>(texels, stride, strideWords, last, mod16, eight);
        copyShort<8>(eight, dst + i, rest);
    }
}

#endif

// A kernel that samples and blends an interior run in one pass.
using FusedRun = void (*)(const TexView&, int32_t, int32_t, int32_t, int32_t, int, Px*, uint32_t);

#ifdef __SSE2__
template <BlendKind Kind>
FusedRun fusedRunOf(KernelTier tier, bool modulated) {
    switch (tier) {
        case KernelTier::Avx2: return modulated ? sampleBlendAvx2<Kind, true> : sampleBlendAvx2<Kind, false>;
        case KernelTier::Ssse3: return modulated ? sampleBlendSsse3<Kind, true> : sampleBlendSsse3<Kind, false>;
        case KernelTier::Sse2: return modulated ? sampleBlendSse2<Kind, true> : sampleBlendSse2<Kind, false>;
        case KernelTier::Portable: break;
    }
    return nullptr;
}
#endif

// The fused kernel for a polygon's runs on the current tier, chosen once; null where the tier or
// the blend has none (the runs are sampled into a span and blended).
FusedRun fusedRunFor(const TexView& tex, const SpanBlender& blender) {
#ifdef __SSE2__
    // Byte offsets are found by 16-bit multiplies in the kernels.
    if (tex.stride > 8191 || tex.y1 > 32767) return nullptr;
    if (blender.kind == BlendKind::Over) return fusedRunOf<BlendKind::Over>(kernelTier(), blender.modulated());
    if (blender.kind == BlendKind::Add) return fusedRunOf<BlendKind::Add>(kernelTier(), blender.modulated());
#else
    (void)tex;
    (void)blender;
#endif
    return nullptr;
}

// dst[0, n) = blend(bilinear samples at (s, t) + k·(ds, dt)) for positions whose taps are all inside.
void sampleBlendInterior(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* dst,
                         const SpanBlender& blender, FusedRun fused, Px* span) {
    if (n <= 0) return;
    if (fused) {
        fused(tex, s, t, ds, dt, n, dst, blender.modulate);
        return;
    }
    sampleInterior(tex, s, t, ds, dt, n, span);
    blendSpan(dst, span, n, blender);
}

// sampleRunWith<sampleClampedRun> with the blend: taps clamped to the frame at the run's ends.
void sampleBlendRun(const TexView& tex, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, Px* dst,
                    const SpanBlender& blender, FusedRun fused, Px* span) {
    const int64_t sEnd = s + static_cast<int64_t>(ds) * (n - 1), tEnd = t + static_cast<int64_t>(dt) * (n - 1);
    const int64_t sLo = static_cast<int64_t>(tex.x0) << 16, sHi = static_cast<int64_t>(tex.x1 - 1) << 16;
    const int64_t tLo = static_cast<int64_t>(tex.y0) << 16, tHi = static_cast<int64_t>(tex.y1 - 1) << 16;
    if (n > 0 && std::min<int64_t>(s, sEnd) >= sLo && std::max<int64_t>(s, sEnd) < sHi && std::min<int64_t>(t, tEnd) >= tLo &&
        std::max<int64_t>(t, tEnd) < tHi) {
        sampleBlendInterior(tex, s, t, ds, dt, n, dst, blender, fused, span);
        return;
    }
    int sFirst, sLast, tFirst, tLast;
    insideRange(s, ds, sLo, sHi, n, sFirst, sLast);
    insideRange(t, dt, tLo, tHi, n, tFirst, tLast);
    const int first = std::max(sFirst, tFirst), last = std::min(sLast, tLast);
    if (first > last) {
        sampleClampedRun(tex, s, t, ds, dt, n, span);
        blendSpan(dst, span, n, blender);
        return;
    }
    if (first > 0) {
        sampleClampedRun(tex, s, t, ds, dt, first, span);
        blendSpan(dst, span, first, blender);
    }
    sampleBlendInterior(tex, s + ds * first, t + dt * first, ds, dt, last - first + 1, dst + first, blender, fused, span);
    if (last + 1 < n) {
        sampleClampedRun(tex, s + ds * (last + 1), t + dt * (last + 1), ds, dt, n - last - 1, span);
        blendSpan(dst + last + 1, span, n - last - 1, blender);
    }
}

// ---- the texels a part can show -------------------------------------------------------------
//
// A skeleton's parts are rectangles of an atlas page with transparent margins, and a triangle of
// a mesh covers a corner of one. The box of the non-zero texels inside a rectangle of a page, found
// once and kept (the pages never change; a texture's serial is never reused): a sample whose taps
// all lie outside it is zero, which "over" and "add" leave alone, so a run is clipped to it. The
// largest rectangle of opaque texels inside a part, kept alike: drawn "over" at full opacity, it
// hides what the parts before it drew there.

// What a scan of a rectangle of a page found, kept per (texture, rectangle).
template <class Found, Found (*Scan)(const Texture&, int, int, int, int)>
class RegionScans {
public:
    Found within(const Texture& texture, int x0, int y0, int x1, int y1) {
        if (m_slots.empty()) m_slots.resize(kSlots);
        uint64_t h = texture.serial() * 0x9e3779b97f4a7c15ull;
        for (int v : {x0, y0, x1, y1}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
        size_t i = static_cast<size_t>(h >> 40) & (kSlots - 1);
        for (;; i = (i + 1) & (kSlots - 1)) {
            Entry& e = m_slots[i];
            if (e.serial == texture.serial() && e.rx0 == x0 && e.ry0 == y0 && e.rx1 == x1 && e.ry1 == y1) return e.found;
            if (e.serial == 0) break;
        }
        // Past three quarters full, start again rather than probe long chains.
        if (++m_used > kSlots * 3 / 4) {
            std::fill(m_slots.begin(), m_slots.end(), Entry{});
            m_used = 1;
            i = static_cast<size_t>(h >> 40) & (kSlots - 1);
        }
        Entry& e = m_slots[i];
        e = {texture.serial(), x0, y0, x1, y1, Scan(texture, x0, y0, x1, y1)};
        return e.found;
    }

private:
    struct Entry {
        uint64_t serial = 0;  // 0: free
        int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
        Found found;
    };
    static constexpr size_t kSlots = 8192;
    std::vector<Entry> m_slots;
    size_t m_used = 0;
};

// The box of the non-zero texels of [x0, x1) × [y0, y1).
Texture::Box scanContent(const Texture& texture, int x0, int y0, int x1, int y1) {
    const Px* texels = reinterpret_cast<const Px*>(texture.pixels());
    Texture::Box box{x1, y1, x0, y0};
    for (int y = y0; y < y1; ++y) {
        const Px* row = texels + static_cast<ptrdiff_t>(y) * texture.width();
        int first = x0;
        while (first < x1 && row[first] == 0) ++first;
        if (first == x1) continue;
        int last = x1 - 1;
        while (row[last] == 0) --last;
        box.x0 = std::min(box.x0, first);
        box.x1 = std::max(box.x1, last + 1);
        box.y0 = std::min(box.y0, y);
        box.y1 = y + 1;
    }
    if (box.x1 <= box.x0) box = {};
    return box;
}

// The largest rectangle of fully opaque texels within [x0, x1) × [y0, y1) (empty when there is
// none): each row's run heights of opaque texels, and the widest rectangle under that skyline
// found with a stack, as the largest rectangle under a histogram is.
Texture::Box scanOpaqueCore(const Texture& texture, int x0, int y0, int x1, int y1) {
    const Px* texels = reinterpret_cast<const Px*>(texture.pixels());
    const int w = x1 - x0;
    std::vector<int> height(static_cast<size_t>(w) + 1, 0), stack;
    stack.reserve(static_cast<size_t>(w) + 1);
    Texture::Box best{};
    int64_t bestArea = 0;
    for (int y = y0; y < y1; ++y) {
        const Px* row = texels + static_cast<ptrdiff_t>(y) * texture.width() + x0;
        for (int i = 0; i < w; ++i) height[i] = (row[i] >> 24) == 255 ? height[i] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= w; ++i) {  // height[w] stays 0 and empties the stack
            while (!stack.empty() && height[stack.back()] >= height[i]) {
                const int h = height[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const int64_t area = int64_t{h} * (i - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {x0 + left, y + 1 - h, x0 + i, y + 1};
                }
            }
            stack.push_back(i);
        }
    }
    return best;
}

RegionScans<Texture::Box, scanContent>& contentBoxes() {
    static RegionScans<Texture::Box, scanContent> boxes;
    return boxes;
}

RegionScans<Texture::Box, scanOpaqueCore>& opaqueCores() {
    static RegionScans<Texture::Box, scanOpaqueCore> cores;
    return cores;
}

// The 16.16 positions a sample may be non-zero at, along one axis: its taps i = s >> 16 and i + 1
// (clamped to [0, size)) reach [b0, b1). Unbounded where the box meets the frame's edge.
struct SampleWindow {
    int64_t sLo, sHi, tLo, tHi;
};

SampleWindow windowOf(const Texture::Box& b, int width, int height) {
    constexpr int64_t kFar = INT64_C(1) << 50;
    return {b.x0 > 0 ? static_cast<int64_t>(b.x0 - 1) << 16 : -kFar, b.x1 < width ? static_cast<int64_t>(b.x1) << 16 : kFar,
            b.y0 > 0 ? static_cast<int64_t>(b.y0 - 1) << 16 : -kFar, b.y1 < height ? static_cast<int64_t>(b.y1) << 16 : kFar};
}

// A triangle or convex quad in screen space whose texel coordinates are one affine map of the
// pixel (every 2-D skeleton and particle triangle): the map is stepped in 16.16 along each run,
// with no division per pixel, and sampled by the tiered kernels with clamp-to-edge taps. With a
// `window`, each run is first cut to the positions whose samples may be non-zero.
void drawAffinePolygon(const int64_t* X, const int64_t* Y, int n, const Plane& pu, const Plane& pv,
                       const TexView* tex, uint32_t fill, const Target& target, const SpanBlender& blender,
                       const SampleWindow* window = nullptr) {
    Scratch& sc = scratch();
    sc.reserve(target.clip.x1 - target.clip.x0, 0);
    Px* span = sc.span();
    int64_t minX = X[0], maxX = X[0], minY = Y[0], maxY = Y[0];
    for (int k = 1; k < n; ++k) {
        minX = std::min(minX, X[k]); maxX = std::max(maxX, X[k]);
        minY = std::min(minY, Y[k]); maxY = std::max(maxY, Y[k]);
    }
    // Pixels a later opaque picture or part hides are left out; what is drawn is stepped from the
    // run's unclipped start all the same.
    const HiddenNear hidden(minX, maxX, minY, maxY);
    if (!tex) {
        auto fillRun = [&](int y, int x0, int count) {
            g_covered += static_cast<uint64_t>(count);
            fillSpan(target.row(y) + x0, fill, count, blender);
        };
        forEachCoveredRun(X, Y, n, target.clip, [&](int y, int x0, int count, int) {
            if (!hidden.any()) fillRun(y, x0, count);
            else forEachVisible(y, x0, x0 + count, [&](int a, int b) { fillRun(y, a, b - a); });
        });
        return;
    }
    const int32_t ds = toFixed(pu.a), dt = toFixed(pv.a);
    const FusedRun fused = fusedRunFor(*tex, blender);
    // Runs wholly inside both the frame's interior (all four taps inside) and the window, the
    // common case, go straight to the kernel after one test.
    SampleWindow direct{static_cast<int64_t>(tex->x0) << 16, static_cast<int64_t>(tex->x1 - 1) << 16,
                        static_cast<int64_t>(tex->y0) << 16, static_cast<int64_t>(tex->y1 - 1) << 16};
    if (window) {
        direct = {std::max(direct.sLo, window->sLo), std::min(direct.sHi, window->sHi), std::max(direct.tLo, window->tLo),
                  std::min(direct.tHi, window->tHi)};
    }
    auto drawRun = [&](int y, int x0, int count, int from) __attribute__((always_inline)) {
        g_covered += static_cast<uint64_t>(count);
        // Stepped from where the run starts unclipped: a pixel does not depend on the clip.
        const double xc = from + 0.5, yc = y + 0.5;
        int32_t s = toFixedRun(pu.a * xc + pu.b * yc + pu.c - 0.5), t = toFixedRun(pv.a * xc + pv.b * yc + pv.c - 0.5);
        if (x0 != from) {
            s = clampFixed(int64_t{s} + int64_t{x0 - from} * ds);
            t = clampFixed(int64_t{t} + int64_t{x0 - from} * dt);
        }
        const int64_t sEnd = s + static_cast<int64_t>(ds) * (count - 1), tEnd = t + static_cast<int64_t>(dt) * (count - 1);
        const bool inside = std::min<int64_t>(s, sEnd) >= direct.sLo && std::max<int64_t>(s, sEnd) < direct.sHi &&
                            std::min<int64_t>(t, tEnd) >= direct.tLo && std::max<int64_t>(t, tEnd) < direct.tHi;
        if (inside && fused) {
            fused(*tex, s, t, ds, dt, count, target.row(y) + x0, blender.modulate);
            return;
        }
        if (window) {
            if (!(std::min<int64_t>(s, sEnd) >= window->sLo && std::max<int64_t>(s, sEnd) < window->sHi &&
                  std::min<int64_t>(t, tEnd) >= window->tLo && std::max<int64_t>(t, tEnd) < window->tHi)) {
                int sFirst, sLast, tFirst, tLast;
                insideRange(s, ds, window->sLo, window->sHi, count, sFirst, sLast);
                insideRange(t, dt, window->tLo, window->tHi, count, tFirst, tLast);
                const int first = std::max(sFirst, tFirst), last = std::min(sLast, tLast);
                if (first > last) return;
                s += ds * first;
                t += dt * first;
                x0 += first;
                count = last - first + 1;
            }
        }
        sampleBlendRun(*tex, s, t, ds, dt, count, target.row(y) + x0, blender, fused, span);
    };
    if (!hidden.any()) {
        forEachCoveredRun(X, Y, n, target.clip, drawRun);
        return;
    }
    forEachCoveredRun(X, Y, n, target.clip, [&](int y, int x0, int count, int from) {
        forEachVisible(y, x0, x0 + count, [&](int a, int b) { drawRun(y, a, b - a, from); });
    });
}

// The window of a textured polygon's non-zero samples, from the box of the non-zero texels
// around its corners' texel coordinates; false where that is not worth it or not safe (a map
// so minified that the corners' snapping moves a sample by a texel or more). An empty window
// (sLo >= sHi) means every sample is zero.
bool contentWindow(const Texture& texture, const Vertex* const* v, int n, const Plane& pu, const Plane& pv, double tw,
                   double th, SampleWindow& out) {
    if (std::abs(pu.a) + std::abs(pu.b) > 64 || std::abs(pv.a) + std::abs(pv.b) > 64) return false;
    double u0 = v[0]->u * tw, u1 = u0, v0 = v[0]->v * th, v1 = v0;
    for (int k = 1; k < n; ++k) {
        u0 = std::min(u0, v[k]->u * tw); u1 = std::max(u1, v[k]->u * tw);
        v0 = std::min(v0, v[k]->v * th); v1 = std::max(v1, v[k]->v * th);
    }
    // Taps reach half a texel and one more beyond a sample; a texel more for rounding.
    constexpr double kMargin = 3;
    const int w = texture.width(), h = texture.height();
    const int x0 = static_cast<int>(std::clamp(std::floor(u0 - kMargin), 0.0, double(w)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(u1 + kMargin), 0.0, double(w)));
    const int y0 = static_cast<int>(std::clamp(std::floor(v0 - kMargin), 0.0, double(h)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(v1 + kMargin), 0.0, double(h)));
    if (x0 >= x1 || y0 >= y1) return false;
    const Texture::Box box = contentBoxes().within(texture, x0, y0, x1, y1);
    if (box.x1 <= box.x0) {
        out = {0, 0, 0, 0};  // every sample is zero
        return true;
    }
    // Inside the frame no tap leaves the rectangle, so the box's sides bound them; where it meets
    // the frame's edge the clamped taps repeat that edge outward (windowOf leaves it open).
    out = windowOf(box, w, h);
    return true;
}

bool snapToGrid(double x, double y, int64_t& X, int64_t& Y) {
    if (!(std::abs(x) < 4e6 && std::abs(y) < 4e6)) return false;
    X = std::llround(x * 256);
    Y = std::llround(y * 256);
    return true;
}

// One polygon of an affine triangle list as it is drawn: a triangle, or the two triangles of one
// convex quad on one affine map (a skeleton's region), or a triangle whose colours vary.
struct AffinePart {
    const Vertex* v[4] = {};
    int n = 3;
    bool varying = false;  // colours differ over the triangle: the general path
    int64_t X[4] = {}, Y[4] = {};
    Plane pu, pv;  // pixel centre → texel coordinates (textured parts)
};

// The polygons of an affine list in drawing order; degenerate ones and ones off the grid left out.
void affinePartsOf(const DrawCommand& cmd, const Mat3d& g, double tw, double th, std::vector<AffinePart>& parts) {
    parts.clear();
    const bool textured = cmd.texture != nullptr;
    const double iw = 1.0 / g.m[2][2];
    const auto& verts = cmd.vertices;
    const auto& idx = cmd.indices;
    const size_t count = idx.size() / 3 * 3;
    for (size_t i = 0; i < count; i += 3) {
        const uint16_t ia = idx[i], ib = idx[i + 1], ic = idx[i + 2];
        if (ia >= verts.size() || ib >= verts.size() || ic >= verts.size()) continue;
        AffinePart p;
        p.v[0] = &verts[ia]; p.v[1] = &verts[ib]; p.v[2] = &verts[ic];
        const Color4B color = p.v[0]->color;
        if (!(p.v[1]->color == color && p.v[2]->color == color)) {
            p.varying = true;
            parts.push_back(p);
            continue;
        }
        // Two triangles (a, b, c) (c, d, a) of one convex quad on one affine map: drawn as the quad.
        if (i + 6 <= count && idx[i + 3] == ic && idx[i + 5] == ia && idx[i + 4] < verts.size() &&
            verts[idx[i + 4]].color == color)
            p.v[3] = &verts[idx[i + 4]];
        double sx[4], sy[4];
        bool ok = true;
        for (int k = 0; k < (p.v[3] ? 4 : 3); ++k) {
            const Vec3d q = g.apply(p.v[k]->x, p.v[k]->y);
            sx[k] = q.x * iw;
            sy[k] = q.y * iw;
            ok = ok && snapToGrid(sx[k], sy[k], p.X[k], p.Y[k]);
        }
        if (!ok) continue;
        {
            const double x1 = sx[1] - sx[0], y1 = sy[1] - sy[0], x2 = sx[2] - sx[0], y2 = sy[2] - sy[0];
            if (x1 * y2 - x2 * y1 == 0.0) continue;  // nothing to draw; a second half goes on its own
        }
        bool planes = false;
        if (p.v[3]) {
            // Convex, and the fourth corner's texel on the first triangle's map.
            int sign = 0;
            bool convex = true;
            for (int k = 0; k < 4 && convex; ++k) {
                const int a = k, b = (k + 1) % 4, c = (k + 2) % 4;
                const int64_t cross = (p.X[b] - p.X[a]) * (p.Y[c] - p.Y[b]) - (p.Y[b] - p.Y[a]) * (p.X[c] - p.X[b]);
                const int sg = cross > 0 ? 1 : cross < 0 ? -1 : 0;
                if (sg == 0 || (sign != 0 && sg != sign)) convex = false;
                sign = sg;
            }
            if (convex && textured) {
                const double u[3] = {p.v[0]->u * tw, p.v[1]->u * tw, p.v[2]->u * tw};
                const double w[3] = {p.v[0]->v * th, p.v[1]->v * th, p.v[2]->v * th};
                p.pu = planeThrough(sx, sy, u);
                p.pv = planeThrough(sx, sy, w);
                planes = true;
                const double du = p.pu.a * sx[3] + p.pu.b * sy[3] + p.pu.c - p.v[3]->u * tw;
                const double dv = p.pv.a * sx[3] + p.pv.b * sy[3] + p.pv.c - p.v[3]->v * th;
                convex = std::abs(du) < 1e-3 && std::abs(dv) < 1e-3;
            }
            if (convex) {
                p.n = 4;
                i += 3;
            } else {
                p.v[3] = nullptr;
            }
        }
        if (p.n == 3 && textured && !planes) {
            const double u[3] = {p.v[0]->u * tw, p.v[1]->u * tw, p.v[2]->u * tw};
            const double w[3] = {p.v[0]->v * th, p.v[1]->v * th, p.v[2]->v * th};
            p.pu = planeThrough(sx, sy, u);
            p.pv = planeThrough(sx, sy, w);
        }
        parts.push_back(p);
    }
}

// Where a part drawn "over" at full opacity certainly covers what lies below with opaque pixels:
// the largest rectangle of opaque texels of its page rectangle, a texel and a half inside (the
// filter's taps reach half a texel; the rest is for the fixed point's steps), mapped to pixels.
// Only a quad whose corners are those of a rectangle of the page has one (a region); false where
// there is none, or none wide enough to pay for the rows it is tested on.
bool partCoreOf(const Texture& texture, const AffinePart& p, double tw, double th, const ClipRect& clip, Occluder& out) {
    if (p.n != 4 || p.varying) return false;
    if (std::abs(p.pu.a) + std::abs(p.pu.b) > 64 || std::abs(p.pv.a) + std::abs(p.pv.b) > 64) return false;
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    for (const Vertex* v : p.v) {
        u0 = std::min(u0, v->u * tw); u1 = std::max(u1, v->u * tw);
        v0 = std::min(v0, v->v * th); v1 = std::max(v1, v->v * th);
    }
    constexpr double kOnCorner = 1e-3;
    for (const Vertex* v : p.v) {
        const double u = v->u * tw, w = v->v * th;
        if (!(std::abs(u - u0) < kOnCorner || std::abs(u - u1) < kOnCorner)) return false;
        if (!(std::abs(w - v0) < kOnCorner || std::abs(w - v1) < kOnCorner)) return false;
    }
    const int rx0 = static_cast<int>(std::clamp(std::ceil(u0 - kOnCorner), 0.0, tw));
    const int rx1 = static_cast<int>(std::clamp(std::floor(u1 + kOnCorner), 0.0, tw));
    const int ry0 = static_cast<int>(std::clamp(std::ceil(v0 - kOnCorner), 0.0, th));
    const int ry1 = static_cast<int>(std::clamp(std::floor(v1 + kOnCorner), 0.0, th));
    constexpr double kInset = 1.5, kLeast = 2;
    if (rx1 - rx0 < 2 * kInset + kLeast || ry1 - ry0 < 2 * kInset + kLeast) return false;
    const Texture::Box c = opaqueCores().within(texture, rx0, ry0, rx1, ry1);
    const double cu0 = c.x0 + kInset, cu1 = c.x1 - kInset, cv0 = c.y0 + kInset, cv1 = c.y1 - kInset;
    if (!(cu1 - cu0 >= kLeast && cv1 - cv0 >= kLeast)) return false;
    const double det = p.pu.a * p.pv.b - p.pu.b * p.pv.a;
    if (!(std::abs(det) > 1e-12)) return false;
    const double us[4] = {cu0, cu1, cu1, cu0}, vs[4] = {cv0, cv0, cv1, cv1};
    for (int k = 0; k < 4; ++k) {
        const double du = us[k] - p.pu.c, dv = vs[k] - p.pv.c;
        out.x[k] = (p.pv.b * du - p.pu.b * dv) / det;
        out.y[k] = (p.pu.a * dv - p.pv.a * du) / det;
        if (!std::isfinite(out.x[k]) || !std::isfinite(out.y[k])) return false;
    }
    // Narrower than this either way, it would hide less than its rows and the runs it splits cost.
    constexpr double kWorthPixels = 10;
    const auto length2 = [&](int a, int b) {
        const double dx = out.x[b] - out.x[a], dy = out.y[b] - out.y[a];
        return dx * dx + dy * dy;
    };
    if (!(length2(0, 1) >= kWorthPixels * kWorthPixels && length2(0, 3) >= kWorthPixels * kWorthPixels)) return false;
    out.clip = clip;
    out.box = {};
    return true;
}

// The affine case of drawTriangles: w is one positive constant over the whole list. Drawn "over"
// at full opacity, a region's opaque core hides the parts drawn before it in the list.
void drawAffineTriangles(const DrawCommand& cmd, const Mat3d& g, const Target& target, const SpanBlender& blender,
                         bool perVertexColor) {
    const Texture* texture = cmd.texture;
    TexView tex;
    if (texture) {
        tex.texels = reinterpret_cast<const Px*>(texture->pixels());
        tex.stride = texture->width();
        tex.x1 = texture->width();
        tex.y1 = texture->height();
    }
    const double tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    static std::vector<AffinePart> parts;
    static std::vector<HiddenArea> cores;
    static std::vector<uint32_t> coreOwner;  // the part each core belongs to
    static CoreRows coreRows;
    affinePartsOf(cmd, g, tw, th, parts);
    cores.clear();
    coreOwner.clear();
    if (texture && cmd.blend == BlendFunc::normal() && parts.size() > 1) {
        // The box of the parts before the one looked at, in pixels: a core hides only there.
        double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
        auto grow = [&](const AffinePart& p) {
            if (p.varying) {
                bx0 = by0 = -1e300;
                bx1 = by1 = 1e300;
                return;
            }
            for (int q = 0; q < p.n; ++q) {
                bx0 = std::min(bx0, p.X[q] / 256.0); bx1 = std::max(bx1, p.X[q] / 256.0);
                by0 = std::min(by0, p.Y[q] / 256.0); by1 = std::max(by1, p.Y[q] / 256.0);
            }
        };
        grow(parts[0]);
        for (size_t k = 1; k < parts.size(); ++k) {  // the first part hides nothing of the list
            const AffinePart& p = parts[k];
            const uint32_t alpha = (perVertexColor ? premultiplied(p.v[0]->color) : blender.modulate) >> 24;
            Occluder o;
            if (alpha == 255 && partCoreOf(*texture, p, tw, th, target.clip, o)) {
                HiddenArea core(o);
                // Worth building its rows and cutting runs by them only where it meets much of
                // what was drawn before it (measured on a crowd of characters: smaller cores cost
                // more in rows and split runs than the pixels they hide).
                constexpr double kLeastOverlap = 1500;
                const double w = std::min(core.bx1, bx1) - std::max(core.bx0, bx0);
                const double h = std::min(core.by1, by1) - std::max(core.by0, by0);
                if (w > 0 && h > 0 && w * h >= kLeastOverlap) {
                    core.yFirst = std::max(core.yFirst, static_cast<int>(std::max(by0, -1e9)) - 1);
                    core.yEnd = std::min(core.yEnd, static_cast<int>(std::min(by1, 1e9)) + 2);
                    cores.push_back(core);
                    coreOwner.push_back(static_cast<uint32_t>(k));
                }
            }
            grow(p);
        }
    }
    coreRows.build(cores, coreOwner);
    // The parts' cores hide while this list is drawn, and only then.
    struct CoresInUse {
        explicit CoresInUse(const CoreRows* rows) { g_coreRows = rows; }
        ~CoresInUse() { g_coreRows = nullptr; }
        CoresInUse(const CoresInUse&) = delete;
        CoresInUse& operator=(const CoresInUse&) = delete;
    } inUse(cores.empty() ? nullptr : &coreRows);
    for (size_t k = 0; k < parts.size(); ++k) {
        g_part = static_cast<uint32_t>(k);
        const AffinePart& p = parts[k];
        if (p.varying) {
            RVert in[3];
            for (int q = 0; q < 3; ++q) {
                const Vec3d at = g.apply(p.v[q]->x, p.v[q]->y);
                in[q].x = at.x; in[q].y = at.y; in[q].w = at.w;
                in[q].attr[0] = p.v[q]->u * tw; in[q].attr[1] = p.v[q]->v * th;
                const uint32_t c = premultiplied(p.v[q]->color);
                for (int ch = 0; ch < 4; ++ch) in[q].attr[2 + ch] = (c >> (8 * ch)) & 0xff;
            }
            drawTriangle(in, texture, true, 0xffffffffu, target, blender);
            continue;
        }
        const uint32_t pre = premultiplied(p.v[0]->color);
        if (!texture) {
            drawAffinePolygon(p.X, p.Y, p.n, p.pu, p.pv, nullptr, pre, target, blender);
            continue;
        }
        const SpanBlender own = perVertexColor ? SpanBlender::make(cmd.blend, pre) : blender;
        if (perVertexColor && pre == 0 && cmd.blend == BlendFunc::normal()) continue;
        SampleWindow window;
        const bool windowed = own.kind != BlendKind::Generic && contentWindow(*texture, p.v, p.n, p.pu, p.pv, tw, th, window);
        drawAffinePolygon(p.X, p.Y, p.n, p.pu, p.pv, &tex, 0, target, own, windowed ? &window : nullptr);
    }
}

void drawTriangles(const DrawCommand& cmd, const Mat4& m, const Target& target, const SpanBlender& blender,
                   bool perVertexColor) {
    const Mat3d g = planeToPixels(m);
    if (g.m[2][0] == 0.0 && g.m[2][1] == 0.0 && g.m[2][2] >= kNearW) {
        drawAffineTriangles(cmd, g, target, blender, perVertexColor);
        return;
    }
    const double tw = cmd.texture ? cmd.texture->width() : 0, th = cmd.texture ? cmd.texture->height() : 0;
    auto makeVert = [&](const Vertex& src) {
        RVert r;
        const Vec3d p = g.apply(src.x, src.y);
        r.x = p.x; r.y = p.y; r.w = p.w;
        r.attr[0] = src.u * tw; r.attr[1] = src.v * th;
        const uint32_t c = premultiplied(src.color);
        for (int k = 0; k < 4; ++k) r.attr[2 + k] = (c >> (8 * k)) & 0xff;
        return r;
    };
    const uint32_t flat = cmd.vertices.empty() ? 0 : premultiplied(cmd.vertices[0].color);
    // Without per-vertex colours the flat colour goes through the blender (textured) or is the source.
    const uint32_t fill = cmd.texture ? 0xffffffffu : flat;
    const size_t count = cmd.indices.size() / 3 * 3;
    for (size_t i = 0; i < count; i += 3) {
        const uint16_t ia = cmd.indices[i], ib = cmd.indices[i + 1], ic = cmd.indices[i + 2];
        if (ia >= cmd.vertices.size() || ib >= cmd.vertices.size() || ic >= cmd.vertices.size()) continue;
        RVert in[3] = {makeVert(cmd.vertices[ia]), makeVert(cmd.vertices[ib]), makeVert(cmd.vertices[ic])};
        if (in[0].w >= kNearW && in[1].w >= kNearW && in[2].w >= kNearW) {
            drawTriangle(in, cmd.texture, perVertexColor, fill, target, blender);
            continue;
        }
        // Clip against the near plane, then fan.
        RVert out[6];
        int n = 0;
        for (int e = 0; e < 3; ++e) {
            const RVert& a = in[e];
            const RVert& b = in[(e + 1) % 3];
            const bool ain = a.w >= kNearW, bin = b.w >= kNearW;
            if (ain) out[n++] = a;
            if (ain != bin) {
                const double k = (kNearW - a.w) / (b.w - a.w);
                RVert r;
                r.x = a.x + (b.x - a.x) * k; r.y = a.y + (b.y - a.y) * k; r.w = kNearW;
                for (int q = 0; q < 6; ++q) r.attr[q] = a.attr[q] + (b.attr[q] - a.attr[q]) * k;
                out[n++] = r;
            }
        }
        for (int k = 1; k + 1 < n; ++k) {
            const RVert tri[3] = {out[0], out[k], out[k + 1]};
            drawTriangle(tri, cmd.texture, perVertexColor, fill, target, blender);
        }
    }
}

}  // namespace

namespace {
void drawCommandRows(const DrawCommand& cmd, const Mat4& worldToPixels, Framebuffer& fb, ClipRect clip);
}

void Occluder::rowCover(int y, int& x0, int& x1) const {
    // The very computation the runs are cut by.
    HiddenArea(*this).rowCover(y, x0, x1);
}

bool Occluder::hides(const ClipRect& r) const {
    if (r.empty()) return true;
    if (r.x0 < clip.x0 || r.y0 < clip.y0 || r.x1 > clip.x1 || r.y1 > clip.y1) return false;
    // The polygon is convex (a rectangle seen through a projection that keeps it in front of
    // the eye), so the distance to each edge's line is least at a corner of the rectangle's
    // pixel centres: those four inside, with a margin, hold all the others.
    double area2 = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        area2 += x[i] * y[j] - x[j] * y[i];
    }
    if (!(std::abs(area2) > 1e-9)) return false;
    const double sign = area2 > 0 ? 1.0 : -1.0;
    // Far more than the rounding of rowCover's crossings and of these products at screen sizes.
    constexpr double kMargin = 1e-4;
    const double cx[4] = {r.x0 + 0.5, r.x1 - 0.5, r.x1 - 0.5, r.x0 + 0.5};
    const double cy[4] = {r.y0 + 0.5, r.y0 + 0.5, r.y1 - 0.5, r.y1 - 0.5};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ex = x[j] - x[i], ey = y[j] - y[i];
        const double length = std::sqrt(ex * ex + ey * ey);
        if (!(length > 0)) continue;  // a corner counted twice: the other edges bound it
        for (int k = 0; k < 4; ++k) {
            const double inside = sign * (ex * (cy[k] - y[i]) - ey * (cx[k] - x[i]));
            if (!(inside >= kMargin * length)) return false;
        }
    }
    return true;
}

namespace {
// The pixels whose centres lie between the polygon's two middle x and two middle y values: all
// of it for a rectangle, the inner part of a slightly tilted one; checked, and given up when the
// polygon is turned too far for it.
ClipRect hiddenBoxOf(const Occluder& o) {
    double xs[4], ys[4];
    std::copy(o.x, o.x + 4, xs);
    std::copy(o.y, o.y + 4, ys);
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    ClipRect b;
    b.x0 = std::max(o.clip.x0, static_cast<int>(std::ceil(xs[1] - 0.5)));
    b.y0 = std::max(o.clip.y0, static_cast<int>(std::ceil(ys[1] - 0.5)));
    b.x1 = std::min(o.clip.x1, static_cast<int>(std::floor(xs[2] - 0.5)) + 1);
    b.y1 = std::min(o.clip.y1, static_cast<int>(std::floor(ys[2] - 0.5)) + 1);
    for (int shrink = 0; shrink < 2 && !b.empty(); ++shrink) {
        if (o.hides(b)) return b;
        b = {b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1};
    }
    return {};
}
}  // namespace

bool occluderOf(const DrawCommand& cmd, const Mat4& worldToPixels, ClipRect clip, Occluder& out) {
    if (!cmd.texture || !cmd.texture->isOpaque() || !(cmd.blend == BlendFunc::normal()) || !isPictureQuad(cmd) ||
        cmd.vertices[0].color.a != 255)
        return false;
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    if (clip.empty()) return false;
    QuadSetup q;
    if (!setupQuad(cmd, worldToPixels * cmd.transform, q)) return false;
    // Every tap of a pixel sampled at least a texel inside the frame is opaque: the half texel
    // the filter reaches, and as much again for the perspective steps' and fixed point's error.
    double inset = 1.5;
    if (!q.affine) {
        // Perspective rows are mapped exactly every kPerspectiveStep pixels and linearly between,
        // which strays from the exact map by up to step²/8 · |d²s/dx²| texels (a minified, tilted
        // picture: several texels): inset by that much more. With s = N/W along a row,
        // |s''| = 2·|h20|·|h00·W − N·h20| / |W|³, bounded over the frame by its corners.
        const auto& h = q.pixelToTexel.m;
        const double us[4] = {double(q.tex.x0), double(q.tex.x1), double(q.tex.x1), double(q.tex.x0)};
        const double vs[4] = {double(q.tex.y0), double(q.tex.y0), double(q.tex.y1), double(q.tex.y1)};
        double minW = 1e300, maxNum = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec3d p = q.texelToPixel.apply(us[i], vs[i]);
            if (!(p.w >= kNearW)) return false;
            const double px = p.x / p.w, py = p.y / p.w;
            const double w = h[2][0] * px + h[2][1] * py + h[2][2];
            const double nu = h[0][0] * px + h[0][1] * py + h[0][2], nv = h[1][0] * px + h[1][1] * py + h[1][2];
            minW = std::min(minW, std::abs(w));
            maxNum = std::max({maxNum, std::abs(h[0][0] * w - nu * h[2][0]), std::abs(h[1][0] * w - nv * h[2][0])});
        }
        if (!(minW > 1e-12)) return false;
        // Twice that: a step may reach past the frame, where w is smaller still.
        inset += 2 * kPerspectiveStep * kPerspectiveStep / 8.0 * 2 * std::abs(h[2][0]) * maxNum / (minW * minW * minW);
        if (!std::isfinite(inset)) return false;
    }
    if (q.tex.x1 - q.tex.x0 <= 2 * inset + 1 || q.tex.y1 - q.tex.y0 <= 2 * inset + 1) return false;
    const double u0 = q.tex.x0 + inset, u1 = q.tex.x1 - inset, v0 = q.tex.y0 + inset, v1 = q.tex.y1 - inset;
    const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const Vec3d p = q.texelToPixel.apply(us[i], vs[i]);
        if (!(p.w >= kNearW)) return false;
        out.x[i] = p.x / p.w;
        out.y[i] = p.y / p.w;
        if (!std::isfinite(out.x[i]) || !std::isfinite(out.y[i])) return false;
    }
    out.clip = clip;
    out.box = hiddenBoxOf(out);
    return true;
}

void setHiddenBy(const Occluder* const* occluders, int count) {
    static std::vector<HiddenArea> areas;
    static std::vector<const HiddenArea*> pointers;
    areas.clear();
    pointers.clear();
    for (int k = 0; k < count; ++k) areas.emplace_back(*occluders[k]);
    for (const HiddenArea& a : areas) pointers.push_back(&a);
    g_hidden = pointers.empty() ? nullptr : pointers.data();
    g_hiddenCount = static_cast<int>(pointers.size());
}

uint64_t drawCommand(const DrawCommand& cmd, const Mat4& worldToPixels, Framebuffer& fb, ClipRect clip) {
    const uint64_t before = g_covered;
    drawCommandRows(cmd, worldToPixels, fb, clip);
    return g_covered - before;
}

namespace {
void drawCommandRows(const DrawCommand& cmd, const Mat4& worldToPixels, Framebuffer& fb, ClipRect clip) {
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, fb.width);
    clip.y1 = std::min(clip.y1, fb.height);
    if (clip.empty() || cmd.vertices.empty()) return;
    if (cmd.texture && (cmd.texture->width() <= 0 || cmd.texture->height() <= 0)) return;
    const Mat4 m = worldToPixels * cmd.transform;
    Target target{reinterpret_cast<Px*>(fb.pixels.data()), fb.width, clip};
    if (cmd.texture && isPictureQuad(cmd)) {
        const uint32_t mod = premultiplied(cmd.vertices[0].color);
        if (mod == 0 && cmd.blend == BlendFunc::normal()) return;
        drawQuad(cmd, m, target, fb.height, SpanBlender::make(cmd.blend, mod));
        return;
    }
    bool uniform = true;
    for (const Vertex& v : cmd.vertices)
        if (!(v.color == cmd.vertices[0].color)) { uniform = false; break; }
    const uint32_t mod = uniform && cmd.texture ? premultiplied(cmd.vertices[0].color) : 0xffffffffu;
    drawTriangles(cmd, m, target, SpanBlender::make(cmd.blend, mod), !uniform);
}

}  // namespace

}  // namespace zv::raster
