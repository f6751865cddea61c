/*
 * Declares a colour fade that stores its end colour up front and reads its start colour from the
 * target.
 */
#pragma once
// TintTo: colour changes.
#include "engine/actions/Action.hpp"
#include "engine/math/Color.hpp"

namespace zv {

/// Changes the tint to `color` over `duration` s.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B{r, g, b}); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Copies the duration and end only; the copy reads its own start colour when it starts.
    [[nodiscard]] TintTo* clone() const override { return create(m_duration, m_end); }
    [[nodiscard]] TintTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "TintTo"; }

private:
    // Set anew by each startWithTarget.
    Color3B m_start;
    Color3B m_end;
};

}  // namespace zv
