#pragma once
// Steps every running action once a frame, per target.
#include <memory>
#include <unordered_map>
#include <vector>

namespace zv {

class Action;
class Node;

/// Holds the running actions of every node (retaining the actions, borrowing the nodes).
/// Adding, stopping and removing actions or nodes from inside an action is safe; an action
/// added during a frame's update takes its first step in the next frame.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` at once (startWithTarget) and retains it. `paused` is the
    /// target's state when it runs nothing yet.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops (Action::stop) and releases.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    /// Forgets a dying node's actions without calling into them.
    void detachTarget(Node* target);

    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    /// One frame: steps every action of every unpaused target, in the order they were added.
    void update(float dt);

private:
    struct Element;
    [[nodiscard]] Element* find(const Node* target) const;
    void removeAt(Element& element, size_t index, bool callStop);
    void collectGarbage();

    std::unordered_map<const Node*, Element*> m_index;
    std::vector<std::unique_ptr<Element>> m_elements;
    int m_updating = 0;
    bool m_garbage = false;
};

}  // namespace zv
