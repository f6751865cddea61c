/*
 * Blends rows of premultiplied pixels into target rows with 8-bit channel arithmetic. blendSpan
 * takes a source row, while fillSpan and overFillSpan take a single colour; they read the shared
 * setting g_tier and the blend kind, then hand the row to a scalar, four-pixel or eight-pixel
 * loop. The wide loops leave their last few pixels to narrower code, down to the one-pixel
 * functions. All of these must therefore round and clamp alike, or a seam would show where one
 * takes over from another. g_tier is chosen at start-up and can be changed later through
 * setKernelTier.
 */
#include "engine/render/SpanBlend.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/render/PortableKernels.hpp"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace zv::raster {

namespace {

// Byte c of the word, counted from the low end: 0 is red, 3 is alpha, matching packPixel.
uint32_t channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xff; }

// Scales alpha along with the colours, so two premultiplied inputs give a premultiplied result.
// For example 200 scaled by 128 gives t = 25728 in mul255 and a result of 100.
uint32_t modulatePixel(uint32_t s, uint32_t m) {
    return packPixel(mul255(channel(s, 0), channel(m, 0)), mul255(channel(s, 1), channel(m, 1)),
                     mul255(channel(s, 2), channel(m, 2)), mul255(channel(s, 3), channel(m, 3)));
}

// Source plus target × (255 − source alpha). With source channel 100, source alpha 128 and target
// 200, the target part is mul255(200, 127) = 100 and the result 200. The clamp matters when a
// source colour exceeds its alpha; a premultiplied one cannot pass 255 here. A source word of 0
// leaves d exactly as it was, which is why callers may skip such pixels.
uint32_t overPixel(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    if (ia == 0) return s;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= std::min(255u, channel(s, c) + mul255(channel(d, c), ia)) << (8 * c);
    return out;
}

// Alpha is summed and clamped like the colours: 200 + 100 gives 255. The clamp also keeps a carry
// from spilling into the next channel.
uint32_t addPixel(uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= std::min(255u, channel(s, c) + channel(d, c)) << (8 * c);
    return out;
}

// The weight, 0 to 255, for channel c under blend factor f. The colour factors vary by channel and
// the alpha factors do not; for c = 3 the two agree. An unknown factor counts as one.
uint32_t factor(uint32_t f, uint32_t s, uint32_t d, int c) {
    switch (f) {
        case kBlendZero: return 0;
        case kBlendOne: return 255;
        case kBlendSrcColor: return channel(s, c);
        case kBlendOneMinusSrcColor: return 255 - channel(s, c);
        case kBlendSrcAlpha: return s >> 24;
        case kBlendOneMinusSrcAlpha: return 255 - (s >> 24);
        case kBlendDstAlpha: return d >> 24;
        case kBlendOneMinusDstAlpha: return 255 - (d >> 24);
        case kBlendDstColor: return channel(d, c);
        case kBlendOneMinusDstColor: return 255 - channel(d, c);
        default: return 255;
    }
}

// Rounds the source and target products separately, then adds them. The sum can reach 510, so it
// is clamped before it is shifted into place. The result builds up in `out`, because every
// channel's factors must still see the target as it was.
uint32_t genericPixel(BlendFunc f, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const uint32_t v = mul255(channel(s, c), factor(f.src, s, d, c)) + mul255(channel(d, c), factor(f.dst, s, d, c));
        out |= std::min(255u, v) << (8 * c);
    }
    return out;
}

#ifdef __SSE2__
// round(x * y / 255) on eight 16-bit lanes holding bytes: with t = x·y + 128,
// (t + (t >> 8)) >> 8 equals (t · 257) >> 16 for every 16-bit t.
inline __m128i mul255x8(__m128i x, __m128i y) {
    // The largest value is 255 × 255 + 128 = 65153, which still fits an unsigned 16-bit lane, so
    // nothing wraps.
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    // The high multiply has to be the unsigned one: t may exceed 32767, which a signed multiply
    // would take as negative.
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Copies lane 3 over lanes 0 to 3 and lane 7 over lanes 4 to 7, so each of the two widened pixels
// gets its own alpha in all four channels.
inline __m128i alphaOf(__m128i lanes) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff);
}

