#include "engine/render/FrameDamage.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/render/Texture.hpp"

namespace zv {

namespace {

using raster::ClipRect;

// Vertices are compared and hashed as bytes: no padding may hide in them.
static_assert(sizeof(Vertex) == 5 * 4 && std::is_trivially_copyable_v<Vertex>);

// Homogeneous w below this lies behind (or at) the eye; the rasterizer clips it away there.
constexpr double kNearW = 1e-3;

// A middle part of the two frames' lists longer than this (cells of old × new) is matched greedily
// rather than by the longest common subsequence.
constexpr size_t kMaxMatchCells = size_t{1} << 18;
// How far ahead the greedy match looks for a command of the old frame.
constexpr size_t kGreedyWindow = 64;
// More damage boxes than this are first gathered on a grid of tiles this big.
constexpr size_t kMaxExactBoxes = 24;
constexpr int kTile = 16;
// A changed command's bounds are cut into at most this many parts by what hides them.
constexpr size_t kMaxCutParts = 8;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 31);
}

uint64_t hashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = mix(h, v);
    }
    uint64_t rest = 0;
    std::memcpy(&rest, p, size);
    return mix(h, rest ^ (uint64_t{size} << 56));
}

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

int64_t area(const ClipRect& r) { return r.empty() ? 0 : int64_t{r.x1 - r.x0} * (r.y1 - r.y0); }
bool overlap(const ClipRect& a, const ClipRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
ClipRect united(const ClipRect& a, const ClipRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes gathered on a grid of kTile-pixel tiles (rounded outwards, never past their union's box),
// each row's runs of tiles joined with the same run of the row above.
void gatherOnTiles(std::vector<ClipRect>& rects) {
    ClipRect all = rects.front();
    for (const ClipRect& r : rects) all = united(all, r);
    const int nx = (all.x1 - all.x0 + kTile - 1) / kTile, ny = (all.y1 - all.y0 + kTile - 1) / kTile;
    std::vector<uint8_t> marked(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0);
    for (const ClipRect& r : rects) {
        const int tx0 = (r.x0 - all.x0) / kTile, tx1 = (r.x1 - 1 - all.x0) / kTile;
        const int ty0 = (r.y0 - all.y0) / kTile, ty1 = (r.y1 - 1 - all.y0) / kTile;
        for (int ty = ty0; ty <= ty1; ++ty)
            std::fill_n(marked.begin() + static_cast<ptrdiff_t>(ty) * nx + tx0, tx1 - tx0 + 1, uint8_t{1});
    }
    struct Open {
        int tx0, tx1, ty0, lastRow;
    };
    std::vector<Open> open, next;
    std::vector<ClipRect> out;
    auto close = [&](const Open& o) {
        out.push_back({all.x0 + o.tx0 * kTile, all.y0 + o.ty0 * kTile, std::min(all.x1, all.x0 + o.tx1 * kTile),
                       std::min(all.y1, all.y0 + (o.lastRow + 1) * kTile)});
    };
    for (int ty = 0; ty < ny; ++ty) {
        next.clear();
        const uint8_t* row = marked.data() + static_cast<ptrdiff_t>(ty) * nx;
        for (int tx = 0; tx < nx;) {
            if (!row[tx]) { ++tx; continue; }
            const int from = tx;
            while (tx < nx && row[tx]) ++tx;
            auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.tx0 == from && o.tx1 == tx; });
            if (same != open.end()) {
                next.push_back({from, tx, same->ty0, ty});
                open.erase(same);
            } else {
                next.push_back({from, tx, ty, ty});
            }
        }
        for (const Open& o : open) close(o);
        open.swap(next);
    }
    for (const Open& o : open) close(o);
    rects.swap(out);
}

}  // namespace

