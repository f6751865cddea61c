#pragma once
// ScaleTo and ScaleBy.
#include "engine/actions/Action.hpp"

namespace zv {

/// Scales to (sx, sy) over `duration` s.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ScaleTo* clone() const override { return create(m_duration, m_endX, m_endY); }
    [[nodiscard]] ScaleTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "ScaleTo"; }

protected:
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX = 1.0f, m_endY = 1.0f;
};

/// Multiplies the scale by (sx, sy) over `duration` s.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    [[nodiscard]] ScaleBy* clone() const override { return create(m_duration, m_byX, m_byY); }
    /// Divides by the same factors; a factor of 0 has no reverse.
    [[nodiscard]] ScaleBy* reverse() const override;
    [[nodiscard]] std::string description() const override { return "ScaleBy"; }

private:
    float m_byX = 1.0f, m_byY = 1.0f;
};

}  // namespace zv
