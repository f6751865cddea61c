#include "engine/particles/Gzip.hpp"

#include <zlib.h>

namespace zv {

bool isGzip(const std::vector<uint8_t>& data) { return data.size() >= 2 && data[0] == 0x1F && data[1] == 0x8B; }

bool isZlib(const std::vector<uint8_t>& data) {
    // CMF: deflate with a window of at most 32 KiB; FLG makes CMF*256+FLG a multiple of 31.
    return data.size() >= 2 && (data[0] & 0x0F) == 8 && (data[0] >> 4) <= 7 &&
           ((unsigned(data[0]) << 8) | data[1]) % 31 == 0;
}

std::optional<std::vector<uint8_t>> inflateGzip(const std::vector<uint8_t>& data, size_t maxSize) {
    z_stream stream{};
    if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK) return std::nullopt;  // 32: gzip or zlib header
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (out.size() > maxSize) { status = Z_MEM_ERROR; break; }
        // No input left and no progress: the stream ended early.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) { status = Z_BUF_ERROR; break; }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace zv