// `mod16` holds the colour widened to 16 bits, twice over, one copy for each pixel in a half. The
// products are at most 255, so the pack changes no value.
inline __m128i modulate4(__m128i s, __m128i mod16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = mul255x8(_mm_unpacklo_epi8(s, zero), mod16);
    const __m128i hi = mul255x8(_mm_unpackhi_epi8(s, zero), mod16);
    return _mm_packus_epi16(lo, hi);
}

// Vector form of overPixel on four pixels. The saturating add at the end takes the place of its
// clamp to 255.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    // 255 − alpha, taken from the inverted source bytes.
    const __m128i inv = _mm_xor_si128(s, _mm_set1_epi32(-1));
    const __m128i dlo = mul255x8(_mm_unpacklo_epi8(d, zero), alphaOf(_mm_unpacklo_epi8(inv, zero)));
    const __m128i dhi = mul255x8(_mm_unpackhi_epi8(d, zero), alphaOf(_mm_unpackhi_epi8(inv, zero)));
    return _mm_adds_epu8(s, _mm_packus_epi16(dlo, dhi));
}

// Four pixels at a time: all-opaque groups are stored, all-clear groups skipped.
template <bool Modulated>
void overSpan(Px* dst, const Px* src, int n, uint32_t mod) {
    // Unpacking the low half of four copies of the colour against zero leaves two copies with
    // 16-bit channels, the layout modulate4 multiplies by.
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (Modulated) s = modulate4(s, mod16);
        const __m128i a = _mm_and_si128(s, alphaMask);
        // The mask has one bit per byte, so 0xffff means that all four alphas are 255. One
        // translucent pixel sends the whole group to the blend, which still gives the opaque ones
        // unchanged.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask));
        if (opaque == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        // Tests the whole pixel and not just its alpha: a pixel with alpha 0 but some colour still
        // brightens the target under "over" and must not be skipped.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), over4(s, d));
    }
    // The last zero to three pixels, with the same modulation and rounding as the groups above.
    for (; i < n; ++i) {
        const uint32_t s = Modulated ? modulatePixel(src[i], mod) : src[i];
        if (s) dst[i] = overPixel(s, dst[i]);
    }
}

// Needs no test for clear or opaque groups: adding zero leaves the target alone, and an opaque
// source still has to be summed with it.
template <bool Modulated>
void addSpan(Px* dst, const Px* src, int n, uint32_t mod) {
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), _mm_setzero_si128());
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (Modulated) s = modulate4(s, mod16);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s, d));
    }
    for (; i < n; ++i) dst[i] = addPixel(Modulated ? modulatePixel(src[i], mod) : src[i], dst[i]);
}

// "Over" with the alpha spread by byte shuffles instead of unpacks and word shuffles, for CPUs
// with SSSE3 (checked once at run time): the same arithmetic, so the very same pixels.
#define ZV_SSSE3 __attribute__((target("ssse3")))

