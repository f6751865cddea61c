#include "engine/skeleton/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace zv::skeleton {

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    // x must stay monotonic so that every time fraction has exactly one curve point.
    return {Type::Bezier, std::clamp(cx1, 0.0f, 1.0f), cy1, std::clamp(cx2, 0.0f, 1.0f), cy2};
}

float Curve::apply(float p) const {
    switch (type) {
    case Type::Linear: return p;
    case Type::Stepped: return 0.0f;
    case Type::Bezier: break;
    }
    if (p <= 0.0f) return 0.0f;
    if (p >= 1.0f) return 1.0f;
    auto cubic = [](float s, float c1, float c2) {
        const float t = 1.0f - s;
        return 3.0f * t * t * s * c1 + 3.0f * t * s * s * c2 + s * s * s;
    };
    // Newton's method kept inside a shrinking bracket; bisects when a step would leave it.
    float lo = 0.0f, hi = 1.0f, s = p;
    for (int i = 0; i < 24; ++i) {
        const float x = cubic(s, cx1, cx2) - p;
        if (std::fabs(x) < 1e-6f) break;
        if (x < 0.0f) lo = s; else hi = s;
        const float t = 1.0f - s;
        const float dx = 3.0f * t * t * cx1 + 6.0f * t * s * (cx2 - cx1) + 3.0f * s * s * (1.0f - cx2);
        float next = dx > 1e-6f ? s - x / dx : 0.5f * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        s = next;
    }
    return cubic(s, cy1, cy2);
}

}  // namespace zv::skeleton
