/*
 * Blends rows of 32-bit pixels and takes bilinear samples, mostly on two 8-bit channels at a time
 * held in the 16-bit lanes of one word. Blending runs from a span function through a loop template
 * to a per-pixel helper. Filtering is done in one step by sampleInterior, or split in two:
 * verticalPairs feeds horizontalPass, and horizontalRow feeds verticalFromRows. Both split routes
 * keep exact sums in int16 until one final >> 14, so the order of the axes does not alter the
 * result. No state is kept between calls; the caller owns the intermediate buffers.
 */
#include "engine/render/PortableKernels.hpp"

#include <bit>

namespace zv::raster::portable {

// Pixel words are RGBA in memory order; the byte-wise loops below rely on it.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kPairMask = 0x00ff00ffu;

// round(x · f / 255) for the two bytes of x in lanes 0 and 2 (x & 0x00ff00ff), f ≤ 255: each
// 16-bit lane holds x·f + 128 < 2^16, so the lanes never carry into each other.
inline uint32_t mulPairs(uint32_t x, uint32_t f) {
    const uint32_t t = x * f + 0x00800080u;
    // Adding t >> 8 before the last shift makes it a division by 255 instead of 256: 200 with f =
    // 128 gives t = 25728, plus 100 is 25828, and >> 8 leaves 100 (exactly 100.39).
    return ((t + ((t >> 8) & kPairMask)) >> 8) & kPairMask;
}

// min(255, lane) for lanes 0 and 2 holding at most 510.
inline uint32_t saturatePairs(uint32_t v) {
    // Bit 8 of a lane is set just when it exceeds 255, and times 0xff it fills the low byte: 300 =
    // 0x12c becomes 0x1ff, masked to 255.
    return (v | ((v >> 8) & 0x00010001u) * 0xffu) & kPairMask;
}

inline uint32_t modulatePixel(uint32_t s, uint32_t m) {
    return mul255(s & 0xff, m & 0xff) | mul255((s >> 8) & 0xff, (m >> 8) & 0xff) << 8 |
           mul255((s >> 16) & 0xff, (m >> 16) & 0xff) << 16 | mul255(s >> 24, m >> 24) << 24;
}

// s + d·(255 − alpha(s)) per channel, saturated. A clear source leaves d as it is and an opaque
// one replaces it, so no pixel needs a branch.
inline uint32_t overPixel(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    // The sum passes 255 only if a source channel is larger than its alpha; without the clamp it
    // would then wrap to a dark value.
    const uint32_t rb = saturatePairs((s & kPairMask) + mulPairs(d & kPairMask, ia));
    const uint32_t ga = saturatePairs(((s >> 8) & kPairMask) + mulPairs((d >> 8) & kPairMask, ia));
    return rb | ga << 8;
}

inline uint32_t addPixel(uint32_t s, uint32_t d) {
    const uint32_t rb = saturatePairs((s & kPairMask) + (d & kPairMask));
    const uint32_t ga = saturatePairs(((s >> 8) & kPairMask) + ((d >> 8) & kPairMask));
    return rb | ga << 8;
}

// Modulated is fixed at compile time, so the loop carries no test for it. Because of __restrict,
// dst and src must not overlap, which binds callers of overSpan too.
template <bool Modulated>
void overLoop(Px* __restrict dst, const Px* __restrict src, int n, uint32_t mod) {
    for (int i = 0; i < n; ++i) dst[i] = overPixel(Modulated ? modulatePixel(src[i], mod) : src[i], dst[i]);
}

template <bool Modulated>
void addLoop(Px* __restrict dst, const Px* __restrict src, int n, uint32_t mod) {
    for (int i = 0; i < n; ++i) dst[i] = addPixel(Modulated ? modulatePixel(src[i], mod) : src[i], dst[i]);
}

inline uint32_t byteAt(uint32_t p, int c) { return (p >> (8 * c)) & 0xff; }

}  // namespace

