#pragma once
// The base of everything a node can run: a timed change of the node, stepped every frame.
#include <string>

#include "engine/base/RefCounted.hpp"

namespace zv {

class Node;

/// A change a node runs over time. Actions are values: build them with `X::create(...)`
/// (autoreleased), combine them (Sequence, Spawn, Repeat, easing) and hand them to
/// `Node::runAction`, which retains them. One action object runs on one node at a time.
class Action : public RefCounted {
public:
    static constexpr int kInvalidTag = -1;

    /// Text for logs and test failures.
    [[nodiscard]] virtual std::string description() const { return "Action"; }
    /// A fresh, autoreleased copy that has not started; null when the action cannot be copied.
    [[nodiscard]] virtual Action* clone() const = 0;
    /// The autoreleased opposite action; null (and a log line) when there is none.
    [[nodiscard]] virtual Action* reverse() const = 0;
    /// True once the action has nothing left to do.
    [[nodiscard]] virtual bool isDone() const { return true; }
    /// Called when the action begins on `target` (captures start values). Call the base.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends, is passed by a sequence or is removed. Call the base.
    virtual void stop();
    /// Advances by `dt` seconds (the action manager calls this once a frame).
    virtual void step(float dt) {}
    /// Applies progress `t` (0 = start, 1 = end; easing may overshoot).
    virtual void update(float t) {}

    /// The node the action is running on; null before start and after stop.
    [[nodiscard]] Node* getTarget() const { return m_target; }
    /// Rebinds the target (the action manager detaches actions of a dying node with null).
    void setTarget(Node* target) { m_target = target; }
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;          // borrowed while running
    Node* m_originalTarget = nullptr;  // borrowed
    int m_tag = kInvalidTag;
};

/// An action with a duration in seconds (0 acts at once on its first step). The base of every
/// finite action; subclass it for actions of your own (override update, startWithTarget, stop,
/// clone and reverse as needed).
class ActionInterval : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    /// Seconds run so far.
    [[nodiscard]] double getElapsed() const { return m_elapsed; }
    [[nodiscard]] bool isDone() const override;
    void startWithTarget(Node* target) override;
    /// Accumulates time and calls update with the progress (exactly 1 at the end).
    void step(float dt) override;
    [[nodiscard]] ActionInterval* clone() const override;
    [[nodiscard]] ActionInterval* reverse() const override;
    [[nodiscard]] std::string description() const override { return "ActionInterval"; }

    /// Sets the duration; false for a negative or non-finite one (which is then taken as 0).
    bool initWithDuration(float duration);

protected:
    ActionInterval() = default;
    explicit ActionInterval(float duration) { initWithDuration(duration); }

    float m_duration = 0.0f;
    double m_elapsed = 0.0;
    bool m_firstStep = true;
};

/// Seconds within which a time boundary counts as reached, so that n frames of 1/60 s complete
/// an action of n/60 s despite rounding.
inline constexpr double kActionTimeEpsilon = 1e-5;

}  // namespace zv
