/*
 * Keeps one element per node that has actions and steps those actions each frame. Adding looks the
 * node up in the index or makes a new element; removal goes through removeAt, which only empties
 * the slot, and collectGarbage drops empty slots and dead elements. m_updating counts nested
 * passes over the lists. While it is above zero nothing is compacted or freed, so indexes and
 * element references stay valid when an action calls back in.
 */
#include "engine/actions/ActionManager.hpp"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

// live counts the non-null slots in actions. key keeps the node's address after target is cleared,
// so the index entry can still be erased; it is a lookup value and is not dereferenced.
struct ActionManager::Element {
    Node* target = nullptr;  // null once the node is gone
    const Node* key = nullptr;
    std::vector<Action*> actions;  // retained; null slots were removed during a frame
    size_t live = 0;
    bool paused = false;
    bool dead = false;
};

ActionManager::ActionManager() = default;

// The elements hold plain pointers with a manual retain, so they must be emptied through removeAt
// or the actions would leak.
ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    const auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ACTIONS: %s is already running; not started again", action->description().c_str());
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->key = target;
        element = fresh.get();
        // Elements sit behind unique_ptr, so growing this vector during an update does not move
        // the ones that loops and the index point to.
        m_elements.push_back(std::move(fresh));
        m_index.emplace(target, element);
    }
    element->paused = paused;  // the node's word is current; an old entry may be stale
    action->retain();
    element->actions.push_back(action);
    ++element->live;
    // Comes last, so the action is already retained and findable if starting it calls back into
    // the manager.
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index, bool callStop) {
    Action* action = element.actions[index];
    if (!action) return;
    // Emptied before stop() runs, so a callback that removes the same action again finds nothing
    // and cannot release it twice.
    element.actions[index] = nullptr;
    --element.live;
    m_garbage = true;
    if (callStop && action->getTarget()) {
        action->stop();
    } else {
        action->setTarget(nullptr);
    }
    action->release();
    if (!m_updating) collectGarbage();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    const auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeAt(*element, static_cast<size_t>(it - element->actions.begin()), true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i, true);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) removeAt(*element, i, true);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    ++m_updating;  // stop() may call back into us; keep the element where it is
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i, true);
    --m_updating;
    if (!m_updating) collectGarbage();
}

void ActionManager::detachTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Holds off the collection in removeAt, which could free the element while it is still written
    // to below.
    ++m_updating;
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i, false);
    // The address may be reused by a new node before the frame ends.
    element->target = nullptr;
    element->dead = true;
    // Erased through key, as target is already null. A new node at the same address then gets an
    // element of its own.
    m_index.erase(element->key);
    --m_updating;
    if (!m_updating) collectGarbage();
}

void ActionManager::removeAllActions() {
    ++m_updating;
    for (size_t e = 0; e < m_elements.size(); ++e) {
        Element& element = *m_elements[e];
        for (size_t i = 0; i < element.actions.size(); ++i) removeAt(element, i, true);
    }
    --m_updating;
    if (!m_updating) collectGarbage();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    return element ? element->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& element : m_elements) count += element->live;
    return count;
}

// Does nothing for a node without an element, which is why addAction has to be told the pause
// state.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    ++m_updating;
    // Both counts are taken before their loops, so whatever is appended meanwhile waits. Access is
    // by index because an append can move the vector's storage.
    const size_t elementCount = m_elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element& element = *m_elements[e];
        if (element.dead || element.paused || element.live == 0 || !element.target) continue;
        // The node may remove itself (RemoveSelf, a callback); keep it alive for its own steps.
        Ref<Node> keepTarget(element.target);
        const size_t actionCount = element.actions.size();
        for (size_t i = 0; i < actionCount; ++i) {
            Action* action = element.actions[i];
            if (!action) continue;
            // The step may remove its own action, which drops the manager's reference while step()
            // is still running.
            Ref<Action> keepAction(action);
            action->step(dt);
            if (element.actions[i] == action && action->isDone()) removeAt(element, i, true);
            if (element.paused || !element.target) break;
        }
    }
    --m_updating;
    if (!m_updating) collectGarbage();
}

void ActionManager::collectGarbage() {
    if (!m_garbage) return;
    m_garbage = false;
    for (auto& element : m_elements) {
        // Dead elements have already left the index; erasing their key again could drop the entry
        // of a new node at that address.
        if (element->dead || element->live == element->actions.size()) continue;
        // For example, slots A, null, C with live 2 become A, C.
        std::erase(element->actions, nullptr);
        if (element->actions.empty()) {
            element->dead = true;
            m_index.erase(element->key);
        }
    }
    std::erase_if(m_elements, [](const auto& e) { return e->dead; });
}

}  // namespace zv
