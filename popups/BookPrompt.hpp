#pragma once
// What the level book's two prompts (rate-us and update) share: their dimmer and the pop-in of
// their words and buttons.
#include <string>

#include "engine/math/Vec2.hpp"

namespace zv {
class ActionInterval;
class Node;
class Sprite;
}  // namespace zv

namespace book_prompt {
/// The dark sheet over the window, added to `popup`; stretched like the book's background when
/// the book is squeezed for wide screens.
zv::Sprite* addDimmer(zv::Node* popup);
/// A button of the picture file at `at` on `parent`, at scale 0 until it pops in.
zv::Sprite* addButton(zv::Node* parent, const std::string& file, zv::Vec2 at);
/// Wait `delay` s, appear at scale `from` at once, then settle through 0.9 and 1.1 to 1.0.
zv::ActionInterval* popIn(float delay, float from);
}  // namespace book_prompt
