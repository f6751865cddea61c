#include "popups/PopupLabels.hpp"

#include "engine/text/Label.hpp"

namespace popup_labels {
zv::Label* make(const std::string& text, const Style& style) {
    zv::Label* label = zv::Label::createWithTTF(text, "arialbd.ttf", style.size, style.box, style.hAlign, style.vAlign);
    label->enableBold(true);
    label->enableOutline(style.outline, 3);
    if (style.shrink) label->setOverflow(zv::TextOverflow::Shrink);
    return label;
}
}  // namespace popup_labels
