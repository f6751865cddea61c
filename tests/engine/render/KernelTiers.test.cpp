// The pixel-kernel tiers: chosen by name, capped at what the CPU has, and blending every span the
// same way as the per-channel formulas, whatever its length, alignment, alpha or modulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/SpanBlend.hpp"

namespace zv {
namespace {

using raster::KernelTier;

// Checks that tier names parse back, that a requested tier is capped, and that span blends match
// plain per-channel arithmetic. The current tier is shared state, read and set through free
// functions, so the tests that change it hold a TierScope. The blending test takes random rows
// from mixedRow, works out the expected pixels with reference, then runs blendSpan on each tier
// the CPU has and compares whole rows. The fill functions are compared with blendSpan, which ties
// them to the same formulas.
const KernelTier kTiers[] = {KernelTier::Portable, KernelTier::Sse2, KernelTier::Ssse3, KernelTier::Avx2};

// Restores the tier a test started with.
struct TierScope {
    // Read when the scope is built, so the scope must come before the first setKernelTier. The
    // destructor puts it back even when a failed ASSERT leaves the test early.
    KernelTier saved = raster::kernelTier();
    ~TierScope() { raster::setKernelTier(saved); }
};

TEST(KernelTiers, NamesRoundTripAndUnknownNamesAreRefused) {
    for (KernelTier t : kTiers) {
        // Differs from the expected tier in three of the four rounds, so a call that returned true
        // without writing would show.
        KernelTier parsed = KernelTier::Avx2;
        ASSERT_TRUE(raster::kernelTierNamed(raster::kernelTierName(t), parsed)) << raster::kernelTierName(t);
        EXPECT_EQ(parsed, t);
    }
    const char* const kBadNames[] = {"", "Portable", "neon", "sse2,avx2", "avx", nullptr};
    for (const char* bad : kBadNames) {
        // A refused name must leave the caller's value as it was.
        KernelTier out = KernelTier::Ssse3;
        EXPECT_FALSE(raster::kernelTierNamed(bad, out)) << (bad ? bad : "null");
        EXPECT_EQ(out, KernelTier::Ssse3);
    }
}

TEST(KernelTiers, ATierIsCappedAtTheWidestTheCpuHasAndPortableIsAlwaysThere) {
    TierScope scope;
    const KernelTier widest = raster::widestKernelTier();
    for (KernelTier t : kTiers) {
        raster::setKernelTier(t);
        // std::min relies on the enum's values rising from Portable to Avx2. With Ssse3 as the
        // widest, asking for Avx2 gives Ssse3 and asking for Sse2 gives Sse2.
        EXPECT_EQ(raster::kernelTier(), std::min(t, widest)) << raster::kernelTierName(t);
    }
#if !defined(__x86_64__) && !defined(__i386__)
    EXPECT_EQ(widest, KernelTier::Portable);
#endif
}

// Channel 0 is the lowest byte; channel 3, the top one, is alpha.
uint32_t channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xff; }
uint32_t mul(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }  // round(a·b/255), written another way

// The blends channel by channel, independent of every kernel.
uint32_t reference(raster::BlendKind kind, uint32_t s, uint32_t d, uint32_t mod) {
    uint32_t m = 0;
    for (int c = 0; c < 4; ++c) m |= mul(channel(s, c), channel(mod, c)) << (8 * c);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Add keeps the destination whole; Over scales it by what the modulated alpha leaves. An
        // opaque source under 0x80808080 has alpha mul(255, 128) = 128, so the destination is
        // weighted 127/255.
        const uint32_t below = kind == raster::BlendKind::Add ? channel(d, c) : mul(channel(d, c), 255 - (m >> 24));
        // Unmodulated, channel 200 with alpha 100 over 255 gives 200 + 155 = 355; the clamp to 255
        // keeps it from spilling into the next byte.
        out |= std::min(255u, channel(m, c) + below) << (8 * c);
    }
    return out;
}

