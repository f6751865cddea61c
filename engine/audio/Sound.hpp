#pragma once
// A decoded sound: 16-bit PCM as the decoder produced it, before any device conversion.
#include <cstdint>
#include <vector>

namespace zv {

/// Interleaved signed 16-bit samples at the file's own rate. `samples` is empty when only the
/// length was asked for (a silent backend needs no samples).
struct Sound {
    int sampleRate = 0;             ///< Frames per second.
    int channels = 0;               ///< 1 or 2.
    int64_t frames = 0;             ///< Length in frames, known even without samples.
    std::vector<int16_t> samples;   ///< frames * channels values, or empty.

    /// Length in seconds.
    [[nodiscard]] double duration() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

}  // namespace zv
