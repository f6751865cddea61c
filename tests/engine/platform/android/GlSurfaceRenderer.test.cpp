#include "engine/platform/android/GlSurfaceRenderer.hpp"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/gl/GlContext.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// A framebuffer object of the surface's size standing in for the window, bound in the current context.
struct Target {
    GLuint fbo = 0, colour = 0;
    Target() {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    }
    // The pixel at (x, y) counted from the top, as the window shows it.
    [[nodiscard]] std::vector<uint8_t> at(int x, int y) const {
        std::vector<uint8_t> p(4);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    [[nodiscard]] bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }
};

// A red picture over the design's upper half: the surface shows red on top and black below.
TEST(GlSurfaceRendererTest, DrawsTheSceneUprightAndCarriesOnInANewContext) {
    std::unique_ptr<gl::GlContext> first = gl::GlContext::createHeadless();
    if (!first) GTEST_SKIP() << "no GL ES 2.0 context here";
    Harness h;
    Scene* scene = h.run(Scene::create());
    std::vector<uint8_t> red;
    for (int i = 0; i < 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithPixels(2, 2, red));
    sprite->setScaleX(1024.0f / 2.0f);
    sprite->setScaleY(384.0f / 2.0f);
    sprite->setPosition(512.0f, 576.0f);
    scene->addChild(sprite);

    const std::vector<uint8_t> kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};
    auto surface = std::make_unique<GlSurfaceRenderer>();
    surface->resize(kWidth, kHeight);
    {
        Target window;
        ASSERT_TRUE(window.complete());
        surface->drawRunningScene();
        EXPECT_EQ(window.at(kWidth / 2, kHeight / 4), kRed);
        EXPECT_EQ(window.at(kWidth / 2, 3 * kHeight / 4), kBlack);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        surface->showAgain();  // a display frame without a step still shows the picture
        EXPECT_EQ(window.at(kWidth / 2, kHeight / 4), kRed);
        surface->lowMemory();  // the uploads go: the scene is visited again
        glClear(GL_COLOR_BUFFER_BIT);
        surface->showAgain();
        EXPECT_EQ(window.at(kWidth / 2, kHeight / 4), kRed);
    }

    // The surface's context is lost and a new one made, whose own objects come first and so
    // carry the names the old ones had: they must survive the renderer's move to it.
    first.reset();
    std::unique_ptr<gl::GlContext> second = gl::GlContext::createHeadless();
    ASSERT_TRUE(second);
    Target window;
    ASSERT_TRUE(window.complete());
    surface->newContext();  // what the glue says when the surface comes again
    surface->drawRunningScene();
    ASSERT_TRUE(window.complete());
    EXPECT_EQ(window.at(kWidth / 2, kHeight / 4), kRed);
    EXPECT_EQ(window.at(kWidth / 2, 3 * kHeight / 4), kBlack);
    surface.reset();
}

}  // namespace
}  // namespace zv
