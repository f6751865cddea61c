#pragma once
// The rate-us and update popups' words in the game's one face: dark letters on the light panel
// (or on a light button), with a thin light halo so they stay clear over a button's gloss.
#include <string>

#include "engine/math/Color.hpp"
#include "engine/math/Size.hpp"
#include "engine/text/TextAlignment.hpp"

namespace zv { class Label; }

namespace popup_labels {
struct Style {
    float size;
    zv::Size box;  ///< (0, 0): sized to the text
    zv::TextHAlignment hAlign;
    zv::TextVAlignment vAlign;
    bool shrink;      ///< a text too long for its box is drawn smaller, never cut
    zv::Color4B ink;  ///< the letters
    zv::Color4B halo = {255, 250, 235, 255};  ///< their outline; alpha 0 for none
    float haloWidth = 2.0f;
};
/// A new autoreleased label in the popups' face, in the current language.
zv::Label* make(const std::string& english, const std::string& hindi, const Style& style);
}  // namespace popup_labels
