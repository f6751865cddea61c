#pragma once
// The input listeners the scenes, prompts and overlays set up alike.
#include <functional>
#include <string>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/events/TouchListener.hpp"

namespace zv {
class EventDispatcher;
class Node;
}  // namespace zv

/// The engine's one event dispatcher.
zv::EventDispatcher& dispatcher();

/// Adds `node`'s key listener calling `onKeyReleased`: off at first, switched on `delay` s later
/// by `node`'s one-off schedule `scheduleKey`.
zv::ListenerId addKeyListenerEnabledLater(zv::Node* node, std::function<void(int)> onKeyReleased,
                                          const std::string& scheduleKey, float delay = 1.0f);

/// A touch listener definition handing each touch to `layer`'s onTouchesBegan, onTouchesMoved
/// and onTouchesEnded.
template <class Layer>
zv::TouchListenerDef forwardTouches(Layer* layer, bool swallows = false) {
    return {.swallows = swallows,
            .onBegan = [layer](const zv::Touch& t) { return layer->onTouchesBegan(t); },
            .onMoved = [layer](const zv::Touch& t) { layer->onTouchesMoved(t); },
            .onEnded = [layer](const zv::Touch& t) { layer->onTouchesEnded(t); }};
}
