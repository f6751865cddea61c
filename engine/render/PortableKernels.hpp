#pragma once
// The pixel kernels in plain C++, for CPUs without the x86 tiers (64-bit ARM among them) and as
// the reference the x86 tiers are held to. Written as straight loops over pixels or channels so
// the compiler vectorises them for whatever the target has (NEON on ARM, SSE2 on x86-64); they
// give the very same pixels as every other tier.
#include <cstddef>
#include <cstdint>

#include "engine/render/SpanBlend.hpp"

namespace zv::raster::portable {

/// dst[i] = src[i] × modulate over dst[i] (premultiplied "over"); modulate 0xffffffff is "as is".
void overSpan(Px* dst, const Px* src, int n, uint32_t modulate);
/// dst[i] = src over dst[i] for one colour.
void overFill(Px* dst, uint32_t src, int n);
/// dst[i] = src[i] × modulate + dst[i], each channel saturated.
void addSpan(Px* dst, const Px* src, int n, uint32_t modulate);

/// Bilinear samples at 16.16 positions (s, t) + k·(ds, dt), k in [0, n), whose four taps are all
/// inside the texture (rows `stride` texels apart): 7-bit weights, truncated.
void sampleInterior(const Px* texels, ptrdiff_t stride, int32_t s, int32_t t, int32_t ds, int32_t dt, int n,
                    Px* out);

/// The separable filter's passes; texels outside [x0, x1) of a row read as zero.
/// Vertical first: for texel columns [i0, i1] the pair (V[i], V[i+1]) per channel (eight int16
/// per column), V = top·(128 − wy) + bottom·wy.
void verticalPairs(const Px* top, const Px* bot, int wy, int x0, int x1, int i0, int i1, int16_t* out);
/// Then horizontally: out[k] = pairs[col[k]] weighted (weight & 0xffff, weight >> 16), >> 14.
void horizontalPass(const int16_t* pairs, const int32_t* col, const int32_t* weight, int n, Px* out);
/// One texel row horizontally into pixels (the sample row on texel centres): >> 7.
void horizontalFromRow(const Px* row, int x0, int x1, const int32_t* col, int iMin, const int32_t* weight, int n,
                       Px* out);
/// One texel row horizontally, kept exact (four int16 per column); columns [kIn0, kIn1) have both
/// taps inside the row.
void horizontalRow(const Px* row, int x0, int x1, const int32_t* col, int iMin, const int32_t* weight, int n,
                   int kIn0, int kIn1, int16_t* out);
/// Two rows from horizontalRow vertically into pixels: (top·(128 − wy) + bottom·wy) >> 14.
void verticalFromRows(const int16_t* top, const int16_t* bot, int wy, int n, Px* out);

}  // namespace zv::raster::portable
