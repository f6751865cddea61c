/*
 * Feeds made-up SDL events to a hidden window on the dummy video driver and checks what reaches
 * the engine. The fixture opens the window, runs a scene and hangs listeners on it that record
 * touches and keys in order; the tests then send events straight to handleEvent() or through SDL's
 * queue and compare the records. The last test runs a desktop loop for one frame and reads pixels
 * back from its framebuffer.
 */
#include "engine/platform/desktop/SdlWindow.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"
#include "engine/platform/desktop/DesktopLoop.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before SDL's video starts, so this comes before open().
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = SdlWindow::open({.width = 1280, .height = 720, .hidden = true});
        // A skip in SetUp also keeps the test body from running, so the tests may use window
        // without a null check.
        if (!window) GTEST_SKIP() << "SDL cannot open a window here";
        Scene* scene = h.run(Scene::create());
        h.director().getEventDispatcher().addTouchListener(scene, {
            .onBegan = [this](const Touch& t) { touches.push_back({TouchPhase::Began, t.location}); return true; },
            .onMoved = [this](const Touch& t) { touches.push_back({TouchPhase::Moved, t.location}); },
            .onEnded = [this](const Touch& t) { touches.push_back({TouchPhase::Ended, t.location}); },
            .onCancelled = [this](const Touch& t) { touches.push_back({TouchPhase::Cancelled, t.location}); },
        });
        // A release is stored as the negated code, so one list holds both the order and the
        // direction of the key events.
        h.director().getEventDispatcher().addKeyListener(scene, {
            .onKeyPressed = [this](int code) { keys.push_back(code); },
            .onKeyReleased = [this](int code) { keys.push_back(-code); },
        });
    }

    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    struct Seen {
        TouchPhase phase;
        Vec2 at;
    };
    // Members are destroyed in reverse order, so the window goes before the harness declared above
    // it.
    Harness h;
    std::unique_ptr<SdlWindow> window;
    std::vector<Seen> touches;
    std::vector<int> keys;
};

TEST_F(SdlWindowTest, MouseIsTheFingerInDesignCoordinates) {
    EXPECT_EQ(window->windowSize(), (Size{1280, 720}));
    EXPECT_EQ(h.director().getFrameSize(), (Size{1280, 720}));
    struct Case { Vec2 pixel; Vec2 design; };
    // The 1280 × 720 window is stretched over the 1024 × 768 design and y is turned over. Pixel
    // (320, 540) gives x = 320 · 1024 / 1280 = 256 and y = 768 - 540 · 768 / 720 = 192.
    const Case cases[] = {{{0, 0}, {0, 768}}, {{640, 360}, {512, 384}}, {{1280, 720}, {1024, 0}}, {{320, 540}, {256, 192}}};
    for (const Case& c : cases) EXPECT_EQ(window->windowToDesign(c.pixel), c.design);

    window->handleEvent(mouseMotion(10, 10));  // no button: nothing
    window->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_RIGHT));
    window->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 640, 360));
    window->handleEvent(mouseMotion(320, 540));
    window->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 1280, 720));
    // Five events went in and three touches came out: the motion before the press and the right
    // button left no record.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].at, (Vec2{512, 384}));
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].at, (Vec2{256, 192}));
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[2].at, (Vec2{1024, 0}));

    // Through SDL's queue, as the loop's input hook sees it.
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 320, 180);
    // SDL copies the event into its queue, so the local one need not outlive this call.
    SDL_PushEvent(&down);
    window->pollEvents();
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[3].at, (Vec2{256, 576}));
}

TEST_F(SdlWindowTest, EscapeAndBackspaceAreTheBackKey) {
    window->handleEvent(key(SDL_KEYDOWN, SDLK_ESCAPE));
    window->handleEvent(key(SDL_KEYUP, SDLK_ESCAPE));
    window->handleEvent(key(SDL_KEYUP, SDLK_BACKSPACE));
    window->handleEvent(key(SDL_KEYUP, SDLK_a));
    // Backspace was only released, yet its release is reported without a press before it; the
    // letter key adds nothing.
    EXPECT_EQ(keys, (std::vector{kKeyBack, -kKeyBack, -kKeyBack}));
}

TEST_F(SdlWindowTest, FocusAndMinimiseDriveTheLifecycleOncePerChange) {
    int background = 0, foreground = 0;
    window->setLifecycleCallbacks([&] { ++background; }, [&] { ++foreground; });
    // A finger is held down first, so that going to the background has a touch to cancel.
    window->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(background, 1);
    EXPECT_TRUE(window->isInBackground());
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, TouchPhase::Cancelled) << "the held finger is let go";
    window->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    window->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(foreground, 1);
    EXPECT_FALSE(window->isInBackground());

    EXPECT_FALSE(window->shouldQuit());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->handleEvent(quit);
    EXPECT_TRUE(window->shouldQuit());
}

TEST_F(SdlWindowTest, TheLoopDrawsTheRunningSceneIntoItsFrame) {
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    // Only red and alpha are set, which makes every texel opaque red.
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;
    Sprite* red = Sprite::createWithTexture(Texture::createWithPixels(4, 4, std::move(px)));
    red->setPosition(512, 384);
    // The 4 × 4 picture becomes 256 units wide and high around (512, 384), covering 384 to 640 by
    // 256 to 512. The centre is therefore red and (10, 10) keeps the black behind it.
    red->setScale(64);
    h.runningScene()->addChild(red);
    DesktopLoop loop(*window);
    loop.runFrame();
    // The frame has the design's width, not the 1280 of the window.
    EXPECT_EQ(loop.frame().width, 1024);
    EXPECT_EQ(loop.frame().at(512, 384), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(loop.frame().at(10, 10), (Color4B{0, 0, 0, 255}));
}

}  // namespace
}  // namespace zv
