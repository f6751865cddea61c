/*
 * Fills the whole buffer with one colour, premultiplied once beforehand because the pixels are
 * stored premultiplied.
 */
#include "engine/render/Framebuffer.hpp"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zv {

void Framebuffer::clear(Color4B color) {
    // c * a / 255 rounded to nearest without a division: 200 at alpha 128 gives t = 25728, then
    // 25828 >> 8 = 100.
    auto mul = [](unsigned c, unsigned a) {
        const unsigned t = c * a + 128;
        return static_cast<uint8_t>((t + (t >> 8)) >> 8);
    };
    const uint8_t px[4] = {mul(color.r, color.a), mul(color.g, color.a), mul(color.b, color.a), color.a};
    const size_t count = pixels.size() / 4;
    uint8_t* out = pixels.data();
    size_t i = 0;
#ifdef __SSE2__
    // Every frame starts with this (3 MB at 1024 × 768): four pixels a store, not one.
    int32_t word;
    std::memcpy(&word, px, 4);
    const __m128i four = _mm_set1_epi32(word);
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), four);
#endif
    // The up to three pixels left over, or all of them without SSE2.
    for (; i < count; ++i) std::memcpy(out + i * 4, px, 4);
}

}  // namespace zv
