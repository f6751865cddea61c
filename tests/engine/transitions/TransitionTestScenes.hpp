#pragma once
// Scenes that show one flat colour and record their life cycle, and a small frame grabber.
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"

namespace zv::testing {

/// A window-filling layer of one colour that counts its life-cycle calls and touches.
class ColorScreen : public Layer {
public:
    static ColorScreen* create(Color3B color, std::string type) {
        auto* layer = new ColorScreen(std::move(type));
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 32 * 24; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, 255});
        Sprite* fill = Sprite::createWithTexture(Texture::createWithPixels(32, 24, std::move(pixels)));
        fill->setPosition(512, 384);
        fill->setScale(32);
        layer->addChild(fill);
        Director::getInstance()->getEventDispatcher().addTouchListener(
            layer, {.onBegan = [layer](const Touch&) { ++layer->touches; return true; }});
        layer->autorelease();
        return layer;
    }
    [[nodiscard]] const char* typeName() const override { return m_type.c_str(); }
    void onEnter() override { Layer::onEnter(); ++entered; }
    void onEnterTransitionDidFinish() override { Layer::onEnterTransitionDidFinish(); ++finished; }
    void onExit() override { Layer::onExit(); ++exited; }

    int entered = 0, finished = 0, exited = 0, touches = 0;

private:
    explicit ColorScreen(std::string type) : m_type(std::move(type)) {}
    std::string m_type;
};

/// A scene holding one ColorScreen; `screen` receives it.
inline Scene* colorScene(Color3B color, const std::string& type, ColorScreen** screen = nullptr) {
    Scene* scene = Scene::create();
    ColorScreen* layer = ColorScreen::create(color, type);
    scene->addChild(layer);
    if (screen) *screen = layer;
    return scene;
}

/// The running scene drawn into a 64 × 48 frame; returns the centre pixel.
inline Color4B centrePixel() {
    Renderer renderer;
    renderer.setViewProjection(Renderer::defaultProjection(1024, 768, 64, 48));
    Framebuffer frame(64, 48);
    frame.clear({0, 0, 0, 0});
    Director::getInstance()->drawScene(renderer);
    renderer.render(frame);
    return frame.at(32, 24);
}

}  // namespace zv::testing
