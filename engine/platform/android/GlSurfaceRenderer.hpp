#pragma once
// Draws the running scene onto the GL surface with the GPU backend (OpenGL ES 2.0).
#include <memory>

#include "engine/platform/android/SurfaceRenderer.hpp"
#include "engine/render/Renderer.hpp"

namespace zv {

namespace gl { class GlRenderer; }

/// Draws into whatever framebuffer is bound (the window surface's on a device: row 0 at the
/// bottom), cleared to black. Its GPU backend lives in the context that was current at its first
/// frame; in another one (the old context was lost with its surface) it is made afresh.
class GlSurfaceRenderer final : public SurfaceRenderer {
public:
    GlSurfaceRenderer();
    ~GlSurfaceRenderer() override;
    GlSurfaceRenderer(const GlSurfaceRenderer&) = delete;
    GlSurfaceRenderer& operator=(const GlSurfaceRenderer&) = delete;

    void resize(int width, int height) override;
    void drawRunningScene() override;
    /// Draws the last frame again: a window's back buffer does not keep its picture.
    void showAgain() override;
    void lowMemory() override;
    void newContext() override;

    /// False while no usable GPU backend could be made (no context, shaders that did not build).
    [[nodiscard]] bool ready();

private:
    void draw();
    void abandon();

    Renderer m_renderer;
    std::unique_ptr<gl::GlRenderer> m_gl;
    void* m_context = nullptr;  // the EGL context m_gl lives in
    int m_width = 0, m_height = 0;
    bool m_hasFrame = false;
    bool m_purged = false;  // the uploads the last frame's commands rely on are gone
};

}  // namespace zv
