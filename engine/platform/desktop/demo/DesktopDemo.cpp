// desktop-demo [--seconds N]: a window with a moving test scene, to see that the desktop backend
// works. Drag the icon column, tap an icon, tap the floor to send the ball there, tap the square
// button bottom left to fade to a fresh scene; Escape or Backspace quits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/actions/Actions.hpp"
#include "engine/base/Log.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"
#include "engine/platform/desktop/DesktopLoop.hpp"
#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/Label.hpp"
#include "engine/transitions/TransitionFade.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"

namespace zv {
namespace {

// Borrowed from the unique_ptr in main, which sets it before the first scene is built; the key
// handler tests it for null.
SdlWindow* g_window = nullptr;

// Premultiplied RGBA pixels from a function of (x, y) giving straight colour.
template <class F>
Texture* paint(int w, int h, F colorAt) {
    // The cast comes first so that the whole product is computed in size_t rather than int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = colorAt(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Integer division truncates: red 255 at alpha 127 is stored as 127, while alpha 255
            // leaves a channel unchanged.
            p[0] = static_cast<uint8_t>(c.r * c.a / 255);
            p[1] = static_cast<uint8_t>(c.g * c.a / 255);
            p[2] = static_cast<uint8_t>(c.b * c.a / 255);
            p[3] = c.a;
        }
    return Texture::createWithPixels(w, h, std::move(px));
}

Texture* square(int size, Color3B c) {
    // Capturing by reference works because paint calls the function before it returns and does not
    // keep it.
    return paint(size, size, [&](int x, int y) {
        // The rim is four pixels wide on every side: at size 110, columns 0 to 3 and 106 to 109
        // are white.
        const bool rim = x < 4 || y < 4 || x >= size - 4 || y >= size - 4;
        return rim ? Color4B{255, 255, 255, 255} : Color4B{c, 255};
    });
}

Texture* disc(int size, Color3B c) {
    return paint(size, size, [&](int x, int y) {
        // Offsets are measured from pixel centres, which keeps the disc symmetric: at size 70 the
        // first and last columns lie at -34.5 and +34.5.
        const float r = size * 0.5f, dx = x + 0.5f - r, dy = y + 0.5f - r;
        // How far the pixel lies inside the circle, capped at 1, so alpha fades over the outermost
        // pixel: at distance 34.25 of radius 35 it is 0.75, stored as 191.
        const float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        return Color4B{c, static_cast<uint8_t>(edge * 255)};
    });
}

Texture* sky() {
    return paint(256, 192, [](int, int y) {
        // Divides by the last row's index, not the row count, so that t reaches exactly 1: row 0
        // is (40, 60, 140) and row 191 is (80, 150, 220).
        const float t = static_cast<float>(y) / 191.0f;
        return Color4B{static_cast<uint8_t>(40 + 40 * t), static_cast<uint8_t>(60 + 90 * t), static_cast<uint8_t>(140 + 80 * t), 255};
    });
}

Sprite* spriteOf(Texture* texture, Vec2 at) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(at);
    return s;
}

Scene* demoScene(int generation);

void addColumn(Layer* layer) {
    const Color3B colors[] = {{230, 80, 80}, {240, 170, 40}, {90, 200, 90}, {70, 150, 230}, {180, 90, 220}};
    const char* names[] = {"red", "orange", "green", "blue", "violet"};
    ui::ScrollView* view = ui::ScrollView::create();
    view->setContentSize({100, 500});
    view->setPosition(900, 150);
    view->setBounceEnabled(true);
    view->setScrollBarEnabled(false);
    // Five icons at a pitch of 114 (88 plus a gap of 26) and 60 of margin make 630, taller than
    // the 500 of the view, so there are 130 to scroll.
    view->setInnerContainerSize({100, 114 * 5 + 60});
    view->jumpToBottom();
    layer->addChild(view);
    // The column starts at its bottom and glides to the top after a second. The callback captures
    // a bare pointer to the view, which is a child of the layer running the action.
    layer->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([view] { view->scrollToTop(1.0f, true); })));
    // Counted down from the top of the inner container: the icons sit at 578, 464, 350, 236 and
    // 122.
    float y = view->getInnerContainerSize().height - 52;
    for (int i = 0; i < 5; ++i) {
        ui::Button* icon = ui::Button::create("");
        icon->getNormalRenderer()->setTexture(disc(88, colors[i]));
        icon->setContentSize({88, 88});
        icon->setPosition(50, y);
        // The tag is the index into names when the icon is tapped, so it must stay within 0 to 4.
        icon->setTag(i);
        // names is captured by value because the listener outlives this function's local array;
        // the copied pointers refer to string literals, which last for the whole program.
        icon->addTouchEventListener([names](RefCounted* sender, ui::TouchEventType type) {
            if (type != ui::TouchEventType::ENDED) return;
            auto* button = static_cast<ui::Button*>(sender);
            log("DEMO: tapped the %s icon", names[button->getTag()]);
            button->runAction(Sequence::create(ScaleTo::create(0.08f, 1.2f), ScaleTo::create(0.12f, 1.0f)));
        });
        // The pause grows by 0.4 s per icon, so the wiggles drift apart: the first repeats every
        // 2.45 s, the last every 4.05 s.
        icon->runAction(RepeatForever::create(Sequence::create(DelayTime::create(2.0f + 0.4f * i), RotateTo::create(0.15f, -5),
                                                               RotateTo::create(0.15f, 5), RotateTo::create(0.15f, 0))));
        view->addChild(icon);
        y -= 88 + 26;
    }
}

