#pragma once
// Spawn: actions side by side.
#include <vector>

#include "engine/actions/Action.hpp"

namespace zv {

/// Runs its actions at the same time; the duration is the longest one's. Shorter ones end
/// (and stop) when their own time is up.
class Spawn : public ActionInterval {
public:
    /// Null entries are skipped.
    static Spawn* create(const std::vector<ActionInterval*>& actions);
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return create(std::vector<ActionInterval*>{static_cast<ActionInterval*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Spawn* clone() const override;
    [[nodiscard]] Spawn* reverse() const override;
    [[nodiscard]] std::string description() const override { return "Spawn"; }

private:
    std::vector<Ref<ActionInterval>> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace zv
