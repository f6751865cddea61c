#pragma once
// The rate-us and update popups' words: bold "arialbd.ttf" with a coloured outline of width 3.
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
    bool shrink;
    zv::Color4B outline;
};
/// A new autoreleased label in the popups' face.
zv::Label* make(const std::string& text, const Style& style);
}  // namespace popup_labels
