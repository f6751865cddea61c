#pragma once
// Blending one row of premultiplied source pixels into the target: the rasterizer's last stage.
#include <cstdint>

#include "engine/render/DrawCommand.hpp"

namespace zv::raster {

/// A pixel word that may alias the byte buffers it lives in (RGBA in memory order).
using Px = uint32_t __attribute__((may_alias));

enum class BlendKind : uint8_t { Over, Add, Generic };

/// How a span meets the target: the blend and a premultiplied colour that scales every source
/// pixel (colour × opacity); `modulate == 0xffffffff` means "as is".
struct SpanBlender {
    BlendKind kind = BlendKind::Over;
    BlendFunc func;
    uint32_t modulate = 0xffffffffu;

    static SpanBlender make(BlendFunc func, uint32_t premultipliedModulate);
    [[nodiscard]] bool modulated() const { return modulate != 0xffffffffu; }
};

/// dst[i] = blend(src[i] × modulate, dst[i]) for n pixels.
void blendSpan(Px* dst, const Px* src, int n, const SpanBlender& blender);
/// The same with one source colour for the whole span.
void fillSpan(Px* dst, uint32_t src, int n, const SpanBlender& blender);
/// dst[i] = src over dst[i] for one premultiplied colour (a translucent flat picture such as a
/// popup's dimmer): the arithmetic of blendSpan's "over" without reading a source row, on every
/// tier.
void overFillSpan(Px* dst, uint32_t src, int n);

/// The instruction sets the pixel kernels may use: plain C++ that the compiler vectorises for the
/// target (the only tier off x86, e.g. on 64-bit ARM), the x86-64 baseline, SSSE3 (byte shuffles
/// and 8-bit multiplies, four pixels per register) and AVX2 (eight pixels). Every tier gives the
/// very same pixels; only the speed differs.
enum class KernelTier : int8_t { Portable = -1, Sse2, Ssse3, Avx2 };

/// Uses the widest tier up to `wanted` that the CPU has (asked once through cpuid); the default is
/// the widest available, or the one the ZV_KERNELS environment variable names at start-up
/// ("portable", "sse2", "ssse3" or "avx2", at most what the CPU has). Returns the previous tier
/// (tests and benchmarks run each path).
KernelTier setKernelTier(KernelTier wanted);
[[nodiscard]] KernelTier kernelTier();
/// The widest tier this CPU has.
[[nodiscard]] KernelTier widestKernelTier();
/// The tier of a ZV_KERNELS name; false (and `out` unchanged) for anything else.
bool kernelTierNamed(const char* name, KernelTier& out);
/// "portable", "sse2", "ssse3" or "avx2".
[[nodiscard]] const char* kernelTierName(KernelTier tier);

/// Uses the eight-pixel (AVX2) kernels when `enabled` and the CPU has them, otherwise the widest
/// narrower tier; on by default where available. Returns whether they were in use.
bool setWideKernels(bool enabled);
[[nodiscard]] bool wideKernels();

/// Packs premultiplied channels into a pixel word (memory order R, G, B, A).
constexpr uint32_t packPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
/// round(a * b / 255) for bytes.
constexpr uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
/// A straight-alpha colour as a premultiplied pixel word.
constexpr uint32_t premultiplied(Color4B c) {
    return packPixel(mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a), c.a);
}

}  // namespace zv::raster
