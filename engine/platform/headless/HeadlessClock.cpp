/*
 * Turns a duration into frames; zero, negative and NaN durations give 0.
 */
#include "engine/platform/headless/HeadlessClock.hpp"

#include <cmath>

namespace zv {

uint64_t HeadlessClock::framesFor(double seconds) const {
    if (!(seconds > 0.0)) return 0;
    return static_cast<uint64_t>(std::llround(seconds / m_interval));
}

}  // namespace zv