// Rows mixing the runs the kernels treat apart: opaque, clear, translucent premultiplied and
// out-of-range colours (channel above alpha) that must saturate.
std::vector<uint32_t> mixedRow(std::mt19937& rng, int n) {
    std::vector<uint32_t> row(static_cast<size_t>(n));
    std::uniform_int_distribution<uint32_t> byte(0, 255), kind(0, 5);
    int i = 0;
    while (i < n) {
        const int run = std::min(n - i, static_cast<int>(1 + byte(rng) % 12));
        const uint32_t k = kind(rng);
        for (int j = 0; j < run; ++j, ++i) {
            const uint32_t a = k == 0 ? 255 : k == 1 ? 0 : byte(rng);
            uint32_t px = a << 24;
            // Kinds 2 to 4 scale the random byte by alpha, so it cannot exceed alpha; kind 5
            // leaves it free to, and kind 1 clears the colour along with the alpha.
            for (int c = 0; c < 3; ++c) px |= (k == 5 ? byte(rng) : (k == 1 ? 0 : byte(rng) * a / 255)) << (8 * c);
            row[static_cast<size_t>(i)] = px;
        }
    }
    return row;
}

TEST(KernelTiers, SpansBlendAsTheFormulasOnEveryTierForEveryLengthAndOffset) {
    TierScope scope;
    std::mt19937 rng(19);
    const uint32_t modulations[] = {0xffffffffu, 0x80808080u, raster::premultiplied({255, 200, 40, 150}), 0u};
    const raster::BlendKind kinds[] = {raster::BlendKind::Over, raster::BlendKind::Add};
    // Lengths around every kernel's step (4, 8, 64 pixels) and a long row; offsets misalign them.
    std::vector<int> lengths = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 63, 64, 65, 71, 130, 700};
    for (raster::BlendKind kind : kinds)
        for (uint32_t mod : modulations)
            for (int n : lengths)
                for (int offset : {0, 1, 3}) {
                    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + ", modulate " +
                                 std::to_string(mod) + ", n " + std::to_string(n) + ", offset " + std::to_string(offset));
                    // Both rows carry the offset pixels ahead of the span. They stay as in dst, so
                    // a write before the span's start fails the whole-row comparison.
                    const std::vector<uint32_t> src = mixedRow(rng, n + offset), dst = mixedRow(rng, n + offset);
                    std::vector<uint32_t> expected = dst;
                    for (int i = offset; i < n + offset; ++i)
                        expected[static_cast<size_t>(i)] = reference(kind, src[static_cast<size_t>(i)], dst[static_cast<size_t>(i)], mod);
                    raster::SpanBlender blender = raster::SpanBlender::make(
                        kind == raster::BlendKind::Add ? BlendFunc::additive() : BlendFunc::normal(), mod);
                    for (KernelTier t : kTiers) {
                        // A wider tier would be capped and only repeat the widest one's run.
                        if (t > raster::widestKernelTier()) continue;
                        raster::setKernelTier(t);
                        std::vector<uint32_t> out = dst;
                        raster::blendSpan(out.data() + offset, src.data() + offset, n, blender);
                        ASSERT_EQ(out, expected) << raster::kernelTierName(t);
                        // One colour over the whole span: the fill's own shortcuts give the same.
                        if (n > 0) {
                            // With n and offset both 0 the row is empty and has no first colour to
                            // read, hence the guard.
                            std::vector<uint32_t> filled = dst, one(static_cast<size_t>(n + offset), src[static_cast<size_t>(offset)]);
                            raster::fillSpan(filled.data() + offset, src[static_cast<size_t>(offset)], n, blender);
                            std::vector<uint32_t> viaRow = dst;
                            raster::blendSpan(viaRow.data() + offset, one.data(), n, blender);
                            ASSERT_EQ(filled, viaRow) << raster::kernelTierName(t);
                            // overFillSpan takes no blender, so it can only be compared where the
                            // blend is Over and the modulation changes nothing.
                            if (kind == raster::BlendKind::Over && mod == 0xffffffffu) {
                                std::vector<uint32_t> over = dst;
                                raster::overFillSpan(over.data() + offset, src[static_cast<size_t>(offset)], n);
                                ASSERT_EQ(over, viaRow) << "overFillSpan " << raster::kernelTierName(t);
                            }
                        }
                    }
                }
}

}  // namespace
}  // namespace zv