ClipRect FrameDamage::boundsOf(const DrawCommand& c, const Mat4& worldToPixels, ClipRect clip) {
    if (clip.empty() || c.vertices.empty()) return {};
    const Texture* texture = c.texture;
    if (texture && (texture->width() <= 0 || texture->height() <= 0)) return {};
    const Mat4 m = worldToPixels * c.transform;  // as the rasterizer multiplies it
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    bool behind = false;
    auto add = [&](double x, double y) {
        const double w = double(m.at(3, 0)) * x + double(m.at(3, 1)) * y + double(m.at(3, 3));
        if (!(w >= kNearW)) { behind = true; return; }
        const double px = (double(m.at(0, 0)) * x + double(m.at(0, 1)) * y + double(m.at(0, 3))) / w;
        const double py = (double(m.at(1, 0)) * x + double(m.at(1, 1)) * y + double(m.at(1, 3))) / w;
        if (!std::isfinite(px) || !std::isfinite(py)) { behind = true; return; }
        minX = std::min(minX, px); maxX = std::max(maxX, px);
        minY = std::min(minY, py); maxY = std::max(maxY, py);
    };
    // A picture quad whose zero texels leave the target alone reaches no further than its
    // content (the box of its non-zero texels) grown by the filter: a swaying garland's or
    // curtain's picture is mostly margin. Other draws (triangles sample clamped to the edge)
    // keep the box of their vertices.
    const bool contentOnly = texture && raster::isPictureQuad(c) && raster::leavesTargetOnZero(c.blend);
    if (!contentOnly)
        for (const Vertex& v : c.vertices) add(v.x, v.y);
    if (texture && c.vertices.size() == 4) {
        // A picture's filter reaches half a texel past its frame, and the frame is its texel box
        // rounded to whole texels: the texel box grown by one texel, mapped back to node space
        // through the first three corners as the picture path does.
        const Vertex* v = c.vertices.data();
        const double tw = texture->width(), th = texture->height();
        const double a1x = v[1].x - v[0].x, a1y = v[1].y - v[0].y, a2x = v[2].x - v[0].x, a2y = v[2].y - v[0].y;
        const double b1u = (v[1].u - v[0].u) * tw, b1v = (v[1].v - v[0].v) * th;
        const double b2u = (v[2].u - v[0].u) * tw, b2v = (v[2].v - v[0].v) * th;
        // Texel offsets (du, dv) from corner 0 to node offsets: the inverse of [b1 b2]·[a1 a2]⁻¹
        // is [a1 a2]·[b1 b2]⁻¹.
        const double det = b1u * b2v - b2u * b1v;
        if (!(std::abs(det) > 1e-12 && std::abs(a1x * a2y - a1y * a2x) > 1e-12)) {
            // Degenerate: fall back on the vertices' box.
            if (contentOnly)
                for (const Vertex& vx : c.vertices) add(vx.x, vx.y);
        } else {
            double u0 = v[0].u * tw, u1 = u0, t0 = v[0].v * th, t1 = t0;
            for (int i = 1; i < 4; ++i) {
                u0 = std::min(u0, double(v[i].u) * tw); u1 = std::max(u1, double(v[i].u) * tw);
                t0 = std::min(t0, double(v[i].v) * th); t1 = std::max(t1, double(v[i].v) * th);
            }
            if (contentOnly) {
                // The drawn frame is the rounded texel box within the content; this box, grown
                // by a texel below, holds it with its half-texel filter reach.
                const Texture::Box& box = texture->contentBox();
                u0 = std::max(u0, double(box.x0)); u1 = std::min(u1, double(box.x1));
                t0 = std::max(t0, double(box.y0)); t1 = std::min(t1, double(box.y1));
                if (!(u0 < u1 && t0 < t1)) return {};  // no content inside the frame: draws nothing
            }
            const double us[4] = {u0 - 1, u1 + 1, u1 + 1, u0 - 1}, ts[4] = {t0 - 1, t0 - 1, t1 + 1, t1 + 1};
            for (int i = 0; i < 4; ++i) {
                const double du = us[i] - double(v[0].u) * tw, dv = ts[i] - double(v[0].v) * th;
                const double k1 = (du * b2v - dv * b2u) / det, k2 = (dv * b1u - du * b1v) / det;
                add(v[0].x + k1 * a1x + k2 * a2x, v[0].y + k1 * a1y + k2 * a2y);
            }
        }
    }
    if (behind) return clip;
    if (!(minX <= maxX && minY <= maxY)) return {};
    // Pixels whose centres lie inside, with a pixel to spare for rounding and the edge rules.
    ClipRect out;
    out.x0 = static_cast<int>(std::max<double>(clip.x0, std::floor(minX) - 1));
    out.y0 = static_cast<int>(std::max<double>(clip.y0, std::floor(minY) - 1));
    out.x1 = static_cast<int>(std::min<double>(clip.x1, std::ceil(maxX) + 1));
    out.y1 = static_cast<int>(std::min<double>(clip.y1, std::ceil(maxY) + 1));
    return out.empty() ? ClipRect{} : out;
}

