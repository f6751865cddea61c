/*
 * Holds one process-wide generator state, which seed fills and next32 advances; the other draws
 * are all derived from next32, so each call shifts the sequence for every later caller.
 */
#include "engine/base/Random.hpp"

#include <cstdlib>

namespace zv {

namespace {
// xoshiro128** keeps 128 bits of state; splitmix64 spreads the seed over it.
uint32_t g_state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::seed(uint64_t seed) {
    const uint64_t a = splitmix64(seed);
    const uint64_t b = splitmix64(seed);
    g_state[0] = static_cast<uint32_t>(a);
    g_state[1] = static_cast<uint32_t>(a >> 32);
    g_state[2] = static_cast<uint32_t>(b);
    // The low bit is forced on because an all-zero state would yield zeros for ever.
    g_state[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

uint32_t Random::next32() {
    const uint32_t result = rotl(g_state[1] * 5, 7) * 9;
    const uint32_t t = g_state[1] << 9;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = rotl(g_state[3], 11);
    return result;
}

// The top 24 bits fit a float exactly, and dividing by the largest 24-bit value makes 1 reachable.
float Random::next01() { return static_cast<float>(next32() >> 8) / static_cast<float>(0xFFFFFF); }

float Random::nextMinus1To1() { return next01() * 2.0f - 1.0f; }

// The sum is unsigned because RAND_MAX + 1 can overflow an int.
int Random::rand() { return static_cast<int>(next32() % (static_cast<uint32_t>(RAND_MAX) + 1u)); }

}  // namespace zv
