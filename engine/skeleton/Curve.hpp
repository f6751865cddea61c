#pragma once
// Easing of the span between two animation keys.
#include <cstdint>

namespace zv::skeleton {

/// Linear, stepped or a cubic Bezier from (0, 0) to (1, 1) through (cx1, cy1) and (cx2, cy2).
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;  ///< cx1, cx2 are kept in [0, 1].

    static Curve bezier(float cx1, float cy1, float cx2, float cy2);
    /// The eased fraction of the value change at time fraction p in [0, 1].
    [[nodiscard]] float apply(float p) const;
};

}  // namespace zv::skeleton
