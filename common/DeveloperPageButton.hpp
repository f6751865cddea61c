#pragma once
// The button to the maker's developer page in the store, which the home screen and the level book
// both carry in their top right corner.
#include <functional>

#include "engine/math/Vec2.hpp"

namespace zv {
class Node;
class Sprite;
}  // namespace zv

/// Its place: (W − 80 + `I5_Width`, H − 80).
zv::Vec2 developerPageButtonPlace();
/// "MoreAppBtn.png" on `layer` at `at` (z 100000000), at scale 0; after 1.1 s it jumps three times
/// in place (height 50, 1.0 s, back-out) while it grows to full size in 0.3 s.
zv::Sprite* addDeveloperPageButton(zv::Node* layer, zv::Vec2 at);
/// Its tap: pop and tap sound, the scene's touch off; 0.4 s later (on `layer`) touch on again and
/// the developer page opens.
void tapDeveloperPageButton(zv::Node* layer, zv::Sprite* button, const std::function<void(bool)>& setTouchEnabled);
