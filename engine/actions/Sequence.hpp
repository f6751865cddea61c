#pragma once
// Sequence: actions one after another.
#include <vector>

#include "engine/actions/Action.hpp"

namespace zv {

/// Runs its actions one after another; the duration is their sum. When one ends inside a step
/// the next begins in the same step, so zero-duration actions act in the frame they are reached
/// (a Place, a CallFunc and a DelayTime(1) run the first two on the first step).
class Sequence : public ActionInterval {
public:
    /// Null entries are skipped, so the trailing-null style `create(a, b, nullptr)` works too.
    static Sequence* create(const std::vector<ActionInterval*>& actions);
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return create(std::vector<ActionInterval*>{static_cast<ActionInterval*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Sequence* clone() const override;
    /// The reversed actions in reverse order; null when one of them has no reverse.
    [[nodiscard]] Sequence* reverse() const override;
    [[nodiscard]] std::string description() const override { return "Sequence"; }
    [[nodiscard]] size_t size() const { return m_actions.size(); }

private:
    void advanceTo(double time, bool final);
    void startCurrent();

    std::vector<Ref<ActionInterval>> m_actions;
    std::vector<double> m_starts;
    std::vector<double> m_ends;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace zv
