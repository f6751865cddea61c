#pragma once
// The application object the platform drives: launch, background, foreground.
#include <string>

namespace zv {

/// Bits of the rendering context the application asks for (recorded; the software renderer
/// always draws 8-bit RGBA).
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one application object, or null before it is made.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    /// The start-up sequence; returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs getGLContextAttrs();
};

}  // namespace zv
