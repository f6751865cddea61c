#include "app/PlaceholderScreen.hpp"

#include "app/Globals.hpp"
#include "bridge/demoClass.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"

bool PlaceholderScreen::initWithBackground(const std::string& backgroundFile, const std::string& title) {
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    zv::Sprite* background = zv::Sprite::create(backgroundFile);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    zv::Label* name = zv::Label::createWithSystemFont(title, "Arial Rounded MT Bold", 40);
    name->setPosition(win.width / 2, win.height - 60);
    name->enableOutline({74, 36, 16, 255}, 3);
    addChild(name, 1);
    return true;
}
