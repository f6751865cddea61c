#include "engine/render/Image.hpp"

#include <png.h>
#include <zlib.h>
#ifdef ZV_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.hpp"

namespace zv {

void premultiplyAlpha(uint8_t* p, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            const unsigned t = p[c] * a + 128;
            p[c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

std::optional<Image> decodePngGeneral(const uint8_t* data, size_t size, const std::string& nameForLog) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (data == nullptr || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        log("IMAGE: %s: not a readable PNG (%s)", nameForLog.c_str(),
            data == nullptr || size == 0 ? "empty" : image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    // Guards against absurd headers before allocating.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        log("IMAGE: %s: unsupported size %ux%u", nameForLog.c_str(), image.width, image.height);
        png_image_free(&image);
        return std::nullopt;
    }
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        log("IMAGE: %s: damaged PNG (%s)", nameForLog.c_str(), image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    premultiplyAlpha(out.pixels.data(), static_cast<size_t>(out.width) * out.height);
    return out;
}

#ifdef ZV_HAVE_LIBDEFLATE
namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool chunkIs(const uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

libdeflate_decompressor* inflater() {
    // One per thread, for the life of the thread: allocating it costs more than a small picture.
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    return d.get();
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

#ifdef __SSE2__
inline __m128i load4(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void store4(uint8_t* p, __m128i v) {
    const int32_t w = _mm_cvtsi128_si32(v);
    std::memcpy(p, &w, 4);
}

// The filters whose bytes depend on the pixel to the left, one RGBA pixel per step in 16-bit
// lanes (the scalar loops below walk a byte at a time). Same arithmetic, same bytes.
bool unfilterRgba(int filter, uint8_t* cur, const uint8_t* prev, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;  // left and upper left, as 16-bit lanes
    switch (filter) {
        case 1:
            for (size_t i = 0; i < n; i += 4) {
                a = _mm_add_epi8(load4(cur + i), a);
                store4(cur + i, a);
            }
            return true;
        case 3:
            for (size_t i = 0; i < n; i += 4) {
                const __m128i b = _mm_unpacklo_epi8(load4(prev + i), zero);
                const __m128i avg = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
                const __m128i x = _mm_add_epi8(load4(cur + i), _mm_packus_epi16(avg, avg));
                store4(cur + i, x);
                a = _mm_unpacklo_epi8(x, zero);
            }
            return true;
        case 4:
            for (size_t i = 0; i < n; i += 4) {
                const __m128i b = _mm_unpacklo_epi8(load4(prev + i), zero);
                const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
                const __m128i sum = _mm_add_epi16(bc, ac);
                const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));    // |p − a|
                const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));    // |p − b|
                const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));  // |p − c|
                const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
                const __m128i takeA = _mm_cmpeq_epi16(pa, least), takeB = _mm_cmpeq_epi16(pb, least);
                const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
                const __m128i pred = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, bOrC));
                const __m128i x = _mm_add_epi8(load4(cur + i), _mm_packus_epi16(pred, pred));
                store4(cur + i, x);
                a = _mm_unpacklo_epi8(x, zero);
                c = b;
            }
            return true;
        default: return false;
    }
}
#endif

// Undoes a row's filter in place; `prev` is the row above, already unfiltered (zeros for the first).
bool unfilter(int filter, uint8_t* cur, const uint8_t* prev, size_t n, int bpp) {
    const size_t b = static_cast<size_t>(bpp);
#ifdef __SSE2__
    if (bpp == 4 && (filter == 1 || filter == 3 || filter == 4)) return unfilterRgba(filter, cur, prev, n);
#endif
    switch (filter) {
        case 0: return true;
#ifdef __SSE2__
        case 2: {
            size_t i = 0;
            for (; i + 16 <= n; i += 16) {
                const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i));
                __m128i* at = reinterpret_cast<__m128i*>(cur + i);
                _mm_storeu_si128(at, _mm_add_epi8(_mm_loadu_si128(at), up));
            }
            for (; i < n; ++i) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
            return true;
        }
#endif
        case 1:
            for (size_t i = b; i < n; ++i) cur[i] = static_cast<uint8_t>(cur[i] + cur[i - b]);
            return true;
#ifndef __SSE2__
        case 2:
            for (size_t i = 0; i < n; ++i) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
            return true;
