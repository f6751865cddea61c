#pragma once
// RotateTo and RotateBy, in 2-D (clockwise degrees) or 3-D (degrees about X, Y and Z).
#include "engine/actions/Action.hpp"
#include "engine/math/Mat4.hpp"

namespace zv {

/// Turns to an angle over `duration` s, straight from the current angle (no wrap-around: from
/// 350 to 10 it turns back through 340 degrees). The 3-D form sets all three angles.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    /// x, y, z in degrees (w unused); z is the 2-D rotation.
    static RotateTo* create(float duration, Vec4 degrees3D);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateTo* clone() const override;
    [[nodiscard]] RotateTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "RotateTo"; }

private:
    bool m_is3D = false;
    Vec4 m_start{0, 0, 0, 0};
    Vec4 m_end{0, 0, 0, 0};
};

/// Turns by an angle (or by three angles) over `duration` s.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, Vec4 degrees3D);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RotateBy* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;
    [[nodiscard]] std::string description() const override { return "RotateBy"; }

private:
    bool m_is3D = false;
    Vec4 m_start{0, 0, 0, 0};
    Vec4 m_delta{0, 0, 0, 0};
};

}  // namespace zv