void overFill(Px* __restrict dst, uint32_t src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = overPixel(src, dst[i]);
}

void overSpan(Px* dst, const Px* src, int n, uint32_t modulate) {
    if (modulate == 0xffffffffu) overLoop<false>(dst, src, n, modulate);
    else overLoop<true>(dst, src, n, modulate);
}

void addSpan(Px* dst, const Px* src, int n, uint32_t modulate) {
    if (modulate == 0xffffffffu) addLoop<false>(dst, src, n, modulate);
    else addLoop<true>(dst, src, n, modulate);
}

void sampleInterior(const Px* texels, ptrdiff_t stride, int32_t s, int32_t t, int32_t ds, int32_t dt, int n,
                    Px* out) {
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        // The arithmetic shift floors, so the texel right of and below this one are read as well,
        // even when their weight is 0.
        const Px* p = texels + static_cast<ptrdiff_t>(t >> 16) * stride + (s >> 16);
        // The top 7 fraction bits are the weights: s = 0x28000 (2.5) gives texel 2 and wx = 64.
        const int32_t wx = (s >> 9) & 127, wy = (t >> 9) & 127;
        const uint32_t tl = p[0], tr = p[1], bl = p[stride], br = p[stride + 1];
        // Each column vertically, two channels per word (at most 255·128 per 16-bit lane).
        const uint32_t leftRb = (tl & kPairMask) * (128 - wy) + (bl & kPairMask) * wy;
        const uint32_t leftGa = ((tl >> 8) & kPairMask) * (128 - wy) + ((bl >> 8) & kPairMask) * wy;
        const uint32_t rightRb = (tr & kPairMask) * (128 - wy) + (br & kPairMask) * wy;
        const uint32_t rightGa = ((tr >> 8) & kPairMask) * (128 - wy) + ((br >> 8) & kPairMask) * wy;
        // Two weights that each sum to 128 scale by 2^14, which the shift removes: columns 100·128
        // and 200·128 at wx = 64 give 2457600 >> 14 = 150.
        auto h = [&](uint32_t l, uint32_t r) {
            return static_cast<uint32_t>((static_cast<int32_t>(l & 0xffff) * (128 - wx) +
                                          static_cast<int32_t>(r & 0xffff) * wx) >> 14);
        };
        out[i] = h(leftRb, rightRb) | h(leftGa, rightGa) << 8 | h(leftRb >> 16, rightRb >> 16) << 16 |
                 h(leftGa >> 16, rightGa >> 16) << 24;
    }
}

// Writes (i1 − i0 + 1)·8 values, i1 included. Neighbours lie side by side per channel, so V[i + 1]
// is stored again as the first value of the next column. The largest value, 255·128 = 32640, fits
// int16.
void verticalPairs(const Px* top, const Px* bot, int wy, int x0, int x1, int i0, int i1, int16_t* out) {
    auto value = [&](int i, int c) -> int16_t {
        // The test comes before the read, so columns outside the row never touch memory; at i = x0
        // − 1 the pair is zero and texel x0.
        if (i < x0 || i >= x1) return 0;
        return static_cast<int16_t>(byteAt(top[i], c) * (128 - wy) + byteAt(bot[i], c) * wy);
    };
    for (int i = i0; i <= i1; ++i) {
        int16_t* o = out + static_cast<ptrdiff_t>(i - i0) * 8;
        if (i >= x0 && i + 1 < x1) {
            const uint32_t t0 = top[i], t1 = top[i + 1], b0 = bot[i], b1 = bot[i + 1];
            for (int c = 0; c < 4; ++c) {
                o[2 * c] = static_cast<int16_t>(byteAt(t0, c) * (128 - wy) + byteAt(b0, c) * wy);
                o[2 * c + 1] = static_cast<int16_t>(byteAt(t1, c) * (128 - wy) + byteAt(b1, c) * wy);
            }
            continue;
        }
        for (int c = 0; c < 4; ++c) {
            o[2 * c] = value(i, c);
            o[2 * c + 1] = value(i + 1, c);
        }
    }
}

