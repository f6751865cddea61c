/*
 * Compares the window with a 1024 × 768 drawing, or 768 × 1024 in portrait, to get scale factors,
 * and applies the wide-screen fit when `isIphone5` is set. The window size is read anew on each
 * call.
 */
#include "common/ScreenFit.hpp"

#include "core/Globals.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"

float screenFitX() {
    const zv::Size win = screen::winSize();
    // A square window takes 1024 on both axes, here and in screenFitY, so 1024 × 1024 gives 1 for
    // each.
    return win.width >= win.height ? win.width / 1024.0f : win.width / 768.0f;
}

float screenFitY() {
    const zv::Size win = screen::winSize();
    return win.width > win.height ? win.height / 768.0f : win.height / 1024.0f;
}

float screenFitU() { return (screenFitX() + screenFitY()) / 2.0f; }

namespace screen {
zv::Size winSize() { return zv::Director::getInstance()->getWinSize(); }

zv::Vec2 proportionalScale() {
    const zv::Size win = winSize();
    const float a = win.width < win.height ? 768.0f : 1024.0f;
    const float b = win.width > win.height ? 768.0f : 1024.0f;
    return {win.width / a, win.height / b};
}

// In a 1280 × 768 window the factors are (1.25, 1), so (512, 384) becomes (640, 384).
zv::Vec2 S(float x, float y) {
    const zv::Vec2 k = proportionalScale();
    return {x * k.x, y * k.y};
}

float edgeShift() { return static_cast<float>(I5_Width - kReferenceEdgeInset); }
}  // namespace screen

void squeezeForWideScreen(zv::Node* layer, zv::Node* background) {
    squeezeForWideScreen(layer, background, viewScaleXValue);
}

void squeezeForWideScreen(zv::Node* layer, zv::Node* background, float squeeze) {
    if (!isIphone5) return;
    if (layer) layer->setScaleX(squeeze);
    stretchForWideScreen(background);
}

void stretchForWideScreen(zv::Node* background) {
    // Replaces the horizontal scale instead of multiplying it, so repeated calls do not add up.
    if (isIphone5 && background) background->setScaleX(bgScaleXValue);
}
