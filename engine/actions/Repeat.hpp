#pragma once
// Repeat (a count) and RepeatForever.
#include "engine/actions/Action.hpp"

namespace zv {

/// Runs an action `times` times in a row, restarting it each time (it picks up the target's
/// state then). kRepeatForever never ends. A zero-duration action runs all its times in one step
/// (forever: once a step).
class Repeat : public ActionInterval {
public:
    static Repeat* create(ActionInterval* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;
    [[nodiscard]] std::string description() const override { return "Repeat"; }
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }
    /// How many runs have completed.
    [[nodiscard]] unsigned getCompletedRuns() const { return m_completed; }

private:
    void advanceTo(double time, bool final);
    void startInner();
    [[nodiscard]] bool forever() const;

    Ref<ActionInterval> m_inner;
    unsigned m_times = 1;
    unsigned m_completed = 0;
    bool m_innerStarted = false;
};

/// Runs an action again and again, never done; stop it or its node to end it.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reverse() const override;
    [[nodiscard]] std::string description() const override { return "RepeatForever"; }
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    Ref<ActionInterval> m_inner;
};

}  // namespace zv