#endif
        case 3:
            for (size_t i = 0; i < b; ++i) cur[i] = static_cast<uint8_t>(cur[i] + (prev[i] >> 1));
            for (size_t i = b; i < n; ++i) cur[i] = static_cast<uint8_t>(cur[i] + ((cur[i - b] + prev[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < b; ++i) cur[i] = static_cast<uint8_t>(cur[i] + prev[i]);
            for (size_t i = b; i < n; ++i) cur[i] = static_cast<uint8_t>(cur[i] + paeth(cur[i - b], prev[i], prev[i - b]));
            return true;
        default: return false;
    }
}

inline uint8_t premultiplied(unsigned c, unsigned a) {
    const unsigned t = c * a + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

#ifdef __SSE2__
// Premultiplies four straight RGBA pixels: the same rounding as premultiplied(), in 16-bit lanes
// (c * a + 128 and that plus its high byte stay below 65536).
inline __m128i premultiplyFour(__m128i px) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i half = _mm_set1_epi16(128);
    auto two = [&](__m128i v) {  // two pixels in 16-bit lanes
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff);
        a = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, a), half);
        t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        return t;  // alpha times 255, rounded, is alpha again
    };
    return _mm_packus_epi16(two(_mm_unpacklo_epi8(px, zero)), two(_mm_unpackhi_epi8(px, zero)));
}
#endif

// One row of 4-channel samples to premultiplied RGBA.
void convertRgba(const uint8_t* src, uint8_t* o, uint32_t width) {
    uint32_t x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x));
        const __m128i opaque = _mm_cmpeq_epi8(_mm_or_si128(px, _mm_set1_epi32(0x00ffffff)), _mm_set1_epi8(-1));
        const bool allOpaque = _mm_movemask_epi8(opaque) == 0xffff;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4 * x), allOpaque ? px : premultiplyFour(px));
    }
#endif
    for (; x < width; ++x) {
        const uint8_t* p = src + 4 * x;
        uint8_t* q = o + 4 * x;
        const unsigned a = p[3];
        q[0] = premultiplied(p[0], a);
        q[1] = premultiplied(p[1], a);
        q[2] = premultiplied(p[2], a);
        q[3] = static_cast<uint8_t>(a);
    }
}

}  // namespace

// The pictures the game ships (8-bit grey, grey and alpha, RGB or RGBA, not interlaced, sRGB, no
// palette or colour key): the image data inflated in one call by libdeflate, then each row
// unfiltered and turned into premultiplied RGBA while it is in cache, a band of rows at a time
// when asked so. begin() is false for anything else or anything wrong, which the general decoder
// then reads (and reports).
class ShippedPngDecoder {
public:
    ShippedPngDecoder() = default;
    ShippedPngDecoder(const ShippedPngDecoder&) = delete;
    ShippedPngDecoder& operator=(const ShippedPngDecoder&) = delete;
    ~ShippedPngDecoder() {
        if (m_streaming) inflateEnd(&m_z);
    }
    // A picture of more than `streamAbove` inflated bytes has its image data inflated as its
    // rows are asked for (zlib's streaming inflater, slower than libdeflate's one call but in
    // pieces); `data` must then stay alive until the last row.
    bool begin(const uint8_t* data, size_t size, size_t streamAbove = SIZE_MAX);
    // Decodes up to `count` more rows; false when the data is damaged.
    bool rows(uint32_t count);
    [[nodiscard]] bool whole() const { return m_y == m_height; }
    [[nodiscard]] uint32_t height() const { return m_height; }
    Image take() {
        m_out.pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
        return std::move(m_out);
    }

private:
    Image m_out;
    uint32_t m_width = 0, m_height = 0, m_y = 0;
    int m_channels = 0;
    size_t m_rowBytes = 0;
    size_t m_rawAt = 0;  // where the inflated rows begin in the pixels' buffer
    std::vector<uint8_t> m_above;
    bool m_streaming = false;
    z_stream m_z{};
    std::vector<uint8_t> m_row;     // one inflated row, when streamed
    std::vector<uint8_t> m_joined;  // the image data of several chunks, when streamed
    bool inflateRow();
};

