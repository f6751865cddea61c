#include "app/PlaceholderScreen.hpp"

#include "app/Globals.hpp"
#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"

namespace {
// The analytics names of the screens that may stand in here; the house entry has its own spelling.
constexpr struct {
    const char* layer;
    const char* screen;
} kScreenNames[] = {
    {"VidayView", "Zorvelle : VidayView"},
    {"GruhPravesh", "Zorvelle : gruh pravesh"},
    {"RingFinding1", "Zorvelle : RingFinding1"},
    {"RingFinding2", "Zorvelle : RingFinding2"},
    {"Reception_Decoration", "Zorvelle : Reception_Decoration"},
    {"Prank_view", "Zorvelle : Prank_view"},
};
}  // namespace

bool PlaceholderScreen::initWithBackground(const std::string& backgroundFile, const std::string& title) {
    if (!zv::Layer::init()) return false;
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();
    for (const auto& name : kScreenNames)
        if (title == name.layer) GoogleAnalytics::sendScreen(name.screen);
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
