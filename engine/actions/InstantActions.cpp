/*
 * Gives one-shot actions their run-once rule: startWithTarget arms the action, the first update
 * with a target calls act(), and later updates do nothing until the next start. Subclasses put
 * their effect in act() and can use m_target there, as update has checked it.
 */
#include "engine/actions/InstantActions.hpp"

#include "engine/scene/Node.hpp"

namespace zv {

void ActionInstant::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_acted = false;
}

void ActionInstant::update(float t) {
    // Repeats and sequences may hand us several updates; act once per start.
    if (m_acted || !m_target) return;
    // Set before act(), so an update that arrives from inside it does not act again.
    m_acted = true;
    act();
}

Place* Place::create(Vec2 position) {
    auto* action = makeAutoreleased<Place>();
    action->m_position = position;
    return action;
}

void Place::act() { m_target->setPosition(m_position); }

Show* Show::create() { return makeAutoreleased<Show>(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::act() { m_target->setVisible(true); }

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
void Hide::act() { m_target->setVisible(false); }

RemoveSelf* RemoveSelf::create() { return makeAutoreleased<RemoveSelf>(); }
// ActionManager::update holds a reference to the node it is stepping, so the node outlives its own
// removal.
void RemoveSelf::act() { m_target->removeFromParent(true); }

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = makeAutoreleased<CallFunc>();
    action->m_function = std::move(function);
    return action;
}

void CallFunc::act() {
    // Calling an empty std::function would throw.
    if (m_function) m_function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = makeAutoreleased<CallFuncN>();
    action->m_function = std::move(function);
    return action;
}

void CallFuncN::act() {
    if (m_function) m_function(m_target);
}

}  // namespace zv
