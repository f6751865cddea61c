#include "engine/platform/android/GlesFrameSink.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Framebuffer.hpp"

namespace zv {
namespace {

// A GL ES 2.0 context of Mesa's software driver with no window (EGL surfaceless), drawing into a
// framebuffer object of its own as a device draws into its surface.
struct GlesContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint fbo = 0, colour = 0;

    bool open() {
        auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!platformDisplay) return false;
        display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
        eglBindAPI(EGL_OPENGL_ES_API);
        return makeContext();
    }
    bool makeContext() {
        const EGLint attrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
        return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
    }
    void target(int width, int height) {
        if (fbo) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &colour);
        }
        // An 8-bit RGBA texture as the colour buffer: what GL ES 2.0 offers without extensions.
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    }
    // The target's pixels, top row first (GL reads bottom up).
    std::vector<uint8_t> read(int width, int height) const {
        std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> topDown(bottomUp.size());
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, topDown.data() + y * row);
        return topDown;
    }
    ~GlesContext() {
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
    }
};

// A picture whose every pixel differs from its neighbours, so a shifted, flipped or filtered copy shows.
Framebuffer pattern(int width, int height, int seed) {
    Framebuffer frame(width, height);
    for (size_t i = 0; i < frame.pixels.size(); i += 4) {
        const auto n = static_cast<uint32_t>(i / 4) * 2654435761u + static_cast<uint32_t>(seed);
        frame.pixels[i] = static_cast<uint8_t>(n >> 24);
        frame.pixels[i + 1] = static_cast<uint8_t>(n >> 16);
        frame.pixels[i + 2] = static_cast<uint8_t>(n >> 8);
        frame.pixels[i + 3] = 255;
    }
    return frame;
}

TEST(GlesFrameSinkTest, ShowsEachPictureTexelForTexelAndFollowsANewContext) {
    GlesContext gl;
    if (!gl.open()) GTEST_SKIP() << "no EGL surfaceless display with GL ES 2.0 here";
    GlesFrameSink sink;

    // An odd size (rows not a multiple of 8 bytes apart, not a power of two), then the same size
    // again (the texture is updated in place), then another size.
    struct Case {
        int width, height, seed;
    };
    for (const Case& c : {Case{37, 23, 1}, Case{37, 23, 2}, Case{64, 5, 3}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " #" << c.seed);
        gl.target(c.width, c.height);
        const Framebuffer frame = pattern(c.width, c.height, c.seed);
        ASSERT_TRUE(sink.present(frame));
        EXPECT_EQ(gl.read(c.width, c.height), frame.pixels);
    }

    // The surface was lost with its context: the sink builds its objects in the new one.
    eglMakeCurrent(gl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    EXPECT_FALSE(sink.present(pattern(8, 8, 4)));  // no context: nothing drawn, nothing broken
    eglDestroyContext(gl.display, gl.context);
    gl.fbo = gl.colour = 0;
    ASSERT_TRUE(gl.makeContext());
    sink.newContext();  // what the glue says when the surface comes again
    gl.target(16, 9);
    const Framebuffer again = pattern(16, 9, 5);
    ASSERT_TRUE(sink.present(again));
    EXPECT_EQ(gl.read(16, 9), again.pixels);
}

}  // namespace
}  // namespace zv
