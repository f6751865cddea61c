/*
 * Decodes small MP3 fixtures and unusable input in memory, in both full and length-only mode. Each
 * fixture is decoded twice so that the cheap length can be held against the real one, and rejected
 * input must give no sound but a reason. A file cut in half must still yield the part before the
 * cut.
 */
#include "engine/audio/Mp3Decoder.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace zv {
namespace {

std::vector<uint8_t> fixture(const char* name) {
    std::ifstream in(std::string(ZV_SOURCE_DIR "/tests/engine/audio/fixtures/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Mp3Decoder, DecodesAtTheFilesRateAndLengthMatchesTheProbe) {
    struct Case { const char* file; int rate; int channels; double seconds; };
    const Case cases[] = {{"tone_1s.mp3", 22050, 1, 1.0}, {"stereo_half_s.mp3", 24000, 2, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = fixture(c.file);
        // A file that could not be opened gives an empty vector, so this stops with a clear cause
        // before the decoder is blamed.
        ASSERT_FALSE(bytes.empty());
        const std::optional<Sound> full = decodeMp3(bytes, DecodeMode::Full);
        const std::optional<Sound> probe = decodeMp3(bytes, DecodeMode::LengthOnly);
        ASSERT_TRUE(full && probe);
        EXPECT_EQ(full->sampleRate, c.rate);
        EXPECT_EQ(full->channels, c.channels);
        EXPECT_NEAR(full->duration(), c.seconds, 0.03);
        // A frame holds one sample for each channel, so stereo has twice as many samples as
        // frames.
        EXPECT_EQ(full->samples.size(), static_cast<size_t>(full->frames * c.channels));
        // The probe must agree to the exact frame, yet carry no samples.
        EXPECT_EQ(probe->frames, full->frames);
        EXPECT_TRUE(probe->samples.empty());
        int peak = 0;
        for (int16_t s : full->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000);  // a -6 dB tone, not silence
    }
}

TEST(Mp3Decoder, RejectsWhatIsNotMpegAudio) {
    const std::string text = "this is not an mp3 file, only words\n";
    std::vector<uint8_t> zeros(4096, 0);
    // Empty input, plain text and a block of zeros: none has a frame to decode.
    const std::vector<std::vector<uint8_t>> inputs = {{}, {text.begin(), text.end()}, zeros};
    for (const auto& bytes : inputs) {
        for (DecodeMode mode : {DecodeMode::Full, DecodeMode::LengthOnly}) {
            std::string error;
            EXPECT_FALSE(decodeMp3(bytes, mode, &error).has_value());
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Mp3Decoder, TruncatedFileKeepsTheAudioBeforeTheCut) {
    std::vector<uint8_t> bytes = fixture("tone_1s.mp3");
    bytes.resize(bytes.size() / 2);
    const std::optional<Sound> sound = decodeMp3(bytes, DecodeMode::Full);
    ASSERT_TRUE(sound.has_value());
    // Half the bytes should hold about 0.5 s; the wide bounds allow for a cut that falls inside a
    // frame.
    EXPECT_GT(sound->duration(), 0.3);
    EXPECT_LT(sound->duration(), 0.7);
}

}  // namespace
}  // namespace zv