// Builds a complete scene with its own listeners. The generation only shifts the box colours, and
// the next scene is built when the button is released, not here, so the recursion goes one step
// per tap.
Scene* demoScene(int generation) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);

    Sprite* background = spriteOf(sky(), {512, 384});
    // 256 × 192 times 4 gives 1024 × 768.
    background->setScale(4.0f);
    layer->addChild(background, -1);

    Label* title = Label::createWithSystemFont("Zorvelle desktop demo", "Arial", 56);
    title->setPosition(460, 690);
    layer->addChild(title);
    Label* hint = Label::createWithSystemFont("drag the column, tap an icon or the floor, Esc quits", "Arial", 24);
    hint->setPosition(460, 630);
    layer->addChild(hint);

    const Color3B tints[] = {{235, 90, 70}, {250, 200, 60}, {80, 190, 120}, {80, 120, 230}};
    for (int i = 0; i < 4; ++i) {
        // The colours move along by one per generation and repeat after four: generation 1 starts
        // with the yellow {250, 200, 60}.
        Sprite* box = spriteOf(square(110, tints[(i + generation) % 4]), {150.0f + 190.0f * i, 430});
        layer->addChild(box);
        // Each box shows a different kind of action. The relative ones cancel out over a cycle (a
        // full turn, or 90 up and 90 down), so endless repeating does not carry a box away.
        switch (i) {
            case 0: box->runAction(RepeatForever::create(RotateBy::create(2.0f, 360))); break;
            case 1: box->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {0, 90}), MoveBy::create(1.0f, {0, -90})))); break;
            case 2: box->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1.3f), ScaleTo::create(0.6f, 0.8f)))); break;
            default: box->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 60), FadeTo::create(1.0f, 255)))); break;
        }
    }

    Sprite* ball = spriteOf(disc(70, {255, 255, 255}), {450, 220});
    layer->addChild(ball);
    Director::getInstance()->getEventDispatcher().addTouchListener(layer, {
        .onBegan = [ball](const Touch& t) {
            // Ends a move still under way; otherwise two MoveTo actions would pull the ball
            // towards different targets.
            ball->stopAllActions();
            ball->runAction(EaseOut::create(MoveTo::create(0.5f, t.location), 2.0f));
            return true;
        },
    });

    ui::Button* next = ui::Button::create("");
    next->getNormalRenderer()->setTexture(square(90, {40, 40, 40}));
    next->getPressedRenderer()->setTexture(square(90, {120, 120, 120}));
    next->setContentSize({90, 90});
    next->setPosition(80, 80);
    next->addTouchEventListener([generation](RefCounted*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED)
            Director::getInstance()->replaceScene(TransitionFade::create(0.6f, demoScene(generation + 1)));
    });
    layer->addChild(next);

    Director::getInstance()->getEventDispatcher().addKeyListener(layer, {
        .onKeyReleased = [](int code) {
            if (code == kKeyBack && g_window) g_window->requestQuit();
        },
    });
    addColumn(layer);
    return scene;
}

}  // namespace
}  // namespace zv

// Returns 2 for bad arguments, 1 when the window cannot be opened and 0 after a normal run.
int main(int argc, char** argv) {
    double seconds = 0.0;
    for (int i = 1; i < argc; ++i) {
        // A trailing --seconds without a value falls through to the usage message. Text that is
        // not a number reads as 0 with atof, the same as leaving the option out.
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: desktop-demo [--seconds N]\n");
            return 2;
        }
    }
    std::unique_ptr<zv::SdlWindow> window = zv::SdlWindow::open();
    if (!window) return 1;
    zv::g_window = window.get();
    zv::Director* director = zv::Director::getInstance();
    window->setLifecycleCallbacks(
        [director] {
            zv::log("DEMO: background");
            director->stopAnimation();
        },
        [director] {
            zv::log("DEMO: foreground");
            director->startAnimation();
        });
    // Declared after the window, so it is destroyed before the window it was given.
    zv::DesktopLoop loop(*window);
    director->runWithScene(zv::demoScene(0));
    const uint64_t frames = loop.run(seconds);
    zv::log("DEMO: %llu frames", static_cast<unsigned long long>(frames));
    // Done while the loop and window still exist; both are destroyed only when main returns.
    director->reset();
    return 0;
}
