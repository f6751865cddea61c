/*
 * Supplies the dimmer, the hidden buttons and the pop-in action for a prompt; the caller runs
 * popIn on what addButton returns, as nothing here starts it.
 */
#include "popups/BookPrompt.hpp"

#include "common/ScreenFit.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"

namespace book_prompt {
zv::Sprite* addDimmer(zv::Node* popup) {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    zv::Sprite* dimmer = zv::Sprite::create("Complete_PopupBg.png");
    dimmer->setPosition(win.width / 2, win.height / 2);
    stretchForWideScreen(dimmer);
    popup->addChild(dimmer);
    return dimmer;
}

zv::Sprite* addButton(zv::Node* parent, const std::string& file, zv::Vec2 at) {
    zv::Sprite* button = zv::Sprite::create(file);
    button->setPosition(at);
    button->setScale(0.0f);
    parent->addChild(button);
    return button;
}

zv::ActionInterval* popIn(float delay, float from) {
    // The zero-length ScaleTo is a jump after the wait. The three settling steps add 0.81 s, so a
    // delay of 0.5 s finishes at 1.31 s.
    return zv::Sequence::create(zv::DelayTime::create(delay), zv::ScaleTo::create(0.0f, from),
                                zv::ScaleTo::create(0.27f, 0.9f), zv::ScaleTo::create(0.27f, 1.1f),
                                zv::ScaleTo::create(0.27f, 1.0f));
}
}  // namespace book_prompt