// Expects n ≥ 0 and unaligned pointers are fine, as every load and store is the unaligned kind.
// The target is read after the two shortcuts, so opaque and clear rounds do not load it.
template <bool Modulated>
ZV_SSSE3 void overSpanSsse3(Px* dst, const Px* src, int n, uint32_t mod) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), zero);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // 255 − alpha of pixels 0, 1 (and 2, 3), widened to 16 bits.
    const __m128i alphaLo = _mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    // Indices 11 and 15 are the alpha bytes of pixels 2 and 3. An index of −1 has its top bit set,
    // which makes the shuffle write a zero byte, so each alpha lands already widened to 16 bits.
    const __m128i alphaHi = _mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m128i ones = _mm_set1_epi32(-1);
    // Steps in units of four pixels, hence the i / 4 below. It comes out exact because i moves by
    // eight.
    auto* const out = reinterpret_cast<__m128i*>(dst);
    int i = 0;
    // Eight pixels per round: the opaque and clear tests are shared by both halves.
    for (; i + 8 <= n; i += 8) {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        if (Modulated) {
            s0 = modulate4(s0, mod16);
            s1 = modulate4(s1, mod16);
        }
        // ANDing the halves keeps an alpha of 255 just where both have it, so a single comparison
        // covers eight pixels.
        const __m128i both = _mm_and_si128(_mm_and_si128(s0, s1), alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(both, alphaMask)) == 0xffff) {
            _mm_storeu_si128(out + i / 4, s0);
            _mm_storeu_si128(out + i / 4 + 1, s1);
            continue;
        }
        // The OR is zero just where both halves are zero, so this skips the round when all eight
        // pixels are clear.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s0, s1), zero)) == 0xffff) continue;
        const __m128i d0 = _mm_loadu_si128(out + i / 4), d1 = _mm_loadu_si128(out + i / 4 + 1);
        const __m128i inv0 = _mm_xor_si128(s0, ones), inv1 = _mm_xor_si128(s1, ones);
        const __m128i lo0 = mul255x8(_mm_unpacklo_epi8(d0, zero), _mm_shuffle_epi8(inv0, alphaLo));
        const __m128i hi0 = mul255x8(_mm_unpackhi_epi8(d0, zero), _mm_shuffle_epi8(inv0, alphaHi));
        const __m128i lo1 = mul255x8(_mm_unpacklo_epi8(d1, zero), _mm_shuffle_epi8(inv1, alphaLo));
        const __m128i hi1 = mul255x8(_mm_unpackhi_epi8(d1, zero), _mm_shuffle_epi8(inv1, alphaHi));
        _mm_storeu_si128(out + i / 4, _mm_adds_epu8(s0, _mm_packus_epi16(lo0, hi0)));
        _mm_storeu_si128(out + i / 4 + 1, _mm_adds_epu8(s1, _mm_packus_epi16(lo1, hi1)));
    }
    // Up to seven pixels remain; overSpan takes four of them as a group if it can and the rest
    // singly.
    if (i < n) overSpan<Modulated>(dst + i, src + i, n - i, mod);
}

// The same kernels eight pixels wide, for CPUs that have AVX2 (checked once at run time).
#define ZV_AVX2 __attribute__((target("avx2")))

ZV_AVX2 inline __m256i mul255x16(__m256i x, __m256i y) {
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// The AVX2 unpack and pack both work within each 128-bit half, so the pack undoes the split and
// the pixels keep their order without a permute.
ZV_AVX2 inline __m256i modulate8(__m256i s, __m256i mod16) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(mul255x16(_mm256_unpacklo_epi8(s, zero), mod16),
                               mul255x16(_mm256_unpackhi_epi8(s, zero), mod16));
}

// The eight-pixel form of addSpan, which also finishes the up to seven pixels left over. A row of
// 70 is 64 pixels here and 6 there.
template <bool Modulated>
ZV_AVX2 void addSpanAvx2(Px* dst, const Px* src, int n, uint32_t mod) {
    const __m256i mod16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (Modulated) s = modulate8(s, mod16);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(s, d));
    }
    if (i < n) addSpan<Modulated>(dst + i, src + i, n - i, mod);
}

// One colour over a row (overFillSpan), four and eight pixels at a time.
void overFillSse2(Px* dst, uint32_t src, int n) {
    const __m128i zero = _mm_setzero_si128(), s = _mm_set1_epi32(static_cast<int>(src));
    // With one source colour the target's weight is the same for the whole row, so it is worked
    // out once: alpha 128 gives 127 in all eight lanes.
    const __m128i ia = _mm_set1_epi16(static_cast<int16_t>(255 - (src >> 24)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = mul255x8(_mm_unpacklo_epi8(d, zero), ia), hi = mul255x8(_mm_unpackhi_epi8(d, zero), ia);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s, _mm_packus_epi16(lo, hi)));
    }
    for (; i < n; ++i) dst[i] = overPixel(src, dst[i]);
}

// Same steps as overFillSse2 at twice the width; the pixels left over go to that function.
ZV_AVX2 void overFillAvx2(Px* dst, uint32_t src, int n) {
    const __m256i zero = _mm256_setzero_si256(), s = _mm256_set1_epi32(static_cast<int>(src));
    const __m256i ia = _mm256_set1_epi16(static_cast<int16_t>(255 - (src >> 24)));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i lo = mul255x16(_mm256_unpacklo_epi8(d, zero), ia), hi = mul255x16(_mm256_unpackhi_epi8(d, zero), ia);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(s, _mm256_packus_epi16(lo, hi)));
    }
    if (i < n) overFillSse2(dst + i, src, n - i);
}

