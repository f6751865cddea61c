#pragma once
// A column of five icon buttons in a vertical scroll view, as the more-games column builds it,
// with flat-coloured pictures and a record of every button event.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/testing/Harness.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"

namespace zv::testing {

inline Texture* flatTexture(int w, int h, Color4B c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture::createWithPixels(w, h, std::move(px));
}

constexpr Color4B kNormal{0, 200, 0, 255};
constexpr Color4B kPressed{200, 0, 0, 255};
constexpr Color4B kDisabled{90, 90, 90, 255};

struct ButtonEvent {
    RefCounted* sender;
    int tag;
    ui::TouchEventType type;
};

class UiFixture : public ::testing::Test {
protected:
    // The view spans x 900..1000, y 150..650; the inner container is 630 high, so at the top
    // bound it sits at y = -130 and icon i's centre is at world y = 598 - 114 i.
    static constexpr Vec2 kViewOrigin{900, 150};
    static constexpr Size kViewSize{100, 500};
    static constexpr float kTop = 500.0f - 630.0f;

    void SetUp() override {
        TextureCache::instance().addTexture("icon_normal.png", flatTexture(60, 94, kNormal));
        TextureCache::instance().addTexture("icon_pressed.png", flatTexture(60, 94, kPressed));
        TextureCache::instance().addTexture("icon_disabled.png", flatTexture(60, 94, kDisabled));
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        view = ui::ScrollView::create();
        view->setContentSize(kViewSize);
        view->setPosition(kViewOrigin);
        view->setDirection(ui::ScrollView::Direction::Vertical);
        view->setBounceEnabled(true);
        view->setScrollBarEnabled(false);
        view->setInnerContainerSize({kViewSize.width, 114.0f * 5 + 60});
        layer->addChild(view);
        float y = view->getInnerContainerSize().height - 52;
        for (int i = 0; i < 5; ++i) {
            ui::Button* b = ui::Button::create("icon_normal.png", "icon_pressed.png", "icon_disabled.png");
            b->setPosition(kViewSize.width / 2, y);
            b->setTag(i);
            b->addTouchEventListener([this](RefCounted* sender, ui::TouchEventType type) {
                events.push_back({sender, static_cast<Node*>(sender)->getTag(), type});
            });
            view->addChild(b);
            buttons.push_back(b);
            y -= b->getContentSize().height + 20;
        }
        h.run(scene);
    }
    void TearDown() override {
        for (const char* name : {"icon_normal.png", "icon_pressed.png", "icon_disabled.png"})
            TextureCache::instance().removeTextureForKey(name);
    }

    [[nodiscard]] float innerY() const { return view->getInnerContainerPosition().y; }
    [[nodiscard]] std::vector<ui::TouchEventType> types() const {
        std::vector<ui::TouchEventType> out;
        for (const ButtonEvent& e : events) out.push_back(e.type);
        return out;
    }
    /// The running scene drawn at full design resolution over a white frame.
    [[nodiscard]] Framebuffer render() const {
        Renderer renderer;
        renderer.setViewProjection(Renderer::defaultProjection(1024, 768, 1024, 768));
        Framebuffer frame(1024, 768);
        frame.clear({255, 255, 255, 255});
        Director::getInstance()->drawScene(renderer);
        renderer.render(frame);
        return frame;
    }
    /// The pixel at a design point (y up).
    static Color4B pixel(const Framebuffer& f, Vec2 at) {
        return f.at(static_cast<int>(at.x), static_cast<int>(768.0f - at.y));
    }

    Harness h;
    Layer* layer = nullptr;
    ui::ScrollView* view = nullptr;
    std::vector<ui::Button*> buttons;
    std::vector<ButtonEvent> events;
};

}  // namespace zv::testing
