#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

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
RenderBackend* g_backend = nullptr;
// A base older than this is made again when more commands have stayed the same.
constexpr uint64_t kBaseRefreshFrames = 60;
// What later opaque pictures leave of a command is drawn in at most this many rectangles.
constexpr size_t kMaxDrawParts = 8;
}  // namespace

void Renderer::setBackend(RenderBackend* backend) { g_backend = backend; }
RenderBackend* Renderer::backend() { return g_backend; }

void Renderer::render(Framebuffer& target) {
    // The caller decides what lies below: the next incremental frame cannot trust it.
    m_damage.forget();
    m_damageTarget = nullptr;
    m_damageRects.clear();
    m_baseEntries = 0;
    const uint64_t whole = static_cast<uint64_t>(target.width) * static_cast<uint64_t>(std::max(target.height, 0));
    if (g_backend && g_backend->render(*this, target)) {
        m_stats = {m_commands.size(), 0, whole};
        return;
    }
    m_stats = {m_commands.size(), 0, whole};
    prepare(target);
    drawPrepared(target, nullptr);
}

void Renderer::render(Framebuffer& target, Redraw redraw, Color4B clearColor) {
    const uint64_t whole = static_cast<uint64_t>(target.width) * static_cast<uint64_t>(std::max(target.height, 0));
    const bool sameTarget = m_damageTarget == &target && m_damagePixels == target.pixels.data() && m_damageClear == clearColor;
    m_damageRects.clear();
    m_stats = {m_commands.size(), 0, whole};
    if (g_backend) {
        // Another device draws everything, over a cleared frame.
        target.clear(clearColor);
        m_damage.forget();
        m_damageTarget = nullptr;
        m_baseEntries = 0;
        if (g_backend->render(*this, target)) return;
        prepare(target);
        drawPrepared(target, nullptr);
        return;
    }
    prepare(target);
    // Always compared, so that the frame after a whole one can be incremental.
    const bool incremental = m_damage.compare(m_order, m_clips, m_bounds, m_occluders, m_occluderAt, m_viewProjection, target.width, target.height) &&
                             redraw == Redraw::changed && sameTarget;
    m_damageTarget = &target;
    m_damagePixels = target.pixels.data();
    m_damageClear = clearColor;
    // The base stays only while every frame begins with the commands it holds.
    const size_t head = m_damage.head();
    if (m_baseEntries > head || !(m_baseClear == clearColor) || m_base.width != target.width || m_base.height != target.height)
        m_baseEntries = 0;
    ++m_baseAge;
    if (!incremental) {
        target.clear(clearColor);
        drawPrepared(target, nullptr);
        return;
    }
    m_stats.pixelsRedrawn = 0;
    if (m_damage.rects().empty()) return;
    // Made again from the commands unchanged since the last frame when there is none (or when
    // more have stayed the same for a while).
    const bool rebase = head > 0 && (m_baseEntries == 0 || (head > m_baseEntries && m_baseAge > kBaseRefreshFrames));
    const size_t baseEntries = rebase ? head : m_baseEntries;
    const size_t from = baseEntries > 0 ? m_damage.orderIndexAfter(baseEntries) : 0;
    if (!m_damage.choose(from)) {
        // Drawing only what changed would not clearly cost less.
        m_stats.pixelsRedrawn = whole;
        target.clear(clearColor);
        drawPrepared(target, nullptr);
        return;
    }
    m_damageRects = m_damage.rects();
    if (rebase) buildBase(head, target.width, target.height, clearColor);
    Framebuffer one(1, 1);  // the clear colour premultiplied as Framebuffer::clear stores it
    one.clear(clearColor);
    uint8_t clear[4];
    std::memcpy(clear, one.pixels.data(), 4);
    for (const raster::ClipRect& r : m_damageRects) {
        const size_t rowBytes = static_cast<size_t>(r.x1 - r.x0) * 4;
        for (int y = r.y0; y < r.y1; ++y) {
            const size_t at = (static_cast<size_t>(y) * target.width + r.x0) * 4;
            uint8_t* row = target.pixels.data() + at;
            if (from > 0) {
                std::memcpy(row, m_base.pixels.data() + at, rowBytes);
            } else {
                for (int x = r.x0; x < r.x1; ++x, row += 4) std::memcpy(row, clear, 4);
            }
        }
        m_stats.pixelsRedrawn += static_cast<uint64_t>(r.x1 - r.x0) * static_cast<uint64_t>(r.y1 - r.y0);
        drawPrepared(target, &r, from);
    }
}