// Tests the widest set first, since a CPU with AVX2 also reports SSSE3. The kernels marked with a
// target attribute may run only on a CPU that passed the matching test, so g_tier must stay within
// this result.
KernelTier widestTier() {
    if (__builtin_cpu_supports("avx2")) return KernelTier::Avx2;
    if (__builtin_cpu_supports("ssse3")) return KernelTier::Ssse3;
    return KernelTier::Sse2;
}
#else
// Scalar forms for builds without SSE2. They skip zero pixels just as the vector forms do.
template <bool Modulated>
void overSpan(Px* dst, const Px* src, int n, uint32_t mod) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = Modulated ? modulatePixel(src[i], mod) : src[i];
        if (s) dst[i] = overPixel(s, dst[i]);
    }
}
template <bool Modulated>
void addSpan(Px* dst, const Px* src, int n, uint32_t mod) {
    for (int i = 0; i < n; ++i) dst[i] = addPixel(Modulated ? modulatePixel(src[i], mod) : src[i], dst[i]);
}
// Maps the wider kernel names to the plain functions, so the dispatch code below compiles
// unchanged on such a target; template arguments carry over, as in overSpanSsse3<true>.
#define overSpanSsse3 overSpan
#define addSpanAvx2 addSpan
void overFillSse2(Px* dst, uint32_t src, int n) { portable::overFill(dst, src, n); }
#define overFillAvx2 overFillSse2
KernelTier widestTier() { return KernelTier::Portable; }
#endif

// Starts from the widest tier because kernelTierNamed leaves its argument alone for an unknown
// name. The minimum relies on the enum being declared from narrowest to widest.
KernelTier startTier() {
    KernelTier named = widestTier();
    if (const char* env = std::getenv("ZV_KERNELS")) kernelTierNamed(env, named);
    return std::min(named, widestTier());
}

KernelTier g_tier = startTier();

}  // namespace

// Asking for more than the CPU has is allowed and gives its widest tier. Passing the returned
// value back in restores the earlier setting.
KernelTier setKernelTier(KernelTier wanted) {
    const KernelTier previous = g_tier;
    g_tier = std::min(wanted, widestTier());
    return previous;
}

KernelTier kernelTier() { return g_tier; }

KernelTier widestKernelTier() { return widestTier(); }

// Compares with kernelTierName, so the names are spelled in one place. The match is exact,
// including case, and null matches nothing.
bool kernelTierNamed(const char* name, KernelTier& out) {
    static constexpr KernelTier kAll[] = {KernelTier::Portable, KernelTier::Sse2, KernelTier::Ssse3, KernelTier::Avx2};
    if (!name) return false;
    for (KernelTier t : kAll)
        if (std::strcmp(name, kernelTierName(t)) == 0) {
            out = t;
            return true;
        }
    return false;
}

const char* kernelTierName(KernelTier tier) {
    switch (tier) {
        case KernelTier::Portable: return "portable";
        case KernelTier::Sse2: return "sse2";
        case KernelTier::Ssse3: return "ssse3";
        case KernelTier::Avx2: return "avx2";
    }
    return "portable";
}

// The result tells about the tier before the call, not the new one. Disabling asks for SSSE3
// whatever was set before, so it can also raise a tier that had been set to portable.
bool setWideKernels(bool enabled) {
    return setKernelTier(enabled ? KernelTier::Avx2 : KernelTier::Ssse3) == KernelTier::Avx2;
}

bool wideKernels() { return g_tier == KernelTier::Avx2; }

// Settles the kind once, so that rows need not compare blend functions. Any pair of factors other
// than the two named ones takes the slower per-pixel path.
SpanBlender SpanBlender::make(BlendFunc func, uint32_t modulate) {
    SpanBlender b;
    b.func = func;
    b.modulate = modulate;
    if (func == BlendFunc::normal()) b.kind = BlendKind::Over;
    else if (func == BlendFunc::additive()) b.kind = BlendKind::Add;
    else b.kind = BlendKind::Generic;
    return b;
}