bool ShippedPngDecoder::inflateRow() {
    m_z.next_out = m_row.data();
    m_z.avail_out = static_cast<uInt>(m_row.size());
    while (m_z.avail_out > 0) {
        const int result = inflate(&m_z, Z_NO_FLUSH);
        if (result == Z_STREAM_END && m_z.avail_out > 0) return false;  // the data ends early
        if (result != Z_OK && result != Z_STREAM_END) return false;
    }
    if (m_y + 1 == m_height) {
        // All rows are in: the stream must end here, its checksum right, as libdeflate demands.
        uint8_t spare = 0;
        m_z.next_out = &spare;
        m_z.avail_out = 1;
        if (inflate(&m_z, Z_FINISH) != Z_STREAM_END || m_z.avail_out != 1) return false;
    }
    return true;
}

bool ShippedPngDecoder::begin(const uint8_t* data, size_t size, size_t streamAbove) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data == nullptr || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    size_t at = 8;
    uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<uint8_t> joined;  // the image data when it comes in more than one chunk
    const uint8_t* idat = nullptr;  // the first chunk of it
    size_t idatSize = 0;
    bool ended = false;
    while (!ended) {
        if (size - at < 12) return false;
        const uint32_t length = be32(data + at);
        const uint8_t* type = data + at + 4;
        if (length > size - at - 12) return false;
        const uint8_t* body = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != be32(body + length)) return false;
        if (at == 8) {
            // IHDR first: width, height, depth 8, colour type, methods 0, no interlace.
            if (!chunkIs(type, "IHDR") || length != 13 || body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return false;
            width = be32(body);
            height = be32(body + 4);
            channels = body[9] == 0 ? 1 : body[9] == 2 ? 3 : body[9] == 4 ? 2 : body[9] == 6 ? 4 : 0;
            if (channels == 0 || width == 0 || height == 0 || width > 16384 || height > 16384) return false;
        } else if (chunkIs(type, "IDAT")) {
            if (idat == nullptr) {
                idat = body;
                idatSize = length;
            } else {
                if (joined.empty()) joined.assign(idat, idat + idatSize);
                joined.insert(joined.end(), body, body + length);
            }
        } else if (chunkIs(type, "IEND")) {
            ended = true;
        } else if (chunkIs(type, "gAMA")) {
            // sRGB's own gamma leaves the samples as they are; any other is converted.
            if (length != 4 || be32(body) != 45455) return false;
        } else if (chunkIs(type, "tRNS") || chunkIs(type, "iCCP") || chunkIs(type, "PLTE") || !(type[0] & 0x20)) {
            return false;  // colour keys, colour profiles, palettes or unknown critical chunks
        }
        at += 12 + length;
    }
    if (!idat) return false;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const void* in = joined.empty() ? static_cast<const void*>(idat) : joined.data();
    const size_t inSize = joined.empty() ? idatSize : joined.size();
    // Deflate expands at most about 1032 times: a header asking for more than that is damaged,
    // and is not worth allocating for.
    if ((rowBytes + 1) * height > inSize * 1040 + 1024) return false;
    // Inflated straight into the pixels' own buffer (no second picture-sized buffer to allocate,
    // fault in and clear), at its end: each converted row (4 bytes a pixel) ends before the next
    // inflated row (filter byte and 1-4 bytes a pixel) begins, so nothing is overwritten unread.
    const size_t rawSize = (rowBytes + 1) * height;
    const size_t outSize = static_cast<size_t>(width) * height * 4;
    if (rawSize > streamAbove) {
        // Streamed: each row is inflated into a row of its own, and the pixels' buffer, reserved
        // whole, grows a row at a time, so that its pages are faulted in and cleared over the
        // bands rather than all in the first one.
        if (!joined.empty()) m_joined = std::move(joined);
        if (inflateInit(&m_z) != Z_OK) return false;
        m_streaming = true;
        m_z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(m_joined.empty() ? in : m_joined.data()));
        m_z.avail_in = static_cast<uInt>(inSize);
        m_out.pixels.reserve(outSize);
        m_row.resize(rowBytes + 1);
    } else {
        m_out.pixels.resize(std::max(rawSize, outSize));
        m_rawAt = m_out.pixels.size() - rawSize;
        if (libdeflate_zlib_decompress(inflater(), in, inSize, m_out.pixels.data() + m_rawAt, rawSize, nullptr) !=
            LIBDEFLATE_SUCCESS)
            return false;
    }
    m_out.width = static_cast<int>(width);
    m_out.height = static_cast<int>(height);
    m_width = width;
    m_height = height;
    m_channels = channels;
    m_rowBytes = rowBytes;
    m_y = 0;
    // The row above as it was unfiltered (zeros for the first): the filters need it, and the
    // conversion reads from it, as the row itself is about to be overwritten.
    m_above.assign(rowBytes, 0);
    return true;
}

