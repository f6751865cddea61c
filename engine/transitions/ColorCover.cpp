/*
 * Submits one quad of the window's size in the node's displayed colour and opacity, with a global
 * z that sorts it above the scenes.
 */
#include "engine/transitions/ColorCover.hpp"

#include "engine/render/DrawCommand.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/transitions/TransitionScene.hpp"

namespace zv {

ColorCover* ColorCover::create(Color3B color) {
    auto* cover = new ColorCover();
    // Read once, at creation; a later change of window size is not followed.
    cover->setContentSize(Director::getInstance()->getWinSize());
    cover->setColor(color);
    cover->setGlobalZOrder(TransitionScene::kOverlayGlobalZ);
    cover->autorelease();
    return cover;
}

void ColorCover::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    const uint8_t opacity = getDisplayedOpacity();
    // Fully transparent covers submit nothing.
    if (opacity == 0) return;
    const Size size = getContentSize();
    renderer.submit(makeQuad(nullptr, Rect(0.0f, 0.0f, size.width, size.height), Color4B(getDisplayedColor(), opacity),
                             nodeToWorld, getGlobalZOrder()));
}

}  // namespace zv
