#pragma once
// Hands touches and keys to the listeners that want them.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/events/KeyListener.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/events/TouchListener.hpp"

namespace zv {

class Node;

/// Dispatches input to listeners. Touch listeners tied to a node are asked in reverse drawing
/// order (topmost first, by global z and then scene order); fixed-priority ones are asked before
/// them when their priority is negative and after them otherwise, lower first. A listener is
/// silent while disabled, while its node is paused or not running, and while the dispatcher is
/// switched off. Adding or removing listeners from inside a callback is safe.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// A touch listener asked in `node`'s drawing order; removed when the node is cleaned up.
    ListenerId addTouchListener(Node* node, TouchListenerDef def);
    /// A touch listener with a fixed place in the order, tied to no node.
    ListenerId addTouchListenerWithFixedPriority(int priority, TouchListenerDef def);
    /// A key listener; with a node it follows that node's pause and running state.
    ListenerId addKeyListener(Node* node, KeyListenerDef def);
    /// Removes a listener; a null, stale or already removed id is ignored.
    void removeListener(ListenerId id);
    /// Removes the listeners tied to `node` (and to its descendants when `recursive`).
    void removeListenersForTarget(Node* node, bool recursive = false);
    void removeAllListeners();

    void setListenerEnabled(ListenerId id, bool enabled);
    [[nodiscard]] bool isListenerEnabled(ListenerId id) const;
    void setListenerSwallows(ListenerId id, bool swallows);
    /// True while the id names a registered listener.
    [[nodiscard]] bool isListenerAlive(ListenerId id) const;
    [[nodiscard]] size_t listenerCount() const;

    /// The global switch: off silences every listener. Default on.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    /// Touches are also held back while any suspension is active (the director suspends them
    /// while a transition runs); nests.
    void suspendTouches() { ++m_touchSuspensions; }
    void resumeTouches() { if (m_touchSuspensions > 0) --m_touchSuspensions; }
    [[nodiscard]] bool areTouchesSuspended() const { return m_touchSuspensions > 0; }

    /// Entry points for the platform: one touch event at a design point.
    void dispatchTouch(TouchPhase phase, int id, Vec2 designPoint);
    void dispatchKey(int keyCode, bool pressed);

private:
    enum class Kind : uint8_t { Touch, Key };
    struct Listener;

    ListenerId add(Kind kind, Node* node, int fixedPriority, bool sceneGraph);
    [[nodiscard]] Listener* get(ListenerId id) const;
    [[nodiscard]] bool isActive(const Listener& listener) const;
    [[nodiscard]] std::vector<ListenerId> touchOrder() const;
    void free(uint32_t slot);
    void collectGarbage();

    std::vector<std::unique_ptr<Listener>> m_slots;
    std::vector<uint32_t> m_freeSlots;
    std::vector<uint32_t> m_garbage;
    std::unordered_map<int, Touch> m_touches;
    std::unordered_map<int, std::vector<ListenerId>> m_claims;
    uint64_t m_nextSerial = 1;
    int m_dispatching = 0;
    int m_touchSuspensions = 0;
    bool m_enabled = true;
};

}  // namespace zv
