/*
 * Pure functions that map progress to eased progress, holding no state and not clamping their
 * input.
 */
#include "engine/actions/Easing.hpp"

#include <cmath>

namespace zv {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float easeIn(float t, float rate) { return std::pow(t, rate); }

float easeOut(float t, float rate) { return std::pow(t, 1.0f / rate); }

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
float easeInOut(float t, float rate) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float easeSineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }

float easeSineOut(float t) { return std::sin(t * kPi / 2.0f); }

float easeSineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }

// Negative while t is between 0 and s / (s + 1), about 0.63; at t = 0.5 it is about -0.088.
float easeBackIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1.0f) * t - s);
}

float easeBackOut(float t) {
    const float s = kBackOvershoot;
    t -= 1.0f;
    return t * t * ((s + 1.0f) * t + s) + 1.0f;
}

float easeBackInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return t * t * ((s + 1.0f) * t - s) / 2.0f;
    t -= 2.0f;
    return t * t * ((s + 1.0f) * t + s) / 2.0f + 1.0f;
}

// Four parabola pieces. 7.5625 is 2.75 squared, so the first reaches 1 at t = 1 / 2.75; the
// offsets make the later ones start and end at 1 too, which keeps the curve unbroken.
float easeBounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float easeBounceIn(float t) { return 1.0f - easeBounceOut(1.0f - t); }

float easeBounceInOut(float t) {
    if (t < 0.5f) return (1.0f - easeBounceOut(1.0f - 2.0f * t)) * 0.5f;
    return easeBounceOut(2.0f * t - 1.0f) * 0.5f + 0.5f;
}

}  // namespace zv
