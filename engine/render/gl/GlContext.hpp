#pragma once
// An OpenGL ES 2.0 context without a window: EGL on Mesa's surfaceless platform (a 1 × 1 pbuffer
// on the default display where that platform is missing). Enough to draw into framebuffer
// objects and read the pixels back, which is all tests, tours and benchmarks need.
#include <memory>
#include <string>

namespace zv::gl {

class GlContext {
public:
    /// A new context made current on this thread, or null with the reason in `why` (no EGL
    /// display, no ES 2 config, no context).
    [[nodiscard]] static std::unique_ptr<GlContext> createHeadless(std::string* why = nullptr);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    /// Makes the context current on this thread again.
    bool makeCurrent();
    /// The driver's GL_RENDERER and GL_VERSION, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa".
    [[nodiscard]] const std::string& description() const { return m_description; }
    /// The EGL platform that gave the display ("surfaceless" or "default").
    [[nodiscard]] const std::string& platform() const { return m_platform; }

private:
    GlContext() = default;
    void* m_display = nullptr;  // EGLDisplay
    void* m_context = nullptr;  // EGLContext
    void* m_surface = nullptr;  // EGLSurface, null when surfaceless
    std::string m_description;
    std::string m_platform;
};

}  // namespace zv::gl