void blendSpan(Px* dst, const Px* src, int n, const SpanBlender& b) {
    if (n <= 0) return;
    // Without this branch the portable tier would fall through to the vector kernels below.
    // Generic blends are left out because they use one scalar loop on every tier.
    if (g_tier == KernelTier::Portable && b.kind != BlendKind::Generic) {
        if (b.kind == BlendKind::Over) portable::overSpan(dst, src, n, b.modulate);
        else portable::addSpan(dst, src, n, b.modulate);
        return;
    }
    switch (b.kind) {
        case BlendKind::Over:
            // The AVX2 tier blends with the four-pixel kernels: measured in the scenes benchmark,
            // the eight-pixel ones took longer on this machine's kind on short and long spans
            // alike (ten characters 2.1 against 1.7 ms, the book at rest 3.6 against 2.9 ms).
            if (g_tier >= KernelTier::Ssse3) {
                if (b.modulated()) overSpanSsse3<true>(dst, src, n, b.modulate);
                else overSpanSsse3<false>(dst, src, n, b.modulate);
            } else if (b.modulated()) {
                overSpan<true>(dst, src, n, b.modulate);
            } else {
                overSpan<false>(dst, src, n, b.modulate);
            }
            return;
        case BlendKind::Add:
            // Shorter rows take the four-pixel kernel. Both give the same pixels, so the threshold
            // affects speed alone.
            if (g_tier == KernelTier::Avx2 && n >= 64) {
                if (b.modulated()) addSpanAvx2<true>(dst, src, n, b.modulate);
                else addSpanAvx2<false>(dst, src, n, b.modulate);
            } else if (b.modulated()) {
                addSpan<true>(dst, src, n, b.modulate);
            } else {
                addSpan<false>(dst, src, n, b.modulate);
            }
            return;
        case BlendKind::Generic:
            for (int i = 0; i < n; ++i) {
                const uint32_t s = b.modulated() ? modulatePixel(src[i], b.modulate) : src[i];
                dst[i] = genericPixel(b.func, s, dst[i]);
            }
            return;
    }
}

// Applies the modulation once to the single colour, then either settles the row directly or passes
// it on to blendSpan in pieces.
void fillSpan(Px* dst, uint32_t src, int n, const SpanBlender& b) {
    if (n <= 0) return;
    const uint32_t s = b.modulated() ? modulatePixel(src, b.modulate) : src;
    if (b.kind == BlendKind::Over && (s >> 24) == 255) {
        std::fill(dst, dst + n, s);
        return;
    }
    // Holds for "over" alone: under a generic blend a zero source can still change the target, for
    // example when the target's factor is zero.
    if (b.kind == BlendKind::Over && s == 0) return;
    Px row[256];
    std::fill(row, row + 256, s);
    // The colour in `row` is already modulated, so the blender passed on says "as is"; keeping
    // b.modulate would scale it twice.
    const SpanBlender plain{b.kind, b.func, 0xffffffffu};
    // Reuses the same 256 pixels for each piece: n = 600 is drawn as 256, 256 and 88.
    for (int i = 0; i < n; i += 256) blendSpan(dst + i, row, std::min(256, n - i), plain);
}

// Takes a colour that is already modulated and premultiplied. Opaque and all-zero colours are
// dealt with before the tier is looked at.
void overFillSpan(Px* dst, uint32_t src, int n) {
    if (n <= 0) return;
    if ((src >> 24) == 255) {
        std::fill(dst, dst + n, src);
        return;
    }
    // Compares the whole word, since a colour with alpha 0 still adds to the target.
    if (src == 0) return;
    switch (g_tier) {
        case KernelTier::Portable: portable::overFill(dst, src, n); return;
        case KernelTier::Sse2:
        case KernelTier::Ssse3: overFillSse2(dst, src, n); return;
        case KernelTier::Avx2: overFillAvx2(dst, src, n); return;
    }
}

}  // namespace zv::raster
