#pragma once
// Easing wrappers: run an action along an easing curve.
#include "engine/actions/Action.hpp"

namespace zv {

/// Runs the inner action with its progress passed through ease(); the end is always exactly 1.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] ActionInterval* getInnerAction() const { return m_inner.get(); }
    /// The curve (see Easing.hpp).
    [[nodiscard]] virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    /// False (and a log line) for a null inner action.
    bool initWithAction(ActionInterval* action);

    Ref<ActionInterval> m_inner;
};

/// Declares an ease wrapper with `create(action)`, clone and reverse.
#define ZV_DECLARE_EASE(Name, Reverse)                                                  \
    class Name : public ActionEase {                                                    \
    public:                                                                             \
        static Name* create(ActionInterval* action);                                    \
        [[nodiscard]] float ease(float t) const override;                              \
        [[nodiscard]] Name* clone() const override;                                     \
        [[nodiscard]] ActionEase* reverse() const override;                             \
        [[nodiscard]] std::string description() const override { return #Name; }       \
    };

ZV_DECLARE_EASE(EaseSineIn, EaseSineOut)
ZV_DECLARE_EASE(EaseSineOut, EaseSineIn)
ZV_DECLARE_EASE(EaseSineInOut, EaseSineInOut)
ZV_DECLARE_EASE(EaseBackIn, EaseBackOut)
ZV_DECLARE_EASE(EaseBackOut, EaseBackIn)
ZV_DECLARE_EASE(EaseBackInOut, EaseBackInOut)
ZV_DECLARE_EASE(EaseBounceIn, EaseBounceOut)
ZV_DECLARE_EASE(EaseBounceOut, EaseBounceIn)
ZV_DECLARE_EASE(EaseBounceInOut, EaseBounceInOut)
#undef ZV_DECLARE_EASE

/// t^rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] EaseIn* clone() const override;
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] std::string description() const override { return "EaseIn"; }

private:
    float m_rate = 2.0f;
};

/// t^(1/rate).
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] EaseOut* clone() const override;
    [[nodiscard]] ActionEase* reverse() const override;
    [[nodiscard]] std::string description() const override { return "EaseOut"; }

private:
    float m_rate = 2.0f;
};

/// easeIn on the first half, mirrored on the second.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] EaseInOut* clone() const override;
    [[nodiscard]] EaseInOut* reverse() const override;
    [[nodiscard]] std::string description() const override { return "EaseInOut"; }

private:
    float m_rate = 2.0f;
};

}  // namespace zv