void horizontalPass(const int16_t* pairs, const int32_t* col, const int32_t* weight, int n, Px* out) {
    for (int k = 0; k < n; ++k) {
        // col[k] counts from the i0 given to verticalPairs, not from the row's start.
        const int16_t* p = pairs + static_cast<ptrdiff_t>(col[k]) * 8;
        // The left weight is in the low half and the right in the high half; they must sum to at
        // most 128 for the result to fit its byte.
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        uint32_t px = 0;
        for (int c = 0; c < 4; ++c) px |= static_cast<uint32_t>((p[2 * c] * w0 + p[2 * c + 1] * w1) >> 14) << (8 * c);
        out[k] = px;
    }
}

void horizontalFromRow(const Px* row, int x0, int x1, const int32_t* col, int iMin, const int32_t* weight, int n,
                       Px* out) {
    for (int k = 0; k < n; ++k) {
        const int i = col[k] + iMin;
        const uint32_t a = i >= x0 && i < x1 ? row[i] : 0, b = i + 1 >= x0 && i + 1 < x1 ? row[i + 1] : 0;
        const uint32_t w1 = static_cast<uint32_t>(weight[k]) >> 16, w0 = static_cast<uint32_t>(weight[k]) & 0xffff;
        // Both channel pairs at once: at most 255·128 per 16-bit lane.
        const uint32_t rb = (a & kPairMask) * w0 + (b & kPairMask) * w1;
        const uint32_t ga = ((a >> 8) & kPairMask) * w0 + ((b >> 8) & kPairMask) * w1;
        // The shift pushes low bits of the upper lane into the lower one, and the mask drops them.
        // The pixel equals the two-pass result at wy = 0, where the extra factor 128 cancels.
        out[k] = ((rb >> 7) & kPairMask) | ((ga >> 7) & kPairMask) << 8;
    }
}

void horizontalRow(const Px* row, int x0, int x1, const int32_t* col, int iMin, const int32_t* weight, int n,
                   int kIn0, int kIn1, int16_t* out) {
    // Checks each tap separately, for columns where one or both may fall outside the row.
    auto edge = [&](int k) {
        const int i = col[k] + iMin;
        const uint32_t a = i >= x0 && i < x1 ? row[i] : 0, b = i + 1 >= x0 && i + 1 < x1 ? row[i + 1] : 0;
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        for (int c = 0; c < 4; ++c)
            out[k * 4 + c] = static_cast<int16_t>(static_cast<int32_t>(byteAt(a, c)) * w0 + static_cast<int32_t>(byteAt(b, c)) * w1);
    };
    int k = 0;
    for (; k < kIn0; ++k) edge(k);
    const Px* base = row + iMin;
    // No bounds checks here: kIn0 and kIn1 must be right for these col values, or the reads leave
    // the row.
    for (; k < kIn1; ++k) {
        const uint32_t a = base[col[k]], b = base[col[k] + 1];
        const int32_t w1 = weight[k] >> 16, w0 = weight[k] & 0xffff;
        for (int c = 0; c < 4; ++c)
            out[k * 4 + c] = static_cast<int16_t>(static_cast<int32_t>(byteAt(a, c)) * w0 + static_cast<int32_t>(byteAt(b, c)) * w1);
    }
    for (; k < n; ++k) edge(k);
}

void verticalFromRows(const int16_t* __restrict top, const int16_t* __restrict bot, int wy, int n, Px* out) {
    // Channel by channel over the row: the values are at most 255·128·128 >> 14 = 255.
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    const int32_t wt = 128 - wy;
    // With top = 12800, bot = 25600 and wy = 32 this is 2048000 >> 14 = 125, a quarter of the way
    // from 100 to 200.
    for (int i = 0; i < 4 * n; ++i) bytes[i] = static_cast<uint8_t>((top[i] * wt + bot[i] * wy) >> 14);
}

}  // namespace zv::raster::portable
