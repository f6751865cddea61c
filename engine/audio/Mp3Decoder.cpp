/*
 * Decodes an MP3 from a memory buffer through mpg123, which reads it by way of the two stream
 * callbacks below. The decoder is first allowed all its rates in 16-bit form, then opened to learn
 * the file's format, then pinned to that format. After that it either scans for the length alone
 * or reads samples in chunks until the end or an error. Failures return through `fail`, and the
 * handle closes itself on every path.
 */
#include "engine/audio/Mp3Decoder.hpp"

#include <mpg123.h>
#include <sys/types.h>

#include <cstring>
#include <memory>

namespace zv {

namespace {

// A borrowed view of the bytes with a read position. The callbacks keep position at or below size,
// so the unsigned subtraction in readStream cannot wrap.
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t position;
};

ssize_t readStream(void* handle, void* buffer, size_t count) {
    auto* s = static_cast<MemoryStream*>(handle);
    // At the end n is 0, which mpg123 takes as end of file.
    const size_t n = std::min(count, s->size - s->position);
    std::memcpy(buffer, s->data + s->position, n);
    s->position += n;
    return static_cast<ssize_t>(n);
}

off_t seekStream(void* handle, off_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<off_t>(s->position);
    else if (whence == SEEK_END) base = static_cast<off_t>(s->size);
    else if (whence != SEEK_SET) return -1;
    const off_t target = base + offset;
    // A target equal to the size is allowed, since that is the end of the stream. A refused seek
    // leaves the position as it was.
    if (target < 0 || target > static_cast<off_t>(s->size)) return -1;
    s->position = static_cast<size_t>(target);
    return target;
}

struct HandleCloser {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};

// The caller may pass no error string. On success the string is left untouched.
std::optional<Sound> fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<Sound> decodeMp3(const std::vector<uint8_t>& bytes, DecodeMode mode, std::string* error) {
    // A no-op since mpg123 1.27, needed before.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return fail(error, "decoder unavailable");
    if (bytes.empty()) return fail(error, "empty file");

    int code = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &code));
    if (!handle) return fail(error, "decoder unavailable");
    mpg123_handle* mh = handle.get();
    // Gapless drops the encoder's delay and padding, so lengths are exact and loops seamless.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // 16-bit at the file's own rate and channel count; the mixer converts to the device.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // With the format table emptied above, each supported rate is allowed again, but only with
    // 16-bit output, so nothing is resampled or converted here.
    for (size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    MemoryStream stream{bytes.data(), bytes.size(), 0};
    // The callbacks must be installed before the handle is opened. There is no cleanup callback
    // because the stream owns nothing.
    if (mpg123_replace_reader_handle(mh, readStream, seekStream, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, &stream) != MPG123_OK)
        return fail(error, "cannot open the stream");
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16)
        return fail(error, "no MPEG audio");
    // Pin the format so a stray frame of another rate cannot change it mid-stream.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, encoding);

    Sound sound;
    sound.sampleRate = static_cast<int>(rate);
    sound.channels = channels;
    if (mode == DecodeMode::LengthOnly) {
        // Without a full scan mpg123_length may be only an estimate. It counts samples per
        // channel, which are the frames stored here.
        if (mpg123_scan(mh) != MPG123_OK) return fail(error, "cannot scan the stream");
        const off_t length = mpg123_length(mh);
        if (length <= 0) return fail(error, "no audio frames");
        sound.frames = static_cast<int64_t>(length);
        return sound;
    }

    std::vector<int16_t> chunk(16384);
    for (;;) {
        size_t done = 0;
        // Sizes here are in bytes: a full chunk is 32,768 bytes, or 16,384 samples, or 8,192
        // stereo frames.
        code = mpg123_read(mh, chunk.data(), chunk.size() * sizeof(int16_t), &done);
        // Appended before the code is checked, because a call that reports the end or an error can
        // still have delivered samples.
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(done / sizeof(int16_t)));
        if (code == MPG123_DONE) break;
        if (code == MPG123_OK || code == MPG123_NEW_FORMAT) continue;
        break;  // damaged past this point; keep what came before
    }
    // Drops an incomplete last frame: 7 stereo samples become 6, giving 3 frames.
    sound.samples.resize(sound.samples.size() - sound.samples.size() % static_cast<size_t>(channels));
    sound.frames = static_cast<int64_t>(sound.samples.size() / static_cast<size_t>(channels));
    if (sound.frames == 0) return fail(error, "no audio frames");
    return sound;
}

}  // namespace zv
