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
    /// The system is short of memory: let go of what can be made again (uploaded textures).
    virtual void lowMemory() {}
    /// The surface came back with a new GL context (the old one was lost): nothing made in the
    /// old one exists any more, and its names may already mean other objects in the new one.
    virtual void newContext() {}
};

/// Draws with the software renderer into a surface-sized framebuffer and hands each picture to a
/// sink (the GL surface's upload on a device; nothing, or a test's eye, on the desktop).
class SoftwareSurfaceRenderer final : public SurfaceRenderer {
public:
    using Sink = std::function<void(const Framebuffer&)>;
    /// `onNewContext` tells the sink that its GL objects are gone.
    explicit SoftwareSurfaceRenderer(Sink sink = {}, std::function<void()> onNewContext = {})
        : m_sink(std::move(sink)), m_onNewContext(std::move(onNewContext)) {}

    void resize(int width, int height) override;
    void drawRunningScene() override;
    void showAgain() override;
    void newContext() override {
        if (m_onNewContext) m_onNewContext();
    }

    [[nodiscard]] const Framebuffer& frame() const { return m_frame; }
    [[nodiscard]] const Renderer& renderer() const { return m_renderer; }

private:
    Sink m_sink;
    std::function<void()> m_onNewContext;
    Renderer m_renderer;
    Framebuffer m_frame;
};

}  // namespace zv
