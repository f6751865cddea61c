// The desktop window on the GPU path: it draws the running scene at the design size with the GPU
// backend, shows it stretched, reads the frame back on demand, and hands render textures to the
// GPU while it is open. Skips where SDL gives no OpenGL ES 2 window (the software path is the
// window's own test).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/desktop/DesktopLoop.hpp"
#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/testing/Harness.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL's video drivers and the GL driver keep one-time allocations in libraries they unload
// again, which the leak checker reports from an unknown module; the backend's own releases are
// held to it by the headless tests.
#define ZV_DRIVER_ALLOCATIONS_NOT_OURS() __lsan::ScopedDisabler zvDriverAllocations
#else
#define ZV_DRIVER_ALLOCATIONS_NOT_OURS() (void)0
#endif

namespace zv {
namespace {

Sprite* redSquare(float x, float y, float scale) {
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;
    Sprite* red = Sprite::createWithTexture(Texture::createWithPixels(4, 4, std::move(px)));
    red->setPosition(x, y);
    red->setScale(scale);
    return red;
}

TEST(GlWindow, DrawsTheSceneOnTheGpuAndReadsTheFrameBack) {
    ZV_DRIVER_ALLOCATIONS_NOT_OURS();
    Harness h;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<SdlWindow> window = SdlWindow::open({.width = 1280, .height = 720, .hidden = true});
    if (!window || !window->gpu()) GTEST_SKIP() << "SDL gives no OpenGL ES 2 window here";
    EXPECT_EQ(Renderer::backend(), window->gpu());
    h.run(Scene::create());
    h.runningScene()->addChild(redSquare(512, 384, 64));
    DesktopLoop loop(*window);
    loop.runFrame();
    EXPECT_EQ(loop.frame().width, 1024);
    EXPECT_EQ(loop.frame().at(512, 384), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(loop.frame().at(10, 10), (Color4B{0, 0, 0, 255}));

    // A photo while the window is open goes through the GPU as well.
    const uint64_t before = window->gpu()->uploads();
    RenderTexture* photo = RenderTexture::create(64, 64);
    photo->beginWithClear({0, 0, 255, 255});
    photo->visit(redSquare(16, 16, 4));
    photo->end();
    EXPECT_GT(window->gpu()->uploads(), before);
    EXPECT_EQ(photo->getFramebuffer().at(16, 64 - 1 - 16), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(photo->getFramebuffer().at(60, 4), (Color4B{0, 0, 255, 255}));

    window.reset();
    EXPECT_EQ(Renderer::backend(), nullptr);
}

TEST(GlWindow, AskedForSoftwareItDrawsInSoftware) {
    ZV_DRIVER_ALLOCATIONS_NOT_OURS();
    Harness h;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<SdlWindow> window = SdlWindow::open({.width = 640, .height = 480, .hidden = true, .gpu = false});
    if (!window) GTEST_SKIP() << "SDL cannot open a window here";
    EXPECT_EQ(window->gpu(), nullptr);
    EXPECT_EQ(Renderer::backend(), nullptr);
}

}  // namespace
}  // namespace zv
