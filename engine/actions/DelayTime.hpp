#pragma once
// DelayTime: waits.
#include "engine/actions/Action.hpp"

namespace zv {

/// Does nothing for `duration` s (inside sequences; alone, it marks a node as busy).
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    [[nodiscard]] DelayTime* clone() const override { return create(m_duration); }
    [[nodiscard]] DelayTime* reverse() const override { return create(m_duration); }
    [[nodiscard]] std::string description() const override { return "DelayTime"; }
};

}  // namespace zv