void Renderer::buildBase(size_t drawing, int width, int height, Color4B clearColor) {
    if (m_base.width != width || m_base.height != height) m_base = Framebuffer(width, height);
    m_base.clear(clearColor);
    // Hidden only by opaque pictures among these commands: what the later ones hide may show
    // again in a later frame.
    drawPrepared(m_base, nullptr, 0, m_damage.orderIndexAfter(drawing));
    m_baseEntries = drawing;
    m_baseClear = clearColor;
    m_baseAge = 0;
}

void Renderer::prepare(const Framebuffer& target) {
    // Pictures drawn the same way as on the frame before keep their resampled pixels.
    raster::kept::nextFrame();
    m_order.clear();
    m_order.reserve(m_commands.size());
    for (const DrawCommand& c : m_commands) m_order.push_back(&c);
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const DrawCommand* a, const DrawCommand* b) { return a->globalZ < b->globalZ; });
    const raster::ClipRect full{0, 0, target.width, target.height};
    // Opaque pictures hide what was drawn below them (stacked pages, a background under a full
    // panel): each command skips the pixels that a later one will replace anyway.
    m_clips.assign(m_order.size(), raster::ClipRect{});
    m_bounds.assign(m_order.size(), raster::ClipRect{});
    m_occluders.clear();
    m_occluderAt.clear();
    for (size_t i = 0; i < m_order.size(); ++i) {
        m_clips[i] = raster::scissorClip(*m_order[i], m_viewProjection, full);
        m_bounds[i] = FrameDamage::boundsOf(*m_order[i], m_viewProjection, m_clips[i]);
        raster::Occluder o;
        if (!m_clips[i].empty() && raster::occluderOf(*m_order[i], m_viewProjection, m_clips[i], o)) {
            m_occluders.push_back(o);
            m_occluderAt.push_back(i);
        }
    }
}

void Renderer::drawPrepared(Framebuffer& target, const raster::ClipRect* rect, size_t first, size_t last) {
    auto meets = [](const raster::ClipRect& a, const raster::ClipRect& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    last = std::min(last, m_order.size());
    size_t nextOccluder = 0;
    for (size_t i = first; i < last; ++i) {
        while (nextOccluder < m_occluderAt.size() && m_occluderAt[nextOccluder] <= i) ++nextOccluder;
        raster::ClipRect clip = m_clips[i];
        if (rect) {
            clip.x0 = std::max(clip.x0, rect->x0);
            clip.y0 = std::max(clip.y0, rect->y0);
            clip.x1 = std::min(clip.x1, rect->x1);
            clip.y1 = std::min(clip.y1, rect->y1);
        }
        // The pixels it may change here: none outside its bounds.
        const raster::ClipRect& b = m_bounds[i];
        const raster::ClipRect reach{std::max(clip.x0, b.x0), std::max(clip.y0, b.y0), std::min(clip.x1, b.x1),
                                     std::min(clip.y1, b.y1)};
        if (reach.empty()) continue;
        // A later opaque picture drawn over a pixel of this clip hides it (drawn within the same
        // rectangle, it reaches every pixel of it that it covers). Pictures skip such pixels row
        // by row; what they hide is also cut off the command's reach, and a command is drawn
        // only within what is left when that saves most of it (triangle lists skip nothing by
        // themselves): nothing at all when they hide it all.
        m_hidden.clear();
        m_parts.assign(1, reach);
        for (size_t k = nextOccluder; k < m_occluders.size() && m_occluderAt[k] < last; ++k) {
            if (!meets(m_occluders[k].clip, reach)) continue;
            m_hidden.push_back(&m_occluders[k]);
            FrameDamage::cutHidden(m_parts, m_occluders[k], kMaxDrawParts, m_scratch);
            if (m_parts.empty()) break;
        }
        if (m_parts.empty()) continue;
        raster::setHiddenBy(m_hidden.data(), static_cast<int>(m_hidden.size()));
        int64_t left = 0;
        for (const raster::ClipRect& p : m_parts) left += int64_t{p.x1 - p.x0} * (p.y1 - p.y0);
        if (2 * left > int64_t{reach.x1 - reach.x0} * (reach.y1 - reach.y0)) {
            m_stats.pixelsCovered += raster::drawCommand(*m_order[i], m_viewProjection, target, clip);
            continue;
        }
        for (const raster::ClipRect& p : m_parts)
            m_stats.pixelsCovered += raster::drawCommand(*m_order[i], m_viewProjection, target, p);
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
