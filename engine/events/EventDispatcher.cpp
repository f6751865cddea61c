/*
 * Keeps listeners in reusable slots and passes touches and keys to those that are active. A
 * ListenerId pairs a slot with a generation, and code holding an id goes through get(), which
 * turns stale ids into null. A touch's Began walks touchOrder() and records who claimed it in
 * m_claims; later phases go to those claimants alone. Callbacks may add or remove listeners, so
 * the dispatch loops walk copied id lists and look each id up again. Slots freed meanwhile wait in
 * m_garbage until the outermost dispatch ends.
 */
#include "engine/events/EventDispatcher.hpp"

#include <algorithm>
#include <functional>

#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"

namespace zv {

// Held by unique_ptr, so its address stays put when m_slots grows. A callback can therefore add
// listeners while its own function, stored here, is still running.
struct EventDispatcher::Listener {
    uint32_t generation = 1;
    bool alive = false;
    Kind kind = Kind::Touch;
    Node* node = nullptr;  // borrowed; the node removes its listeners when cleaned up or destroyed
    bool sceneGraph = false;
    int fixedPriority = 0;
    // Registration order. The slot number cannot stand in for it, because freed slots are reused.
    uint64_t serial = 0;
    bool enabled = true;
    TouchListenerDef touch;
    KeyListenerDef key;
};

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// Prefers a freed slot over growing m_slots. The slot's generation is left as free() raised it, so
// ids of the previous occupant stay stale. The callbacks are empty at this point; the caller fills
// them in.
ListenerId EventDispatcher::add(Kind kind, Node* node, int fixedPriority, bool sceneGraph) {
    uint32_t slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back(std::make_unique<Listener>());
    }
    Listener& l = *m_slots[slot];
    l.alive = true;
    l.kind = kind;
    l.node = node;
    l.sceneGraph = sceneGraph;
    l.fixedPriority = fixedPriority;
    l.serial = m_nextSerial++;
    l.enabled = true;
    // The index is slot + 1 because 0 means null: slot 0 in its first use gives {1, 1}.
    return {slot + 1, l.generation};
}

ListenerId EventDispatcher::addTouchListener(Node* node, TouchListenerDef def) {
    assert(node && "addTouchListener: null node");
    if (!node) return {};
    const ListenerId id = add(Kind::Touch, node, 0, true);
    get(id)->touch = std::move(def);
    return id;
}

ListenerId EventDispatcher::addTouchListenerWithFixedPriority(int priority, TouchListenerDef def) {
    const ListenerId id = add(Kind::Touch, nullptr, priority, false);
    get(id)->touch = std::move(def);
    return id;
}

// The node may be null here; the listener then has no pause or running state to follow.
ListenerId EventDispatcher::addKeyListener(Node* node, KeyListenerDef def) {
    const ListenerId id = add(Kind::Key, node, 0, false);
    get(id)->key = std::move(def);
    return id;
}

// Null for index 0, an index past the slots, a freed slot or an older generation. If {4, 1} is
// removed, slot 3 moves to generation 2 and {4, 1} no longer matches, even once the slot is
// occupied again.
EventDispatcher::Listener* EventDispatcher::get(ListenerId id) const {
    if (id.index == 0 || id.index > m_slots.size()) return nullptr;
    Listener* l = m_slots[id.index - 1].get();
    return l->alive && l->generation == id.generation ? l : nullptr;
}

// Makes the listener unreachable at once through the new generation, but leaves its callbacks in
// place. The caller must pass a live slot, or the slot would be queued twice.
void EventDispatcher::free(uint32_t slot) {
    Listener& l = *m_slots[slot];
    l.alive = false;
    l.node = nullptr;
    ++l.generation;
    // A running callback may be the one being removed; destroy its function after dispatch.
    m_garbage.push_back(slot);
    if (!m_dispatching) collectGarbage();
}

// The one place where slots return to m_freeSlots, so a slot freed during a dispatch cannot be
// reused before that dispatch is over.
void EventDispatcher::collectGarbage() {
    for (uint32_t slot : m_garbage) {
        Listener& l = *m_slots[slot];
        l.touch = {};
        l.key = {};
        m_freeSlots.push_back(slot);
    }
    m_garbage.clear();
}

void EventDispatcher::removeListener(ListenerId id) {
    if (get(id)) free(id.index - 1);
}

void EventDispatcher::removeListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (uint32_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]->alive && m_slots[i]->node == node) free(i);
    if (recursive)
        for (Node* child : node->getChildren()) removeListenersForTarget(child, true);
}

void EventDispatcher::removeAllListeners() {
    for (uint32_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]->alive) free(i);
    // Dropping the touches too means that moves and ends of fingers already down are ignored until
    // their next Began.
    m_claims.clear();
    m_touches.clear();
}

void EventDispatcher::setListenerEnabled(ListenerId id, bool enabled) {
    if (Listener* l = get(id)) l->enabled = enabled;
}

bool EventDispatcher::isListenerEnabled(ListenerId id) const {
    const Listener* l = get(id);
    return l && l->enabled;
}

void EventDispatcher::setListenerSwallows(ListenerId id, bool swallows) {
    if (Listener* l = get(id)) l->touch.swallows = swallows;
}

bool EventDispatcher::isListenerAlive(ListenerId id) const { return get(id) != nullptr; }

// Disabled listeners count as well; only removed ones are left out.
size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](const auto& l) { return l->alive; }));
}

