#pragma once
// MoveBy and MoveTo: straight-line moves.
#include "engine/actions/Action.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

/// Moves by `delta` over `duration` s. Moves add up: other changes of the position made while
/// it runs (another move, a jump) are kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveBy* clone() const override { return create(m_duration, m_delta); }
    [[nodiscard]] MoveBy* reverse() const override { return create(m_duration, -m_delta); }
    [[nodiscard]] std::string description() const override { return "MoveBy"; }

protected:
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
    bool m_moved = false;  // someone else changed the position meanwhile
};

/// Moves to `position` over `duration` s and ends exactly there (unless other moves add to it).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] MoveTo* clone() const override { return create(m_duration, m_end); }
    [[nodiscard]] MoveTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "MoveTo"; }

private:
    Vec2 m_end;
};

}  // namespace zv
