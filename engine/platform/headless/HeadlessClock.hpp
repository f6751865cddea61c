#pragma once
// The virtual clock of headless runs: time moves only when told to, one frame at a time.
#include <cstdint>

namespace zv {

/// Counts frames of a fixed interval (default 1/60 s); never reads the OS clock.
class HeadlessClock {
public:
    explicit HeadlessClock(double interval = 1.0 / 60.0) : m_interval(interval) {}
    /// Moves one frame on and returns the frame's length.
    double tick() { ++m_frames; return m_interval; }
    [[nodiscard]] double interval() const { return m_interval; }
    [[nodiscard]] uint64_t frames() const { return m_frames; }
    [[nodiscard]] double now() const { return static_cast<double>(m_frames) * m_interval; }
    /// How many frames cover `seconds` (rounded to the nearest frame).
    [[nodiscard]] uint64_t framesFor(double seconds) const;

private:
    double m_interval;
    uint64_t m_frames = 0;
};

}  // namespace zv