bool ShippedPngDecoder::rows(uint32_t count) {
    const uint32_t width = m_width;
    const size_t rowBytes = m_rowBytes;
    const uint32_t last = m_height - m_y < count ? m_height : m_y + count;
    for (; m_y < last; ++m_y) {
        uint8_t* row = nullptr;
        if (m_streaming) {
            if (!inflateRow()) return false;
            row = m_row.data();
            m_out.pixels.resize(static_cast<size_t>(m_y + 1) * width * 4);  // within the reserve
        } else {
            row = m_out.pixels.data() + m_rawAt + m_y * (rowBytes + 1);
        }
        uint8_t* cur = row + 1;
        if (!unfilter(row[0], cur, m_above.data(), rowBytes, m_channels)) return false;
        std::memcpy(m_above.data(), cur, rowBytes);
        const uint8_t* src = m_above.data();
        uint8_t* o = m_out.pixels.data() + static_cast<size_t>(m_y) * width * 4;
        switch (m_channels) {
            case 4: convertRgba(src, o, width); break;
            case 3:
                for (uint32_t x = 0; x < width; ++x, o += 4) {
                    o[0] = src[3 * x];
                    o[1] = src[3 * x + 1];
                    o[2] = src[3 * x + 2];
                    o[3] = 255;
                }
                break;
            case 2:
                for (uint32_t x = 0; x < width; ++x, o += 4) {
                    const uint8_t g = premultiplied(src[2 * x], src[2 * x + 1]);
                    o[0] = o[1] = o[2] = g;
                    o[3] = src[2 * x + 1];
                }
                break;
            default:
                for (uint32_t x = 0; x < width; ++x, o += 4) {
                    o[0] = o[1] = o[2] = src[x];
                    o[3] = 255;
                }
                break;
        }
    }
    return true;
}

namespace {
bool decodeShipped(const uint8_t* data, size_t size, Image& out) {
    ShippedPngDecoder decoder;
    if (!decoder.begin(data, size) || !decoder.rows(decoder.height())) return false;
    out = decoder.take();
    return true;
}

}  // namespace

#endif

std::optional<Image> decodePng(const uint8_t* data, size_t size, const std::string& nameForLog) {
#ifdef ZV_HAVE_LIBDEFLATE
    Image image;
    if (decodeShipped(data, size, image)) return image;
#endif
    return decodePngGeneral(data, size, nameForLog);
}

std::optional<Image> decodePng(const std::vector<uint8_t>& data, const std::string& nameForLog) {
    return decodePng(data.data(), data.size(), nameForLog);
}

struct PngDecoding::State {
    std::vector<uint8_t> file;
    std::string name;
    bool begun = false;
    bool done = false;
    std::optional<Image> image;
#ifdef ZV_HAVE_LIBDEFLATE
    std::optional<ShippedPngDecoder> shipped;
#endif
};

PngDecoding::PngDecoding(std::vector<uint8_t> file, std::string nameForLog) : m_state(std::make_unique<State>()) {
    m_state->file = std::move(file);
    m_state->name = std::move(nameForLog);
}

PngDecoding::~PngDecoding() = default;

bool PngDecoding::decodeRows(int rows) {
    State& s = *m_state;
    if (s.done) return true;
#ifdef ZV_HAVE_LIBDEFLATE
    if (!s.begun) {
        s.begun = true;
        s.shipped.emplace();
        // Small pictures inflate in well under a millisecond in one call; larger ones in pieces.
        constexpr size_t kStreamAbove = 256 * 1024;
        if (!s.shipped->begin(s.file.data(), s.file.size(), kStreamAbove)) s.shipped.reset();
    }
    if (s.shipped) {
        if (!s.shipped->rows(static_cast<uint32_t>(std::max(rows, 1)))) {
            s.shipped.reset();  // damaged on the way: the general decoder says how
        } else if (s.shipped->whole()) {
            s.image = s.shipped->take();
            s.shipped.reset();
            s.done = true;
            return true;
        } else {
            return false;
        }
    }
#endif
    (void)rows;
    s.image = decodePngGeneral(s.file.data(), s.file.size(), s.name);
    s.done = true;
    return true;
}

