#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Rasterizer.hpp"
#include "engine/render/ResampledPictures.hpp"

namespace zv {

void Renderer::beginFrame() {
    m_commands.clear();
    m_scissors.clear();
}

void Renderer::submit(DrawCommand command) {
    if (!m_scissors.empty()) command.scissor = m_scissors.back();
    m_commands.push_back(std::move(command));
}

void Renderer::pushScissor(const Rect& worldRect) {
    Rect clip = worldRect;
    if (!m_scissors.empty()) {
        // Disjoint nested clips leave nothing visible: an empty rect at the inner origin.
        clip = m_scissors.back().intersection(worldRect).value_or(Rect(worldRect.origin, Size{}));
    }
    m_scissors.push_back(clip);
}

void Renderer::popScissor() {
    if (!m_scissors.empty()) m_scissors.pop_back();
}

namespace {
raster::ClipRect clipOf(const DrawCommand& c, const Mat4& viewProjection, raster::ClipRect clip) {
    if (!c.scissor) return clip;
    if (c.scissor->empty()) return {};
    // Scissor rectangles are world-space and axis-aligned on the z = 0 plane.
    const Vec2 a = viewProjection.applyPoint(c.scissor->origin);
    const Vec2 b = viewProjection.applyPoint({c.scissor->maxX(), c.scissor->maxY()});
    clip.x0 = std::max(clip.x0, static_cast<int>(std::lround(std::min(a.x, b.x))));
    clip.x1 = std::min(clip.x1, static_cast<int>(std::lround(std::max(a.x, b.x))));
    clip.y0 = std::max(clip.y0, static_cast<int>(std::lround(std::min(a.y, b.y))));
    clip.y1 = std::min(clip.y1, static_cast<int>(std::lround(std::max(a.y, b.y))));
    return clip;
}
}  // namespace

namespace {
RenderBackend* g_backend = nullptr;
}  // namespace

void Renderer::setBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* Renderer::backend() { return g_backend; }

void Renderer::render(Framebuffer& target) {
    if (g_backend && g_backend->render(*this, target)) {
        m_stats = {m_commands.size(), 0};
        return;
    }
    // Pictures drawn the same way as on the frame before keep their resampled pixels.
    raster::kept::nextFrame();
    std::vector<const DrawCommand*> order;
    order.reserve(m_commands.size());
    for (const DrawCommand& c : m_commands) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const DrawCommand* a, const DrawCommand* b) { return a->globalZ < b->globalZ; });
    const raster::ClipRect full{0, 0, target.width, target.height};
    m_stats = {m_commands.size(), 0};
    // Opaque pictures hide what was drawn below them (stacked pages, a background under a full
    // panel): each command skips the pixels that a later one will replace anyway.
    std::vector<raster::ClipRect> clips(order.size());
    std::vector<raster::Occluder> occluders;
    std::vector<size_t> occluderAt;  // index in `order` of each occluder
    for (size_t i = 0; i < order.size(); ++i) {
        clips[i] = clipOf(*order[i], m_viewProjection, full);
        raster::Occluder o;
        if (!clips[i].empty() && raster::occluderOf(*order[i], m_viewProjection, clips[i], o)) {
            occluders.push_back(o);
            occluderAt.push_back(i);
        }
    }
    std::vector<const raster::Occluder*> hidden;
    size_t nextOccluder = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        while (nextOccluder < occluderAt.size() && occluderAt[nextOccluder] <= i) ++nextOccluder;
        if (clips[i].empty()) continue;
        hidden.clear();
        for (size_t k = nextOccluder; k < occluders.size(); ++k) hidden.push_back(&occluders[k]);
        raster::setHiddenBy(hidden.data(), static_cast<int>(hidden.size()));
        m_stats.pixelsCovered += raster::drawCommand(*order[i], m_viewProjection, target, clips[i]);
    }
    raster::setHiddenBy(nullptr, 0);
}

Mat4 Renderer::defaultProjection(float designWidth, float designHeight, int pixelWidth, int pixelHeight) {
    // Eye on the window centre at the distance where a 60° vertical field of view spans the
    // design height. A world point (x, y, z) projects to
    //   centre + (p − centre) · e / (e − z),
    // written homogeneously with w = 1 − z / e so that z = 0 gives w = 1 and no rounding at all.
    const double eye = designHeight * 0.5 / std::tan(30.0 * 3.14159265358979323846 / 180.0);
    const double sx = pixelWidth / double(designWidth), sy = pixelHeight / double(designHeight);
    const double k = 1.0 / eye;
    Mat4 p;
    auto set = [&p](int row, int col, double v) { p.m[static_cast<size_t>(col * 4 + row)] = static_cast<float>(v); };
    p.m.fill(0.0f);
    // x_pixel = sx · (x − (W/2)·z/e) / w
    set(0, 0, sx);
    set(0, 2, -sx * designWidth * 0.5 * k);
    // y_pixel = sy · (H·w − (y − (H/2)·z/e)) / w   (rows run top to bottom)
    set(1, 1, -sy);
    set(1, 2, -sy * designHeight * 0.5 * k);
    set(1, 3, sy * designHeight);
    // z passes through (the rasterizer needs no depth).
    set(2, 2, 1.0);
    set(3, 2, -k);
    set(3, 3, 1.0);
    return p;
}

}  // namespace zv
