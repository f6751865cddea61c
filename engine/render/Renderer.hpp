#pragma once
// Collects a frame's draw commands and rasterises them into a framebuffer.
#include <cstdint>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/render/FrameDamage.hpp"
#include "engine/render/Framebuffer.hpp"
#include "engine/render/Rasterizer.hpp"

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

/// How much of a frame Renderer::render draws: all of it, or only what changed since the
/// previous frame it drew into the same target.
enum class Redraw { all, changed };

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
    /// Draws the queued commands into `target` as if it were first cleared to `clearColor`: the
    /// same pixels as clear + render(target). Redraw::changed clears and draws again only the
    /// pixels whose covering commands changed since the previous frame drawn this way, which
    /// `target` must still hold (the whole frame when there is none: another target, size,
    /// projection or clear colour, a render(target) in between, or damage that would cost about as
    /// much to draw as the whole frame).
    void render(Framebuffer& target, Redraw redraw, Color4B clearColor = {0, 0, 0, 255});
    /// The target of the last render(target, Redraw) was drawn over by something else: the next
    /// one draws the whole frame.
    void forgetPreviousFrame() {
        m_damage.forget();
        m_damageTarget = nullptr;
        m_baseEntries = 0;
    }
    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return m_commands; }

    /// What the last render() did: the commands queued, the pixels of the rows drawn and the
    /// pixels cleared and drawn again (the whole frame unless only what changed was).
    struct FrameStats {
        size_t commands = 0;
        uint64_t pixelsCovered = 0;
        uint64_t pixelsRedrawn = 0;
    };
    [[nodiscard]] const FrameStats& lastFrameStats() const { return m_stats; }

    /// The engine's default 3-D projection for a design size: 60° vertical field of view, eye on
    /// the centre, z = 0 maps exactly onto the design rectangle; output in pixels, y down.
    static Mat4 defaultProjection(float designWidth, float designHeight, int pixelWidth, int pixelHeight);

    /// Routes render() through `backend` (null: the rasterizer again); not owned.
    static void setBackend(RenderBackend* backend);
    [[nodiscard]] static RenderBackend* backend();

    /// The rectangles the last render(target, Redraw::changed) drew again, when it did not draw
    /// the whole frame.
    [[nodiscard]] const std::vector<raster::ClipRect>& lastDamage() const { return m_damageRects; }

private:
    // Sorts, clips and finds the occluders of the queued commands for drawing into `target`.
    void prepare(const Framebuffer& target);
    // Draws the prepared commands [first, last) within `rect` (null: the whole frame), hidden
    // only by occluders among them; a command that one of them hides wholly is not drawn.
    void drawPrepared(Framebuffer& target, const raster::ClipRect* rect, size_t first = 0, size_t last = SIZE_MAX);
    // Draws the first `drawing` commands that draw something into m_base, over `clearColor`.
    void buildBase(size_t drawing, int width, int height, Color4B clearColor);

    std::vector<DrawCommand> m_commands;
    std::vector<Rect> m_scissors;
    Mat4 m_viewProjection = defaultProjection(1024, 768, 1024, 768);
    FrameStats m_stats;

    // Per render: the commands in draw order, their clips and the opaque pictures among them.
    std::vector<const DrawCommand*> m_order;
    std::vector<raster::ClipRect> m_clips;
    std::vector<raster::ClipRect> m_bounds;  // the pixels each may change (FrameDamage::boundsOf)
    std::vector<raster::Occluder> m_occluders;
    std::vector<size_t> m_occluderAt;  // index in m_order of each occluder
    std::vector<const raster::Occluder*> m_hidden;
    std::vector<raster::ClipRect> m_parts, m_scratch;  // what occluders leave of a command

    // The previous frame drawn with render(target, Redraw): where, and what it was.
    FrameDamage m_damage;
    const Framebuffer* m_damageTarget = nullptr;
    const uint8_t* m_damagePixels = nullptr;
    Color4B m_damageClear;
    std::vector<raster::ClipRect> m_damageRects;
    // The frame with only its first m_baseEntries commands that draw something (those that have
    // stayed the same since: the background, still scenery), over the clear colour: a damaged
    // rectangle starts from a copy of it and draws only the commands after them.
    Framebuffer m_base;
    size_t m_baseEntries = 0;  // 0: none
    Color4B m_baseClear;
    uint64_t m_baseAge = 0;    // frames since it was made
};

}  // namespace zv
