#pragma once
// What a key listener does.
#include <functional>

namespace zv {

/// The device's back key (Escape on the desktop).
constexpr int kKeyBack = 6;

/// A key listener definition: `addKeyListener(node, {.onKeyReleased = f})`.
struct KeyListenerDef {
    std::function<void(int keyCode)> onKeyPressed = {};
    std::function<void(int keyCode)> onKeyReleased = {};
};

}  // namespace zv
