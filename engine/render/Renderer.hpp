#pragma once
// Collects a frame's draw commands and rasterises them into a framebuffer.
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/render/Framebuffer.hpp"

namespace zv {

class Renderer;

/// Another way to turn a renderer's commands into pixels (a GPU); installed with
/// Renderer::setBackend, it draws every later Renderer::render in place of the rasterizer.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws `renderer`'s queued commands over what `target` holds; false leaves it to the
    /// rasterizer.
    virtual bool render(const Renderer& renderer, Framebuffer& target) = 0;
};

class Renderer {
public:
    /// Forgets the commands of the previous frame.
    void beginFrame();
    /// Queues a command; the current scissor rectangle (if any) is attached to it.
    void submit(DrawCommand command);
    /// Clips every later command to `worldRect` (intersected with the enclosing clip).
    void pushScissor(const Rect& worldRect);
    void popScissor();
    /// World (design) space to framebuffer pixels; the default perspective projection unless set.
    void setViewProjection(const Mat4& worldToPixels) { m_viewProjection = worldToPixels; }
    [[nodiscard]] const Mat4& viewProjection() const { return m_viewProjection; }
    /// Sorts the queued commands by global z (stable) and draws them into `target`.
    void render(Framebuffer& target);
    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return m_commands; }

    /// What the last render() did: the commands queued and the pixels of the rows drawn.
    struct FrameStats {
        size_t commands = 0;
        uint64_t pixelsCovered = 0;
    };
    [[nodiscard]] const FrameStats& lastFrameStats() const { return m_stats; }

    /// The engine's default 3-D projection for a design size: 60° vertical field of view, eye on
    /// the centre, z = 0 maps exactly onto the design rectangle; output in pixels, y down.
    static Mat4 defaultProjection(float designWidth, float designHeight, int pixelWidth, int pixelHeight);

    /// Routes render() through `backend` (null: the rasterizer again); not owned.
    static void setBackend(RenderBackend* backend);
    [[nodiscard]] static RenderBackend* backend();

private:
    std::vector<DrawCommand> m_commands;
    std::vector<Rect> m_scissors;
    Mat4 m_viewProjection = defaultProjection(1024, 768, 1024, 768);
    FrameStats m_stats;
};

}  // namespace zv
