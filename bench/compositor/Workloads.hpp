/*
 * Builds three repeatable frames as plain data, without drawing anything. makeSources paints a
 * table of premultiplied pictures indexed by SourceId, and makeWorkloads lists placements whose
 * `source` is an index into that table, with the background first in each list. The random
 * placements of the menu frame come from one generator, so adding, removing or reordering a call
 * to it moves whatever is placed after it.
 */
#pragma once
// The compositor benchmark's three frames, described once and drawn by both peers: procedural
// sources with soft alpha edges, placements from a fixed seed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zv::bench {

constexpr int kFrameW = 1024, kFrameH = 768;

/// A premultiplied RGBA picture.
struct Source {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

/// One picture drawn centred at (x, y) (world, y up), scaled, rotated clockwise about its centre.
/// A page instead turns `pageDegrees` about the vertical axis through its left edge.
struct Draw {
    int source = 0;
    float x = 0, y = 0;
    float sx = 1, sy = 1;
    float degrees = 0;
    uint8_t opacity = 255;
    bool additive = false;
    bool page = false;
    float pageDegrees = 0;
};

struct Workload {
    const char* name;
    std::vector<Draw> draws;
};

// Deterministic, independent of the engine's random source.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    float uniform(float lo, float hi) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
        // every platform.
        m_state = m_state * 1664525u + 1013904223u;
        // The low 8 bits are dropped; the remaining 24 fit a float exactly, giving a fraction
        // below 1. With uniform(-5, 5), a value of 2^23 is half the range and yields 0.
        return lo + (hi - lo) * static_cast<float>(m_state >> 8) / static_cast<float>(1u << 24);
    }
private:
    uint32_t m_state;
};

/// Soft-edged blob: `edge` texels of alpha ramp, colour bands, optional uniform alpha.
inline Source makeSource(int w, int h, uint32_t seed, float edge, float alpha, bool radial = false) {
    Source s{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a;
            if (radial) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                // `edge` plays no part here: alpha falls linearly from the centre to 0 at half the
                // width, and the clamp holds the corners at 0.
                a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f);
            } else {
                // Distance from the texel's centre to the nearest side. With edge 10 the outermost
                // texel has d = 0.5 and alpha 0.05, and full alpha is reached from the eleventh
                // texel on.
                const float d = std::min({x + 0.5f, y + 0.5f, w - x - 0.5f, h - y - 0.5f});
                // An edge of 0 means opaque up to the border, and must not reach the division.
                a = edge > 0 ? std::clamp(d / edge, 0.0f, 1.0f) : 1.0f;
            }
            a *= alpha;
            const float r = 0.5f + 0.5f * std::sin(x * 0.05f + seed), g = 0.5f + 0.5f * std::cos(y * 0.07f + seed);
            const float b = 0.5f + 0.5f * std::sin((x + y) * 0.03f + seed * 2.0f);
            uint8_t* p = &s.px[(static_cast<size_t>(y) * w + x) * 4];
            // Colour is multiplied by alpha before rounding, so no channel exceeds p[3].
            p[0] = static_cast<uint8_t>(std::lround(r * a * 255));
            p[1] = static_cast<uint8_t>(std::lround(g * a * 255));
            p[2] = static_cast<uint8_t>(std::lround(b * a * 255));
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    return s;
}

// The values index the vector of makeSources, and kSourceCount must stay last because it sizes
// that vector. An id without its own makeSource line would be an empty 0 x 0 picture.
enum SourceId { kBackground, kGarland, kFlower, kFrame, kTitle, kPanel, kPart, kParticle, kLayer, kPage, kSourceCount };

inline std::vector<Source> makeSources() {
    std::vector<Source> s(kSourceCount);
    s[kBackground] = makeSource(kFrameW, kFrameH, 1, 0, 1.0f);
    s[kGarland] = makeSource(40, 60, 2, 6, 1.0f);
    s[kFlower] = makeSource(120, 160, 3, 12, 1.0f);
    s[kFrame] = makeSource(150, 200, 4, 10, 1.0f);
    s[kTitle] = makeSource(200, 120, 5, 10, 1.0f);
    s[kPanel] = makeSource(600, 400, 6, 16, 1.0f);
    s[kPart] = makeSource(80, 80, 7, 10, 1.0f);
    s[kParticle] = makeSource(32, 32, 8, 0, 1.0f, true);
    s[kLayer] = makeSource(kFrameW, kFrameH, 9, 24, 0.5f);
    s[kPage] = makeSource(512, 768, 10, 2, 1.0f);
    return s;
}

inline std::vector<Workload> makeWorkloads() {
    Lcg rng(20240607u);
    std::vector<Workload> out;
    Workload menu{"menu", {}};
    menu.draws.push_back({kBackground, 512, 384, 1.008f, 1.0f});
    for (int i = 0; i < 60; ++i)
        menu.draws.push_back({kGarland, 20 + i * 16.5f, 740 - 30 * std::abs(std::sin(i * 0.3f)), 0.6f, 0.6f,
                              rng.uniform(-5, 5)});
    for (int i = 0; i < 8; ++i)
        menu.draws.push_back({kFlower, 80 + i * 125.0f, rng.uniform(90, 200), 1, 1, rng.uniform(-1, 1)});
    for (int i = 0; i < 7; ++i) menu.draws.push_back({kFrame, 95.0f + i * 140.0f, 470});
    for (int i = 0; i < 10; ++i)
        menu.draws.push_back({kTitle, 150 + i * 80.0f, rng.uniform(560, 660), 1, 1, rng.uniform(-4, 4)});
    menu.draws.push_back({kPanel, 512, 384, 1, 1, 0, 230});
    // The braces matter: initialisers in a braced list are evaluated left to right, so x, y and
    // angle take their random numbers in a fixed order, which plain call arguments would not
    // guarantee.
    for (int c = 0; c < 3; ++c)
        for (int p = 0; p < 12; ++p)
            menu.draws.push_back({kPart, 250 + c * 260 + rng.uniform(-60, 60), 300 + rng.uniform(-120, 120), 1, 1,
                                  rng.uniform(0, 360)});
    for (int i = 0; i < 40; ++i) {
        const float scale = rng.uniform(0.5f, 1.5f);
        Draw d{kParticle, rng.uniform(0, 1024), rng.uniform(0, 768), scale, scale};
        d.opacity = static_cast<uint8_t>(std::lround(rng.uniform(0.2f, 1.0f) * 255));
        d.additive = true;
        menu.draws.push_back(d);
    }
    out.push_back(std::move(menu));

    Workload layers{"layers", {}};
    layers.draws.push_back({kBackground, 512, 384});
    // At 1.0 the layer's soft border lies just inside the frame; at 1.26 it is about 1290 x 968
    // and the border falls outside, and at 6.0 only the middle sixth of each side is seen.
    for (float scale : {1.0f, 1.26f, 6.0f}) layers.draws.push_back({kLayer, 512, 384, scale, scale});
    out.push_back(std::move(layers));

    Workload page{"page", {}};
    page.draws.push_back({kBackground, 512, 384});
    // 512 wide and centred at 512, the sheet spans x 256 to 768, so it turns about x = 256.
    Draw sheet{kPage, 512, 384};
    sheet.page = true;
    sheet.pageDegrees = 40;  // lifted towards the viewer
    page.draws.push_back(sheet);
    out.push_back(std::move(page));
    return out;
}

}  // namespace zv::bench
