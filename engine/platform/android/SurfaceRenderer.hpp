#pragma once
// What draws the running scene onto the device's surface once a frame.
#include <functional>

#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"

namespace zv {

class SurfaceRenderer {
public:
    virtual ~SurfaceRenderer() = default;
    /// The surface is `width` × `height` pixels (both positive).
    virtual void resize(int width, int height) = 0;
    /// Draws the director's running scene, the design stretched over the whole surface.
    virtual void drawRunningScene() = 0;
    /// Shows the last picture again (a display frame that owed no game step).
    virtual void showAgain() = 0;
};

/// Draws with the software renderer into a surface-sized framebuffer and hands each picture to a
/// sink (the GL surface's upload on a device; nothing, or a test's eye, on the desktop).
class SoftwareSurfaceRenderer final : public SurfaceRenderer {
public:
    using Sink = std::function<void(const Framebuffer&)>;
    explicit SoftwareSurfaceRenderer(Sink sink = {}) : m_sink(std::move(sink)) {}

    void resize(int width, int height) override;
    void drawRunningScene() override;
    void showAgain() override;

    [[nodiscard]] const Framebuffer& frame() const { return m_frame; }
    [[nodiscard]] const Renderer& renderer() const { return m_renderer; }

private:
    Sink m_sink;
    Renderer m_renderer;
    Framebuffer m_frame;
};

}  // namespace zv