// Checked right before each callback, since an earlier callback in the same dispatch may have
// paused the node or disabled the listener.
bool EventDispatcher::isActive(const Listener& l) const {
    if (!l.alive || !l.enabled || !m_enabled) return false;
    return !l.node || (l.node->isRunning() && !l.node->isPaused());
}

// Builds the order afresh for each Began. Group 0 is negative fixed priority, group 1 the scene
// graph, group 2 fixed priority of zero and up. Draw indices are negated: nodes drawn at 0, 1 and
// 2 get orders 0, -1 and -2, so the one drawn last sorts first.
std::vector<ListenerId> EventDispatcher::touchOrder() const {
    // Drawing order of the running scene: children with negative z, the node, the rest; then
    // stable by global z. Touches go the other way round.
    std::unordered_map<const Node*, size_t> drawIndex;
    std::vector<const Node*> drawn;
    const std::function<void(const Node*)> walk = [&](const Node* node) {
        const auto& children = node->getChildren();
        size_t i = 0;
        // Stops at the first child whose z is not negative, so it relies on getChildren() being
        // sorted by local z.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
        drawn.push_back(node);
        for (; i < children.size(); ++i) walk(children[i]);
    };
    if (const Scene* scene = Director::getInstance()->getRunningScene()) walk(scene);
    // The sort has to be stable, so that nodes of equal global z keep the order of the walk.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Node* a, const Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (size_t i = 0; i < drawn.size(); ++i) drawIndex.emplace(drawn[i], i);

    struct Entry { ListenerId id; int group; int64_t order; uint64_t serial; };
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        const Listener& l = *m_slots[i];
        if (!l.alive || l.kind != Kind::Touch) continue;
        const ListenerId id{i + 1, l.generation};
        if (l.sceneGraph) {
            const auto it = drawIndex.find(l.node);
            if (it == drawIndex.end()) continue;  // not in the running scene
            entries.push_back({id, 1, -static_cast<int64_t>(it->second), 0});
        } else {
            entries.push_back({id, l.fixedPriority < 0 ? 0 : 2, l.fixedPriority, l.serial});
        }
    }
    // Among listeners of one node, the later one is asked first, like a node drawn later.
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.order != b.order) return a.order < b.order;
        // Fixed listeners of equal priority go the other way: the earlier registration is asked
        // first.
        return a.group == 1 ? get(a.id)->serial > get(b.id)->serial : a.serial < b.serial;
    });
    std::vector<ListenerId> ids;
    ids.reserve(entries.size());
    for (const Entry& e : entries) ids.push_back(e.id);
    return ids;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 designPoint) {
    if (!m_enabled || m_touchSuspensions > 0) return;
    // A counter rather than a flag, because a callback may dispatch again; the inner call must not
    // collect slots the outer one still uses.
    ++m_dispatching;
    Touch* touch = nullptr;
    if (phase == TouchPhase::Began) {
        m_touches[id] = Touch{id, designPoint, designPoint, designPoint};
        touch = &m_touches[id];
        std::vector<ListenerId>& claims = m_claims[id];
        // The id may still carry claims from an earlier touch that never got its end.
        claims.clear();
        // Listeners get a copy, since a callback that calls removeAllListeners() empties
        // m_touches.
        const Touch event = *touch;
        for (ListenerId lid : touchOrder()) {
            Listener* l = get(lid);
            if (!l || !isActive(*l) || !l->touch.onBegan) continue;
            if (!l->touch.onBegan(event)) continue;
            // Looked up anew instead of through `claims`, because the callback may have cleared
            // m_claims.
            m_claims[id].push_back(lid);
            l = get(lid);  // the callback may have removed it
            if (l && l->touch.swallows) break;
            if (!m_enabled) break;
        }
    } else {
        const auto found = m_touches.find(id);
        if (found != m_touches.end()) {
            Touch& t = found->second;
            t.previousLocation = t.location;
            t.location = designPoint;
            const Touch event = t;
            // A copy, so a callback that clears m_claims does not break the loop.
            const std::vector<ListenerId> claims = m_claims[id];
            for (ListenerId lid : claims) {
                Listener* l = get(lid);
                if (!l || !isActive(*l)) continue;
                const auto& callback = phase == TouchPhase::Moved   ? l->touch.onMoved
                                       : phase == TouchPhase::Ended ? l->touch.onEnded
                                                                    : l->touch.onCancelled;
                if (callback) callback(event);
            }
            if (phase != TouchPhase::Moved) {
                // Erased by id, not through `found`, which a callback may have invalidated. The
                // claims go even if a paused claimant missed the end.
                m_touches.erase(id);
                m_claims.erase(id);
            }
        }
    }
    --m_dispatching;
    if (!m_dispatching) collectGarbage();
}

// Keys have no claiming or swallowing: each active key listener gets the event, in registration
// order. Touch suspensions do not hold keys back.
void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!m_enabled) return;
    ++m_dispatching;
    // Listeners added by a callback are not in this list and first hear the next key event.
    std::vector<ListenerId> ids;
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        const Listener& l = *m_slots[i];
        if (l.alive && l.kind == Kind::Key) ids.push_back({i + 1, l.generation});
    }
    std::sort(ids.begin(), ids.end(), [&](ListenerId a, ListenerId b) { return get(a)->serial < get(b)->serial; });
    for (ListenerId lid : ids) {
        Listener* l = get(lid);
        if (!l || !isActive(*l)) continue;
        const auto& callback = pressed ? l->key.onKeyPressed : l->key.onKeyReleased;
        if (callback) callback(keyCode);
    }
    --m_dispatching;
    if (!m_dispatching) collectGarbage();
}

}  // namespace zv
