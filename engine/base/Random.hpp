#pragma once
// The one seedable random source of the process. Nothing else in the engine or the game may
// draw random numbers, so that a run can be replayed from its seed.
#include <cstdint>

namespace zv {

class Random {
public:
    /// Re-seeds the process-wide source (also re-seeds what `rand()` below returns).
    static void seed(uint64_t seed);
    /// A uniformly distributed 32-bit number.
    static uint32_t next32();
    /// A float in [0, 1].
    static float next01();
    /// A float in [-1, 1] (particle variances).
    static float nextMinus1To1();
    /// Stand-in for the C library's rand(): 0 .. RAND_MAX, from the same source.
    static int rand();
};

}  // namespace zv
