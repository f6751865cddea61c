#pragma once
// MP3 to 16-bit PCM.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Sound.hpp"

namespace zv {

/// What to take from the file.
enum class DecodeMode {
    Full,        ///< Every sample.
    LengthOnly,  ///< Rate, channels and length; no samples (far cheaper for long music).
};

/// Decodes an MP3 held in memory. Nothing when the bytes hold no MPEG audio, with the reason in
/// `error`. A stream damaged part-way keeps the audio before the damage.
[[nodiscard]] std::optional<Sound> decodeMp3(const std::vector<uint8_t>& bytes, DecodeMode mode,
                                             std::string* error = nullptr);

}  // namespace zv
