/*
 * Decodes the first directory of an uncompressed TIFF into premultiplied RGBA. The header gives
 * the byte order and the directory position; the directory's tags are gathered first and checked
 * together afterwards, since they depend on one another. The strips are then joined into one
 * tightly packed buffer, and each pixel is widened to four channels. Reader does not check bounds
 * when it reads, so a size check has to come before the reads it covers.
 */
#include "engine/particles/TiffDecoder.hpp"

#include <algorithm>
#include <vector>

#include "engine/base/Log.hpp"

namespace zv {
namespace {

// Reads integers in the file's byte order from bytes it does not own, which must outlive it. u16
// and u32 trust their offset; call has() first.
class Reader {
public:
    Reader(const uint8_t* data, size_t size, bool bigEndian) : m_data(data), m_size(size), m_big(bigEndian) {}
    // Subtracting instead of adding offset and count avoids wraparound. With 100 bytes, offset 98
    // allows a count of 2 but not 3.
    [[nodiscard]] bool has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    // Built byte by byte, so host byte order and alignment do not matter: bytes 01 00 read as 256
    // in a big-endian file and 1 in a little-endian one.
    [[nodiscard]] uint32_t u16(size_t o) const {
        return m_big ? (m_data[o] << 8 | m_data[o + 1]) : (m_data[o + 1] << 8 | m_data[o]);
    }
    [[nodiscard]] uint32_t u32(size_t o) const {
        return m_big ? (uint32_t(m_data[o]) << 24 | uint32_t(m_data[o + 1]) << 16 | uint32_t(m_data[o + 2]) << 8 | m_data[o + 3])
                     : (uint32_t(m_data[o + 3]) << 24 | uint32_t(m_data[o + 2]) << 16 | uint32_t(m_data[o + 1]) << 8 | m_data[o]);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    bool m_big;
};

// One directory entry without its tag; count is in values, not bytes.
struct Field {
    uint32_t type = 0;
    uint32_t count = 0;
    size_t valueOffset = 0;  // where the values are (inline or pointed to)
};

// Values of a SHORT or LONG field; empty when the field lies outside the file.
std::vector<uint32_t> fieldValues(const Reader& r, const Field& f) {
    const size_t width = f.type == 3 ? 2 : f.type == 4 ? 4 : 0;
    std::vector<uint32_t> values;
    // An unknown type or a count above 1,048,576 also gives an empty list, which the caller reads
    // as 0 or as no values.
    if (width == 0 || f.count > (1u << 20) || !r.has(f.valueOffset, width * f.count)) return values;
    for (uint32_t i = 0; i < f.count; ++i) {
        values.push_back(width == 2 ? r.u16(f.valueOffset + i * 2) : r.u32(f.valueOffset + i * 4));
    }
    return values;
}

// Returns the empty result itself, so a check can log and leave in one statement.
std::optional<Image> fail(const std::string& name, const char* why) {
    log("PARTICLE: %s: TIFF %s", name.c_str(), why);
    return std::nullopt;
}

}  // namespace

bool isTiff(const uint8_t* data, size_t size) {
    return size >= 4 && ((data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42) ||
                         (data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0));
}

std::optional<Image> decodeTiff(const uint8_t* data, size_t size, const std::string& name) {
    // isTiff needs only four bytes, but the directory offset occupies bytes 4 to 7.
    if (!isTiff(data, size) || size < 8) return fail(name, "header missing");
    const Reader r(data, size, data[0] == 'M');
    const size_t ifd = r.u32(4);
    if (!r.has(ifd, 2)) return fail(name, "directory outside the file");
    const uint32_t entries = r.u16(ifd);
    // Entries are 12 bytes each: tag, type, count, then a value or offset. This one check covers
    // the fixed-position reads in the loop below.
    if (!r.has(ifd + 2, size_t(entries) * 12)) return fail(name, "directory truncated");

    // These values stand when a tag is absent; the huge rowsPerStrip then means a single strip
    // holding the whole picture.
    uint32_t width = 0, height = 0, compression = 1, photometric = 2, samples = 1, planar = 1;
    uint32_t rowsPerStrip = 0xFFFFFFFFu;
    std::vector<uint32_t> bits, offsets, counts, extra;
    for (uint32_t e = 0; e < entries; ++e) {
        const size_t at = ifd + 2 + size_t(e) * 12;
        Field f{r.u16(at + 2), r.u32(at + 4), at + 8};
        const size_t width1 = f.type == 3 ? 2 : 4;
        // Up to four bytes of values sit in the entry itself; more are stored elsewhere and the
        // entry holds their offset. Three SHORTs take 6 bytes and are pointed to, one LONG takes 4
        // and is inline.
        if (size_t(f.count) * width1 > 4) f.valueOffset = r.u32(at + 8);
        const std::vector<uint32_t> v = fieldValues(r, f);
        // A tag that is present but unreadable overwrites its default with 0, which the checks
        // after the loop then deal with.
        const uint32_t first = v.empty() ? 0 : v[0];
        switch (r.u16(at)) {
            case 256: width = first; break;
            case 257: height = first; break;
            case 258: bits = v; break;
            case 259: compression = first; break;
            case 262: photometric = first; break;
            case 273: offsets = v; break;
            case 277: samples = first; break;
            case 278: rowsPerStrip = first; break;
            case 279: counts = v; break;
            case 284: planar = first; break;
            case 338: extra = v; break;
            default: break;
        }
    }
    // The limit also bounds the output buffer, to 8192 * 8192 * 4 = 268,435,456 bytes.
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return fail(name, "has no sensible size");
    if (compression != 1) return fail(name, "is compressed (only uncompressed pictures are read)");
    // With one sample per pixel both layouts are the same, so the tag matters only above that.
    if (planar != 1 && samples > 1) return fail(name, "stores planes separately");
    if (samples < 1 || samples > 4) return fail(name, "has an unsupported sample count");
    for (uint32_t b : bits) {
        if (b != 8) return fail(name, "is not 8 bits per sample");
    }
    if (photometric != 1 && photometric != 2) return fail(name, "has an unsupported colour space");
    if (photometric == 2 && samples < 3) return fail(name, "RGB with too few samples");
    // Byte counts are optional and only their number is compared; strip sizes are worked out from
    // the row count.
    if (offsets.empty() || (!counts.empty() && counts.size() != offsets.size())) return fail(name, "strips missing");
    // Capping at the height turns the absent-tag default into one full strip and keeps the size
    // product below small.
    if (rowsPerStrip == 0 || rowsPerStrip > height) rowsPerStrip = height;

    const size_t rowBytes = size_t(width) * samples;
    std::vector<uint8_t> raw;
    raw.reserve(rowBytes * height);
    for (size_t s = 0; s < offsets.size() && raw.size() < rowBytes * height; ++s) {
        // The last strip may be shorter: 10 rows of 6 bytes at 4 rows per strip take 24, 24 and
        // then 12 bytes.
        const size_t want = std::min(rowBytes * rowsPerStrip, rowBytes * height - raw.size());
        if (!r.has(offsets[s], want)) return fail(name, "strip runs past the end of the file");
        raw.insert(raw.end(), data + offsets[s], data + offsets[s] + want);
    }
    if (raw.size() < rowBytes * height) return fail(name, "has too few strips for its size");

    const bool colour = photometric == 2;
    const uint32_t colourSamples = colour ? 3 : 1;
    // The first sample after the colour is taken as alpha, so grey with 2 samples and RGB with 4
    // have it; any further samples are ignored.
    const bool hasAlpha = samples > colourSamples;
    const bool associated = hasAlpha && !extra.empty() && extra[0] == 1;  // already premultiplied
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(size_t(width) * height * 4);
    for (size_t p = 0; p < size_t(width) * height; ++p) {
        const uint8_t* s = &raw[p * samples];
        uint8_t* d = &image.pixels[p * 4];
        d[0] = s[0];
        // Grey repeats its single sample in all three colour channels.
        d[1] = colour ? s[1] : s[0];
        d[2] = colour ? s[2] : s[0];
        d[3] = hasAlpha ? s[colourSamples] : 255;
    }
    // Colour must be multiplied by alpha exactly once; repeating it on associated data would
    // darken translucent pixels. Without a tag saying otherwise, alpha counts as not yet applied.
    if (hasAlpha && !associated) premultiplyAlpha(image.pixels.data(), size_t(width) * height);
    return image;
}

}  // namespace zv
