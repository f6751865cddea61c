/*
 * Places, animates and answers the store-page button for the scenes that carry it. Nothing here
 * listens for touches: the scene has to do the hit test itself and pass in a switch for its touch.
 */
#include "common/DeveloperPageButton.hpp"

#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "core/BuildSettings.hpp"
#include "core/Globals.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Sprite.hpp"

namespace {
constexpr int kDeveloperButtonZ = 100000000;
constexpr float kTapDelay = 0.4f;
}  // namespace

zv::Vec2 developerPageButtonPlace() {
    const zv::Size win = screen::winSize();
    return {win.width - 80 + static_cast<float>(I5_Width), win.height - 80};
}

zv::Sprite* addDeveloperPageButton(zv::Node* layer, zv::Vec2 at) {
    zv::Sprite* button = createSprite(layer, "MoreAppBtn.png", at, kDeveloperButtonZ);
    button->setScale(0.0f);
    button->runAction(zv::Sequence::create(
        zv::DelayTime::create(1.1f),
        zv::Spawn::create(zv::EaseBackOut::create(zv::JumpBy::create(1.0f, {0, 0}, 50, 3)),
                          zv::ScaleTo::create(0.3f, 1.0f))));
    return button;
}

void tapDeveloperPageButton(zv::Node* layer, zv::Sprite* button, const std::function<void(bool)>& setTouchEnabled) {
    TapEffect(button);
    TapSound();
    // Touch goes off first so that a second tap within the 0.4 s cannot open the page twice.
    setTouchEnabled(false);
    // The switch is captured by value because the caller's function object may be gone when the
    // delay ends.
    layer->runAction(zv::Sequence::create(zv::DelayTime::create(kTapDelay), zv::CallFunc::create([setTouchEnabled] {
                                              setTouchEnabled(true);
                                              zv::openUrl(settings::kDeveloperUrl);
                                          })));
}
