#pragma once
// JumpBy and JumpTo: parabolic hops.
#include "engine/actions/Action.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

/// Moves by `delta` in `jumps` hops of `height` over `duration` s; adds up with other moves.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] JumpBy* clone() const override { return create(m_duration, m_delta, m_height, m_jumps); }
    [[nodiscard]] JumpBy* reverse() const override { return create(m_duration, -m_delta, m_height, m_jumps); }
    [[nodiscard]] std::string description() const override { return "JumpBy"; }

protected:
    Vec2 m_delta;
    float m_height = 0.0f;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_previous;
};

/// Hops to `position`.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    [[nodiscard]] JumpTo* clone() const override { return create(m_duration, m_end, m_height, m_jumps); }
    [[nodiscard]] JumpTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "JumpTo"; }

private:
    Vec2 m_end;
};

}  // namespace zv
