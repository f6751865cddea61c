#include "popups/PopupLabels.hpp"

#include "core/Globals.hpp"
#include "engine/text/Label.hpp"

namespace popup_labels {
zv::Label* make(const std::string& english, const std::string& hindi, const Style& style) {
    // The font's Devanagari partner draws the Hindi words in the same weight.
    zv::Label* label = zv::Label::createWithTTF(isHindi ? hindi : english, "arialbd.ttf", style.size, style.box,
                                                style.hAlign, style.vAlign);
    label->setTextColor(style.ink);
    if (style.halo.a > 0 && style.haloWidth > 0.0f) label->enableOutline(style.halo, style.haloWidth);
    if (style.shrink) label->setOverflow(zv::TextOverflow::Shrink);
    return label;
}
}  // namespace popup_labels
