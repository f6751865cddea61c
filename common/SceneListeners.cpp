/*
 * Gives short access to the director's dispatcher and adds key listeners that ignore releases
 * until a delay has passed, such as one arriving just as a screen opens.
 */
#include "common/SceneListeners.hpp"

#include <utility>

#include "engine/events/EventDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"

zv::EventDispatcher& dispatcher() { return zv::Director::getInstance()->getEventDispatcher(); }

zv::ListenerId addKeyListenerEnabledLater(zv::Node* node, std::function<void(int)> onKeyReleased,
                                          const std::string& scheduleKey, float delay) {
    zv::EventDispatcher& dispatcher = zv::Director::getInstance()->getEventDispatcher();
    const zv::ListenerId id = dispatcher.addKeyListener(node, {.onKeyReleased = std::move(onKeyReleased)});
    dispatcher.setListenerEnabled(id, false);
    // The id is copied because the locals are gone when the timer runs. Each listener on a node
    // needs its own key: reusing a pending one replaces the earlier timer, and that listener stays
    // off.
    node->scheduleOnce([id](float) { zv::Director::getInstance()->getEventDispatcher().setListenerEnabled(id, true); },
                       delay, scheduleKey);
    return id;
}
