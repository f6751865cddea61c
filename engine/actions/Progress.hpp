#pragma once
// ProgressTo and ProgressFromTo: percentage changes of a ProgressTarget node.
#include "engine/actions/Action.hpp"

namespace zv {

/// Changes the percentage from `from` to `to` over `duration` s. On a node that is not a
/// ProgressTarget it does nothing (and says so once).
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] ProgressFromTo* clone() const override { return create(m_duration, m_from, m_to); }
    [[nodiscard]] ProgressFromTo* reverse() const override { return create(m_duration, m_to, m_from); }
    [[nodiscard]] std::string description() const override { return "ProgressFromTo"; }

protected:
    float m_from = 0.0f;
    float m_to = 100.0f;
    bool m_fromCurrent = false;
};

/// Changes the percentage from its current value to `toPercent`.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercent);
    [[nodiscard]] ProgressTo* clone() const override { return create(m_duration, m_to); }
    [[nodiscard]] ProgressFromTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "ProgressTo"; }
};

}  // namespace zv
