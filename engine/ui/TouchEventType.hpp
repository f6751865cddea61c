#pragma once
// The stages of a press that a widget reports to its touch-event callback.
#include <functional>

namespace zv {
class RefCounted;
}

namespace zv::ui {

/// BEGAN when the finger comes down on the widget, MOVED while it moves, then exactly one of
/// ENDED (released on the widget) or CANCELED (released off it, or taken over by a scroll).
enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

/// Receives the widget (as `sender`) and the stage of the press.
using TouchEventCallback = std::function<void(RefCounted* sender, TouchEventType type)>;

}  // namespace zv::ui