bool FrameDamage::same(const Frame& a, const Entry& x, const Frame& b, const Entry& y) {
    if (x.hash != y.hash || x.textureSerial != y.textureSerial || !(x.blend == y.blend) || x.scissored != y.scissored ||
        x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
        return false;
    if (x.scissored && std::memcmp(&x.scissor, &y.scissor, sizeof(Rect)) != 0) return false;
    if (std::memcmp(x.transform.m.data(), y.transform.m.data(), sizeof(float) * 16) != 0) return false;
    if (x.vertexCount && std::memcmp(&a.vertices[x.vertexAt], &b.vertices[y.vertexAt], sizeof(Vertex) * x.vertexCount) != 0)
        return false;
    return x.indexCount == 0 || std::memcmp(&a.indices[x.indexAt], &b.indices[y.indexAt], sizeof(uint16_t) * x.indexCount) == 0;
}

// Pairs identical commands of the old and new frames in increasing order of both (the old frame's
// matched index for each new entry, or -1): the common head and tail, then the longest common
// subsequence of what lies between (greedy when that is very long).
size_t FrameDamage::match(std::vector<int>& newToOld) const {
    const auto& o = m_old.entries;
    const auto& n = m_new.entries;
    newToOld.assign(n.size(), -1);
    auto eq = [&](size_t i, size_t j) { return same(m_old, o[i], m_new, n[j]); };
    size_t head = 0;
    while (head < o.size() && head < n.size() && eq(head, head)) {
        newToOld[head] = static_cast<int>(head);
        ++head;
    }
    size_t tail = 0;
    while (tail < o.size() - head && tail < n.size() - head && eq(o.size() - 1 - tail, n.size() - 1 - tail)) {
        newToOld[n.size() - 1 - tail] = static_cast<int>(o.size() - 1 - tail);
        ++tail;
    }
    const size_t a = o.size() - head - tail, b = n.size() - head - tail;
    if (a == 0 || b == 0) return head;
    if (a * b <= kMaxMatchCells) {
        // len[i][j]: the longest common subsequence of old[i..] and new[j..] (within the middle).
        std::vector<uint16_t> len((a + 1) * (b + 1), 0);
        auto at = [&](size_t i, size_t j) -> uint16_t& { return len[i * (b + 1) + j]; };
        for (size_t i = a; i-- > 0;)
            for (size_t j = b; j-- > 0;)
                at(i, j) = eq(head + i, head + j) ? static_cast<uint16_t>(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < a && j < b;) {
            if (eq(head + i, head + j) && at(i, j) == at(i + 1, j + 1) + 1) {
                newToOld[head + j] = static_cast<int>(head + i);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
        return head;
    }
    for (size_t i = 0, j = 0; i < a && j < b; ++j) {
        for (size_t k = i; k < a && k < i + kGreedyWindow; ++k)
            if (eq(head + k, head + j)) {
                newToOld[head + j] = static_cast<int>(head + k);
                i = k + 1;
                break;
            }
    }
    return head;
}

bool FrameDamage::compare(const std::vector<const DrawCommand*>& order, const std::vector<ClipRect>& clips,
                          const Mat4& worldToPixels, int width, int height) {
    std::vector<ClipRect> bounds(order.size());
    std::vector<raster::Occluder> occluders;
    std::vector<size_t> occluderAt;
    for (size_t i = 0; i < order.size(); ++i) {
        bounds[i] = boundsOf(*order[i], worldToPixels, clips[i]);
        raster::Occluder o;
        if (!clips[i].empty() && raster::occluderOf(*order[i], worldToPixels, clips[i], o)) {
            occluders.push_back(o);
            occluderAt.push_back(i);
        }
    }
    return compare(order, clips, bounds, occluders, occluderAt, worldToPixels, width, height);
}

bool FrameDamage::compare(const std::vector<const DrawCommand*>& order, const std::vector<ClipRect>& /*clips*/,
                          const std::vector<ClipRect>& bounds, const std::vector<raster::Occluder>& occluders,
                          const std::vector<size_t>& occluderAt, const Mat4& worldToPixels, int width, int height) {
    std::swap(m_old, m_new);
    m_new.clear();
    m_rects.clear();
    m_bounds = bounds;
    size_t nextOccluder = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const DrawCommand& c = *order[i];
        const ClipRect b = bounds[i];
        while (nextOccluder < occluderAt.size() && occluderAt[nextOccluder] < i) ++nextOccluder;
        if (b.empty()) continue;  // draws nothing: neither damages nor covers
        if (nextOccluder < occluderAt.size() && occluderAt[nextOccluder] == i)
            m_new.occluders.push_back({m_new.entries.size(), occluders[nextOccluder]});
        Entry e;
        e.bounds = b;
        e.orderIndex = i;
        e.textureSerial = c.texture ? c.texture->serial() : 0;
        e.transform = c.transform;
        e.blend = c.blend;
        e.scissored = c.scissor.has_value();
        if (e.scissored) e.scissor = *c.scissor;
        e.vertexAt = static_cast<uint32_t>(m_new.vertices.size());
        e.vertexCount = static_cast<uint32_t>(c.vertices.size());
        e.indexAt = static_cast<uint32_t>(m_new.indices.size());
        e.indexCount = static_cast<uint32_t>(c.indices.size());
        m_new.vertices.insert(m_new.vertices.end(), c.vertices.begin(), c.vertices.end());
        m_new.indices.insert(m_new.indices.end(), c.indices.begin(), c.indices.end());
        uint64_t h = mix(e.textureSerial, (uint64_t{e.blend.src} << 32) | e.blend.dst);
        if (e.scissored)
            h = mix(h, (uint64_t{bitsOf(e.scissor.origin.x)} << 32 | bitsOf(e.scissor.origin.y)) ^
                           mix(bitsOf(e.scissor.size.width), bitsOf(e.scissor.size.height)));
        h = hashBytes(h, e.transform.m.data(), sizeof(float) * 16);
        h = hashBytes(h, c.vertices.data(), sizeof(Vertex) * c.vertices.size());
        e.hash = hashBytes(h, c.indices.data(), sizeof(uint16_t) * c.indices.size());
        m_new.entries.push_back(e);
    }
    const bool comparable = m_valid && width == m_width && height == m_height &&
                            std::memcmp(m_projection.m.data(), worldToPixels.m.data(), sizeof(float) * 16) == 0;
    m_valid = true;
    m_width = width;
    m_height = height;
    m_projection = worldToPixels;
    m_head = 0;
    if (!comparable) return false;

    std::vector<int> newToOld;
    m_head = match(newToOld);
    std::vector<bool> oldMatched(m_old.entries.size(), false);
    for (size_t j = 0; j < newToOld.size(); ++j)
        if (newToOld[j] >= 0) oldMatched[static_cast<size_t>(newToOld[j])] = true;
    // A command that came, went or changed damages no pixel that an unchanged opaque picture
    // drawn after it hides, in its own frame. Take a pixel outside every damage rectangle and,
    // if there is one, the last matched occluder hiding it: every unmatched command reaching
    // the pixel in either frame lies before that occluder (it was left out for an occluder
    // hiding the pixel, and matched ones keep their order in both frames), so after it the
    // pixel sees the same matched commands in the same order, over the same fully opaque
    // texels: its final value is the same in both frames. Without one, every command reaching
    // it is matched.
    std::vector<ClipRect> parts, scratch;
    auto addVisible = [&](const Frame& f, size_t entry, const auto& unchanged) {
        parts.assign(1, f.entries[entry].bounds);
        for (const auto& [at, o] : f.occluders) {
            if (at <= entry || !unchanged(at)) continue;
            cutHidden(parts, o, kMaxCutParts, scratch);
            if (parts.empty()) return;
        }
        m_rects.insert(m_rects.end(), parts.begin(), parts.end());
    };
    auto newUnchanged = [&](size_t at) { return newToOld[at] >= 0; };
    auto oldUnchanged = [&](size_t at) { return bool(oldMatched[at]); };
    for (size_t j = 0; j < newToOld.size(); ++j)
        if (newToOld[j] < 0) addVisible(m_new, j, newUnchanged);
    for (size_t i = 0; i < oldMatched.size(); ++i)
        if (!oldMatched[i]) addVisible(m_old, i, oldUnchanged);
    merge(m_rects, kMaxRects);
    return true;
}

// What drawing costs, in pixels blended: each pixel a command may change, plus a call's setup
// (clipping, finding its kept picture, setting up its triangles) for each command and rectangle,
// plus copying (from the kept first commands) or clearing each redrawn pixel. Rough, but it sees
// what the damaged area does not: a rectangle that sweeps in a costly command, a command cut
// into many rectangles, a frame whose every command must be drawn again anyway.
double FrameDamage::costOf(const std::vector<ClipRect>& rects, size_t from) const {
    double cost = 0;
    for (const ClipRect& r : rects) {
        cost += (from > 0 ? kCopyCost : kClearCost) * static_cast<double>(area(r));
        for (const Entry& e : m_new.entries) {
            if (e.orderIndex < from || !overlap(e.bounds, r)) continue;
            const ClipRect in{std::max(r.x0, e.bounds.x0), std::max(r.y0, e.bounds.y0), std::min(r.x1, e.bounds.x1),
                              std::min(r.y1, e.bounds.y1)};
            cost += kCallCost + kVertexCost * e.vertexCount + static_cast<double>(area(in));
        }
    }
    return cost;
}

bool FrameDamage::choose(size_t from) {
    if (m_rects.empty()) return true;
    double whole = kClearCost * static_cast<double>(m_width) * m_height;
    for (const Entry& e : m_new.entries) whole += kCallCost + kVertexCost * e.vertexCount + static_cast<double>(area(e.bounds));
    // Fewer, larger rectangles may cost less than many (each one is a pass over the commands).
    double best = costOf(m_rects, from);
    std::vector<ClipRect> fewer;
    fewer = m_rects;
    for (size_t count = kMaxRects / 2; count >= 1 && fewer.size() > 1; count /= 2) {
        merge(fewer, count);
        const double cost = costOf(fewer, from);
        if (cost < best) {
            best = cost;
            m_rects = fewer;
        }
    }
    if (best < kClearlyCheaper * whole) return true;
    m_rects.clear();
    return false;
}

void FrameDamage::cutHidden(const ClipRect& r, const raster::Occluder& o, std::vector<ClipRect>& out) {
    if (r.empty() || o.hides(r)) return;
    const ClipRect b{std::max(r.x0, o.box.x0), std::max(r.y0, o.box.y0), std::min(r.x1, o.box.x1), std::min(r.y1, o.box.y1)};
    if (b.empty()) {
        out.push_back(r);
        return;
    }
    const ClipRect parts[4] = {{r.x0, r.y0, r.x1, b.y0}, {r.x0, b.y1, r.x1, r.y1}, {r.x0, b.y0, b.x0, b.y1}, {b.x1, b.y0, r.x1, b.y1}};
    for (const ClipRect& p : parts)
        if (!p.empty()) out.push_back(p);
}

void FrameDamage::cutHidden(std::vector<ClipRect>& rects, const raster::Occluder& o, size_t maxRects, std::vector<ClipRect>& scratch) {
    scratch.clear();
    for (const ClipRect& r : rects) cutHidden(r, o, scratch);
    // Past the limit the rectangles stay as they were: they still hold every visible pixel.
    if (scratch.size() <= maxRects) rects.swap(scratch);
}

namespace {

// Makes `rects` disjoint without sweeping in much that was not damaged: a rectangle that
// overlaps one kept already joins it when their box adds little beyond the two, and is cut to
// what lies outside it otherwise. False (rects unchanged) when the cutting runs away or on.
bool makeDisjoint(std::vector<ClipRect>& rects) {
    constexpr size_t kMaxPieces = 128;
    std::vector<ClipRect> out, work(rects.rbegin(), rects.rend());
    for (int steps = 0; !work.empty(); ++steps) {
        if (steps > 4096) return false;
        const ClipRect r = work.back();
        work.pop_back();
        bool placed = true;
        for (size_t k = 0; k < out.size(); ++k) {
            const ClipRect& o = out[k];
            if (!overlap(r, o)) continue;
            const ClipRect both = united(r, o);
            const ClipRect inter{std::max(r.x0, o.x0), std::max(r.y0, o.y0), std::min(r.x1, o.x1), std::min(r.y1, o.y1)};
            const int64_t swept = area(both) - (area(r) + area(o) - area(inter));
            if (swept * 8 <= area(both)) {
                work.push_back(both);
                out[k] = out.back();
                out.pop_back();
            } else {
                const ClipRect parts[4] = {{r.x0, r.y0, r.x1, inter.y0}, {r.x0, inter.y1, r.x1, r.y1},
                                           {r.x0, inter.y0, inter.x0, inter.y1}, {inter.x1, inter.y0, r.x1, inter.y1}};
                for (const ClipRect& p : parts)
                    if (!p.empty()) work.push_back(p);
            }
            placed = false;
            break;
        }
        if (placed) out.push_back(r);
        if (out.size() + work.size() > kMaxPieces) return false;
    }
    rects.swap(out);
    return true;
}

}  // namespace

void FrameDamage::merge(std::vector<ClipRect>& rects, size_t maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const ClipRect& r) { return r.empty(); }), rects.end());
    if (rects.empty()) return;
    if (rects.size() > kMaxExactBoxes) gatherOnTiles(rects);
    maxRects = std::max<size_t>(maxRects, 1);
    if (!makeDisjoint(rects)) {
        // Disjoint: overlapping rectangles become their union (which may overlap others again).
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                if (!overlap(rects[i], rects[j])) { ++j; continue; }
                rects[i] = united(rects[i], rects[j]);
                rects[j] = rects.back();
                rects.pop_back();
                j = i + 1;
            }
    }
    // The box of a pair with whatever else it meets, in turn (a box must not overlap the rest).
    auto grown = [&rects](size_t i, size_t j, int64_t& covered) {
        ClipRect box = united(rects[i], rects[j]);
        covered = area(rects[i]) + area(rects[j]);
        std::vector<bool> in(rects.size(), false);
        in[i] = in[j] = true;
        for (bool more = true; more;) {
            more = false;
            for (size_t k = 0; k < rects.size(); ++k)
                if (!in[k] && overlap(box, rects[k])) {
                    in[k] = true;
                    covered += area(rects[k]);
                    box = united(box, rects[k]);
                    more = true;
                }
        }
        return box;
    };
    while (rects.size() > maxRects) {
        // Too many: join the two whose box (with what it takes in) adds the fewest pixels; with
        // very many, the two whose own box does.
        const bool few = rects.size() <= 12;  // the cascade costs the cube of their number a pair
        size_t bi = 0, bj = 1;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                int64_t covered = area(rects[i]) + area(rects[j]);
                const int64_t extra = (few ? area(grown(i, j, covered)) : area(united(rects[i], rects[j]))) - covered;
                if (extra < best) { best = extra; bi = i; bj = j; }
            }
        ClipRect box = united(rects[bi], rects[bj]);
        rects[bj] = rects.back();
        rects.pop_back();
        rects[bi] = rects.back();
        rects.pop_back();
        for (size_t k = 0; k < rects.size();) {
            if (!overlap(box, rects[k])) { ++k; continue; }
            box = united(box, rects[k]);
            rects[k] = rects.back();
            rects.pop_back();
            k = 0;
        }
        rects.push_back(box);
    }
}

}  // namespace zv
