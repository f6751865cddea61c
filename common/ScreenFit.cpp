#include "common/ScreenFit.hpp"

#include "core/Globals.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"

float screenFitX() {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    return win.width >= win.height ? win.width / 1024.0f : win.width / 768.0f;
}

float screenFitY() {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    return win.width > win.height ? win.height / 768.0f : win.height / 1024.0f;
}

float screenFitU() { return (screenFitX() + screenFitY()) / 2.0f; }

void squeezeForWideScreen(zv::Node* layer, zv::Node* background) {
    if (!isIphone5) return;
    if (layer) layer->setScaleX(viewScaleXValue);
    if (background) background->setScaleX(bgScaleXValue);
}
