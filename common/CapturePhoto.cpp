#include "common/CapturePhoto.hpp"

#include "core/Navigation.hpp"
#include "common/NodeFactories.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"

using namespace zv;

namespace {
constexpr int kTitleZ = 1000;

void addRitualName(Sprite* viewTitle) {
    Label* name = createLabel(viewTitle, ViewName(), "LatinotypeMediumDEMO.otf", 13.0f, 2.0f, 80.0f,
                              Color3B::white(), 1);
    name->setAnchorPoint({0.0f, 0.0f});
    // On the banner's body (up to where its tip narrows), centred on its height; a long name in
    // the round face is drawn smaller rather than running off the banner.
    name->setPosition(13.0f, 16.0f);
    name->setDimensions(530.0f, 96.0f);
    name->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
    name->setOverflow(TextOverflow::Shrink);
    name->setTextColor({255, 255, 61, 255});
    name->enableOutline({2, 64, 148, 255}, 5.0f);
}
}  // namespace

bool capturePhoto(Node* activityLayer, std::initializer_list<Node*> controlsToHide) {
    for (Node* control : controlsToHide)
        if (control) control->setVisible(false);

    // The layer is squeezed for wide screens; the photo is taken in the plain design frame.
    const float squeeze = activityLayer->getScaleX();
    activityLayer->setScaleX(1.0f);

    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* target = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!target) {
        activityLayer->setScaleX(squeeze);
        return false;
    }
    target->setPosition(win.width / 2, win.height / 2);

    Sprite* gameTitle = createSprite(activityLayer, "SaveImage_GameTitle.png", {win.width - 200, win.height - 150}, kTitleZ);
    gameTitle->setPosition(win.width - 200, win.height - 100);
    Sprite* viewTitle = createSprite(activityLayer, "SaveImage_ViewTitle.png", {0.0f, 40.0f}, kTitleZ);
    viewTitle->setAnchorPoint({0.0f, 0.0f});
    viewTitle->setPosition(0.0f, 0.0f);
    addRitualName(viewTitle);

    target->begin();
    target->visit(activityLayer);
    target->end();

    gameTitle->setVisible(false);
    viewTitle->setVisible(false);

    const bool saved = target->saveToFile(kLevelPhotoFile, false);
    activityLayer->setScaleX(squeeze);
    return saved;
}
