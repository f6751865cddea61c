// The exact map of perspective rows: the vector forms (two or four doubles a register) give the
// very bits of the scalar ones, on every tier, over the values where a rounding, a clamp or a
// horizon test could go another way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/render/PerspectiveMap.hpp"
#include "engine/render/SpanBlend.hpp"

namespace zv {
namespace {

using raster::KernelTier;
namespace persp = raster::perspective;

const KernelTier kTiers[] = {KernelTier::Portable, KernelTier::Sse2, KernelTier::Ssse3, KernelTier::Avx2};

struct TierScope {
    KernelTier saved = raster::kernelTier();
    ~TierScope() { raster::setKernelTier(saved); }
};

constexpr double kUnit = 1.0 / 65536;  // one step of 16.16

TEST(PerspectiveMap, ToFixedRoundsHalvesAwayFromZeroClampsAndSendsNanToZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        int32_t fixed;
    } cases[] = {
        {0.0, 0}, {-0.0, 0}, {0.5 * kUnit, 1}, {-0.5 * kUnit, -1}, {2.5 * kUnit, 3}, {-2.5 * kUnit, -3},
        {std::nextafter(0.5 * kUnit, 0.0), 0}, {std::nextafter(-0.5 * kUnit, 0.0), 0}, {1.0, 65536}, {-1.75, -114688},
        {30000.0, 30000 * 65536}, {30000.4, 30000 * 65536}, {-1e300, -30000 * 65536}, {inf, 30000 * 65536},
        {-inf, -30000 * 65536}, {nan, 0}, {-nan, 0}, {5e-324, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(persp::toFixed(c.v), c.fixed) << c.v;
}

// Awkward values, then many random ones over every magnitude and sign.
std::vector<double> awkwardValues() {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0, -0.0, nan, -nan, inf, -inf, 1e300, -1e300, 5e-324, -5e-324, 30000.0, -30000.0,
                             std::nextafter(30000.0, 0.0), std::nextafter(30000.0, 1e9), std::nextafter(-30000.0, -1e9),
                             32767.99999, -32768.0};
    for (int k = -40; k <= 40; ++k) {
        const double half = (k + 0.5) * kUnit;  // exactly half-way between two steps
        v.push_back(half);
        v.push_back(std::nextafter(half, 0.0));
        v.push_back(std::nextafter(half, half > 0 ? 1.0 : -1.0));
        v.push_back((29999 + k * 0.25) + 0.5 * kUnit);
        v.push_back(-(29999 + k * 0.25) - 0.5 * kUnit);
    }
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 20);
    for (int i = 0; i < 4000; ++i) v.push_back(std::ldexp(mantissa(rng), exponent(rng)));
    return v;
}

TEST(PerspectiveMap, TheVectorToFixedGivesTheScalarBitsOnEveryTier) {
    TierScope scope;
    const std::vector<double> values = awkwardValues();
    for (KernelTier tier : kTiers) {
        if (tier > raster::widestKernelTier()) continue;
        raster::setKernelTier(tier);
        // Every length around the vector widths, so every lane and the scalar tail see each value.
        for (size_t offset = 0; offset < 5; ++offset) {
            const int n = static_cast<int>(values.size() - offset);
            std::vector<int32_t> out(values.size(), 12345);
            persp::toFixedMany(values.data() + offset, n, out.data());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(out[static_cast<size_t>(i)], persp::toFixed(values[offset + static_cast<size_t>(i)]))
                    << raster::kernelTierName(tier) << " value " << values[offset + static_cast<size_t>(i)];
        }
    }
}

persp::RowMap rowMap(std::initializer_list<double> h, double yc, double wInside) {
    persp::RowMap m{};
    auto it = h.begin();
    for (auto& r : m.h)
        for (double& e : r) e = *it++;
    m.yc = yc;
    m.wInside = wInside;
    return m;
}

TEST(PerspectiveMap, TheVectorRowMapGivesTheScalarBitsAndVerdictsOnEveryTier) {
    TierScope scope;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        persp::RowMap map;
    } rows[] = {
        // A sheet turned about the spine and tilted back (the book's turning page).
        {"turning sheet", rowMap({0.61, -0.12, 14.3, 0.05, 0.93, -40.2, -3.1e-4, 1.2e-5, 1.07}, 300.5, 1.0)},
        // w = 1: u − 0.5 is (x + 0.5) / 65536, exactly half-way between steps, of both signs.
        {"exact halves", rowMap({kUnit, 0, 0.5, -kUnit, 0, 0.5, 0, 0, 1}, 10.5, 1.0)},
        // w crosses zero at x = 500: tiny, then of the other sign, past the horizon.
        {"horizon", rowMap({3.0, 0.5, -2.0, -1.0, 2.0, 7.0, 1.0, 0.0, -500.5}, 4.5, 1.0)},
        {"horizon, inside negative", rowMap({3.0, 0.5, -2.0, -1.0, 2.0, 7.0, 1.0, 0.0, -500.5}, 4.5, -1.0)},
        // |w| around 1e-12, the threshold itself.
        {"w near the threshold", rowMap({1.0, 0, 0, 0, 1.0, 0, 1e-13, 0, 0}, 0.5, 1.0)},
        // Huge and non-finite entries: clamped values, NaN from inf − inf, NaN w.
        {"huge", rowMap({1e300, 0, -1e300, -1e300, 1e-300, 1e300, 1e-5, 0, 1e-3}, 2.5, 1.0)},
        {"inf minus inf", rowMap({1e308, 1e308, -1e308, 0, 0, 0, 0, 0, 1}, 1e10, 1.0)},
        {"NaN entries", rowMap({nan, 0, 0, 0, nan, 0, 0, 0, 1}, 0.5, 1.0)},
        {"NaN w", rowMap({1, 0, 0, 0, 1, 0, nan, 0, 1}, 0.5, 1.0)},
    };
    std::vector<int32_t> cols;
    for (int x = -70; x < 70; ++x) cols.push_back(x);
    for (int x = 470; x < 530; ++x) cols.push_back(x);
    for (int x = 0; x < 4000; x += 15) cols.push_back(x);
    const int n = static_cast<int>(cols.size());
    for (KernelTier tier : kTiers) {
        if (tier > raster::widestKernelTier()) continue;
        raster::setKernelTier(tier);
        for (const auto& row : rows)
            for (int offset = 0; offset < 4; ++offset) {
                SCOPED_TRACE(std::string(raster::kernelTierName(tier)) + ", " + row.what + ", offset " + std::to_string(offset));
                const int m = n - offset;
                std::vector<int32_t> s(cols.size()), t(cols.size());
                bool ok[1024];
                ASSERT_LE(m, 1024);
                const bool all = persp::mapPoints(row.map, cols.data() + offset, m, s.data(), t.data(), ok);
                bool every = true;
                for (int i = 0; i < m; ++i) {
                    int32_t es = 0, et = 0;
                    const bool eo = persp::mapPoint(row.map, cols[static_cast<size_t>(offset + i)], es, et);
                    every = every && eo;
                    ASSERT_EQ(ok[i], eo) << "column " << cols[static_cast<size_t>(offset + i)];
                    ASSERT_EQ(s[static_cast<size_t>(i)], es) << "column " << cols[static_cast<size_t>(offset + i)];
                    ASSERT_EQ(t[static_cast<size_t>(i)], et) << "column " << cols[static_cast<size_t>(offset + i)];
                }
                EXPECT_EQ(all, every);
                // Without the per-point verdicts the answer is the same.
                EXPECT_EQ(persp::mapPoints(row.map, cols.data() + offset, m, s.data(), t.data(), nullptr), every);
            }
    }
}

TEST(PerspectiveMap, TheHorizonRowsVerdictsAreThoseOfTheirSide) {
    // The map of the horizon row above: in front up to column 499 for a positive inside, past it
    // for a negative one; at 500 w is exactly zero, on neither side.
    const persp::RowMap front = rowMap({3.0, 0.5, -2.0, -1.0, 2.0, 7.0, 1.0, 0.0, -500.5}, 4.5, -1.0);
    const persp::RowMap back = rowMap({3.0, 0.5, -2.0, -1.0, 2.0, 7.0, 1.0, 0.0, -500.5}, 4.5, 1.0);
    int32_t s = 0, t = 0;
    EXPECT_TRUE(persp::mapPoint(front, 499, s, t));
    EXPECT_FALSE(persp::mapPoint(front, 500, s, t));
    EXPECT_EQ(s, -(1 << 30));
    EXPECT_FALSE(persp::mapPoint(front, 501, s, t));
    EXPECT_FALSE(persp::mapPoint(back, 499, s, t));
    EXPECT_FALSE(persp::mapPoint(back, 500, s, t));
    EXPECT_TRUE(persp::mapPoint(back, 501, s, t));
}

}  // namespace
}  // namespace zv
