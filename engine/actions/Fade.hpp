#pragma once
// FadeTo, FadeIn and FadeOut: opacity changes.
#include <cstdint>

#include "engine/actions/Action.hpp"

namespace zv {

/// Changes the opacity to `opacity` (0..255) over `duration` s.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] FadeTo* clone() const override { return create(m_duration, m_end); }
    [[nodiscard]] FadeTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "FadeTo"; }

protected:
    uint8_t m_start = 255;
    uint8_t m_end = 255;
};

/// Fades to 255 from the current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    [[nodiscard]] FadeIn* clone() const override { return create(m_duration); }
    [[nodiscard]] FadeTo* reverse() const override;
    [[nodiscard]] std::string description() const override { return "FadeIn"; }
};

/// Fades to 0 from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    [[nodiscard]] FadeOut* clone() const override { return create(m_duration); }
    [[nodiscard]] FadeTo* reverse() const override { return FadeIn::create(m_duration); }
    [[nodiscard]] std::string description() const override { return "FadeOut"; }
};

}  // namespace zv
