#pragma once
// Actions that act at once: Place, Show, Hide, RemoveSelf, CallFunc, CallFuncN.
#include <functional>

#include "engine/actions/Action.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

/// A zero-duration action: acts once on its first step (inside a sequence, in the same frame as
/// what comes before it). Subclasses implement act().
class ActionInstant : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ActionInstant() = default;
    virtual void act() = 0;

private:
    bool m_acted = false;
};

/// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    [[nodiscard]] Place* clone() const override { return create(m_position); }
    [[nodiscard]] Place* reverse() const override { return clone(); }
    [[nodiscard]] std::string description() const override { return "Place"; }

protected:
    void act() override;

private:
    Vec2 m_position;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    [[nodiscard]] Show* clone() const override { return create(); }
    [[nodiscard]] ActionInstant* reverse() const override;
    [[nodiscard]] std::string description() const override { return "Show"; }

protected:
    void act() override;
};

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    [[nodiscard]] Hide* clone() const override { return create(); }
    [[nodiscard]] ActionInstant* reverse() const override { return Show::create(); }
    [[nodiscard]] std::string description() const override { return "Hide"; }

protected:
    void act() override;
};

/// Removes the target from its parent, with cleanup (its actions, callbacks and listeners end).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    [[nodiscard]] RemoveSelf* clone() const override { return create(); }
    [[nodiscard]] RemoveSelf* reverse() const override { return clone(); }
    [[nodiscard]] std::string description() const override { return "RemoveSelf"; }

protected:
    void act() override;
};

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    [[nodiscard]] CallFunc* clone() const override { return create(m_function); }
    [[nodiscard]] CallFunc* reverse() const override { return clone(); }
    [[nodiscard]] std::string description() const override { return "CallFunc"; }

protected:
    void act() override;

private:
    std::function<void()> m_function;
};

/// Calls a function with the target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    [[nodiscard]] CallFuncN* clone() const override { return create(m_function); }
    [[nodiscard]] CallFuncN* reverse() const override { return clone(); }
    [[nodiscard]] std::string description() const override { return "CallFuncN"; }

protected:
    void act() override;

private:
    std::function<void(Node*)> m_function;
};

}  // namespace zv