const std::vector<uint8_t>& PngDecoding::file() const { return m_state->file; }

std::optional<Image> PngDecoding::take() {
    if (!m_state->done) return std::nullopt;
    return std::move(m_state->image);
}

namespace {

// One pixel as the file stores it: straight RGBA, or the colour over black.
inline uint8_t* storedPixel(const uint8_t* rgba, bool withAlpha, uint8_t* o) {
    if (withAlpha) {
        const unsigned a = rgba[3];
        for (int c = 0; c < 3; ++c) *o++ = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (rgba[c] * 255u + a / 2) / a));
        *o++ = static_cast<uint8_t>(a);
    } else {
        *o++ = rgba[0]; *o++ = rgba[1]; *o++ = rgba[2];
    }
    return o;
}

#ifdef ZV_HAVE_LIBDEFLATE
void putBe32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void putChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    putBe32(out, static_cast<uint32_t>(size));
    const size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    putBe32(out, libdeflate_crc32(0, out.data() + at, size + 4));
}

// The photos are saved while the game runs (a level's end): libpng's default compression took
// 70-170 ms of one frame. Rows filtered with "Sub" and deflated at a fast level take a few ms and
// come out about as small (flat colours and soft gradients).
std::vector<uint8_t> encodeFast(int width, int height, const uint8_t* rgba, bool withAlpha) {
    const size_t bpp = withAlpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    std::vector<uint8_t> raw((rowBytes + 1) * static_cast<size_t>(height));
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < height; ++y) {
        uint8_t* o = row.data();
        for (int x = 0; x < width; ++x, rgba += 4) o = storedPixel(rgba, withAlpha, o);
        uint8_t* f = raw.data() + static_cast<size_t>(y) * (rowBytes + 1);
        *f++ = 1;  // Sub: each byte less the same byte of the pixel to its left
        for (size_t i = 0; i < bpp; ++i) f[i] = row[i];
        for (size_t i = bpp; i < rowBytes; ++i) f[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
    }
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> deflater(libdeflate_alloc_compressor(3),
                                                                                       libdeflate_free_compressor);
    if (!deflater) return {};
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(deflater.get(), raw.size()));
    const size_t packedSize = libdeflate_zlib_compress(deflater.get(), raw.data(), raw.size(), packed.data(), packed.size());
    if (packedSize == 0) return {};
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.reserve(packedSize + 64);
    std::vector<uint8_t> header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    const uint8_t rest[5] = {8, uint8_t(withAlpha ? 6 : 2), 0, 0, 0};  // 8-bit RGBA / RGB, not interlaced
    header.insert(header.end(), rest, rest + 5);
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "IDAT", packed.data(), packedSize);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}
#endif

}  // namespace

bool pngReadsInBands() {
#ifdef ZV_HAVE_LIBDEFLATE
    return true;
#else
    return false;
#endif
}

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgba, bool withAlpha) {
    if (width <= 0 || height <= 0 || rgba == nullptr) return {};
#ifdef ZV_HAVE_LIBDEFLATE
    if (std::vector<uint8_t> fast = encodeFast(width, height, rgba, withAlpha); !fast.empty()) return fast;
#endif
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> rows(count * (withAlpha ? 4 : 3));
    uint8_t* o = rows.data();
    for (size_t i = 0; i < count; ++i, rgba += 4) o = storedPixel(rgba, withAlpha, o);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rows.data(), 0, nullptr)) {
        log("IMAGE: encoding a %dx%d PNG failed (%s)", width, height, image.message);
        return {};
    }
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rows.data(), 0, nullptr)) {
        log("IMAGE: encoding a %dx%d PNG failed (%s)", width, height, image.message);
        return {};
    }
    out.resize(bytes);
    return out;
}

}  // namespace zv
