#pragma once
// How many fixed game steps a display frame owes. The game's timing is built on steps of the
// director's interval (1/60 s), while a phone's display may refresh at 60, 90, 120 Hz or stall.
#include <cstdint>
#include <optional>

namespace zv {

class FramePacer {
public:
    /// Longer than this between two frames (a stall, the app coming back) and the time is dropped:
    /// the next frame owes one step, as if no time had passed.
    static constexpr int64_t kMaxGapNanos = 250'000'000;

    explicit FramePacer(int64_t intervalNanos = 16'666'667) : m_interval(intervalNanos > 0 ? intervalNanos : 16'666'667) {}

    /// The steps owed by a frame shown at `frameTimeNanos` (a monotonic clock). The first frame
    /// owes one; later ones owe the elapsed time in whole intervals, rounded to the nearest so
    /// that a frame a little early or late still steps once, with the remainder carried over.
    int stepsFor(int64_t frameTimeNanos) {
        if (!m_last) {
            m_last = frameTimeNanos;
            m_owed = 0;
            return 1;
        }
        const int64_t elapsed = frameTimeNanos - *m_last;
        m_last = frameTimeNanos;
        if (elapsed <= 0) return 0;  // the same frame again, or a clock that went back
        if (elapsed > kMaxGapNanos) {
            m_owed = 0;
            return 1;
        }
        m_owed += elapsed;
        const int64_t steps = (m_owed + m_interval / 2) / m_interval;
        m_owed -= steps * m_interval;
        return static_cast<int>(steps);
    }

    /// Forgets the last frame (the loop stopped): the next frame owes one step.
    void restart() { m_last.reset(); }
    void setInterval(int64_t intervalNanos) {
        if (intervalNanos > 0) m_interval = intervalNanos;
    }

private:
    int64_t m_interval;
    std::optional<int64_t> m_last;
    int64_t m_owed = 0;
};

}  // namespace zv
