/*
 * Replays a captured frame through pixman, with the preparation kept apart from the drawing. The
 * constructor has build turn the draw commands into a list of composite operations, and drawFrame
 * clears the target and runs that list, as often as wanted. pixman asks for each destination pixel
 * where to sample, so build projects the geometry to the screen and inverts that map into one from
 * pixels to texels. Source images are cached and mostly wrap the textures' own memory, so the
 * textures must outlive this object.
 */
#include "bench/scenes/PixmanReplay.hpp"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SpanBlend.hpp"

namespace zv::bench {

namespace {

// Rows by columns for column vectors, with the translation in the last column; starts as the
// identity.
struct M3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// The product applies b first, then a.
M3 mul(const M3& a, const M3& b) {
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

// Adjugate divided by the determinant. Returns false and leaves r untouched when the determinant
// is practically zero; the negated comparison also catches NaN. r must not be the same object as
// a, whose entries are still read while r is written.
bool inverse(const M3& a, M3& r) {
    const auto& m = a.m;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(std::abs(det) > 1e-300)) return false;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return true;
}

// Only x and y of the vertices are used, so they lie in the plane z = 0: the z column contributes
// nothing, and the z row is not needed for a pixel position. Keeping x, y and w leaves a 3 x 3 map
// that still holds perspective.
M3 planeToPixels(const Mat4& m) {
    M3 g;
    const int idx[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) g.m[i][j] = m.at(idx[i], idx[j]);
    return g;
}

// Any blend function other than these three is drawn as plain OVER.
pixman_op_t opOf(BlendFunc b) {
    if (b == BlendFunc::additive()) return PIXMAN_OP_ADD;
    if (b == BlendFunc::multiply()) return PIXMAN_OP_MULTIPLY;
    if (b == BlendFunc::screen()) return PIXMAN_OP_SCREEN;
    return PIXMAN_OP_OVER;
}

pixman_transform_t toPixman(const M3& h, bool projective) {
    // A homogeneous matrix means the same map at any scale; dividing by the last entry brings it
    // to 1, as an affine transform needs.
    double k = 1.0 / h.m[2][2];
    if (projective) {
        double big = 0;
        for (const auto& row : h.m)
            for (double v : row) big = std::max(big, std::abs(v));
        k = 30000.0 / big;  // as large as 16.16 holds, so the small perspective terms keep their precision
    }
    pixman_transform_t t;
    // 16.16 fixed point: a factor of 1.5 becomes 98304.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.matrix[i][j] = static_cast<pixman_fixed_t>(std::lround(h.m[i][j] * k * 65536));
    // Rounding residue in the last row would make the transform look projective, so the row is set
    // to exactly 0, 0, 1.
    if (!projective) {
        t.matrix[2][0] = t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
    }
    return t;
}

pixman_image_t* solid(uint32_t premultiplied) {
    // Multiplying by 257 widens 8 bits to 16 without loss at the ends: 0xff becomes 0xffff and
    // 0x80 becomes 0x8080. Channel 0 is the lowest byte.
    const auto ch = [&](int c) { return static_cast<uint16_t>(((premultiplied >> (8 * c)) & 0xff) * 257); };
    const pixman_color_t color{ch(0), ch(1), ch(2), ch(3)};
    return pixman_image_create_solid_fill(&color);
}

// Accepts four vertices of one colour in this exact index order. Anything else, such as a quad
// with a colour gradient, goes through the triangle path.
bool isQuad(const DrawCommand& c) {
    static constexpr uint16_t kPattern[6] = {0, 1, 2, 2, 1, 3};
    if (c.vertices.size() != 4 || c.indices.size() != 6 || !std::equal(c.indices.begin(), c.indices.end(), kPattern)) return false;
    return std::all_of(c.vertices.begin(), c.vertices.end(), [&](const Vertex& v) { return v.color == c.vertices[0].color; });
}

}  // namespace

// One prepared composite. It releases the images it owns, so a copy would release them twice; that
// is why the operations are held by unique_ptr.
struct PixmanReplay::Op {
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* src = nullptr;  // borrowed from m_images unless ownSrc
    bool ownSrc = false;
    pixman_image_t* mask = nullptr;  // owned
    pixman_transform_t transform{};
    bool hasTransform = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // destination box (quads)
    bool triangle = false;
    pixman_triangle_t tri{};
    // When set, drawFrame limits the target to the box cx0..cx1, cy0..cy1, the command's scissor
    // in pixels.
    bool clipped = false;
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    ~Op() {
        if (ownSrc && src) pixman_image_unref(src);
        if (mask) pixman_image_unref(mask);
    }
};

PixmanReplay::PixmanReplay(const CapturedFrame& frame) : m_frame(frame.width, frame.height) {
    // The target wraps the pixels of m_frame without copying, so that buffer must not be
    // reallocated while m_dst exists. The stride is in bytes.
    m_dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, frame.width, frame.height,
                                     reinterpret_cast<uint32_t*>(m_frame.pixels.data()), frame.width * 4);
    build(frame);
}

// Borrowed sources are released here through their caches and not by the operations. pixman does
// not free pixel memory it was handed, so that stays with the textures, the tinted copies and
// m_frame.
PixmanReplay::~PixmanReplay() {
    m_ops.clear();
    for (auto& [key, image] : m_images) pixman_image_unref(image);
    for (auto& [key, tinted] : m_tinted) pixman_image_unref(tinted.image);
    pixman_image_unref(m_dst);
}

pixman_image* PixmanReplay::imageOf(const Texture* texture, int x0, int y0, int x1, int y1) {
    const bool pad = x0 < 0;  // the whole page, clamped at its edge (triangle lists)
    if (pad) { x0 = 0; y0 = 0; x1 = texture->width(); y1 = texture->height(); }
    // The -1 stays in the key because a frame covering the whole page has the same box but no PAD
    // repeat, and the two must not share an image.
    const auto key = std::make_tuple(texture, pad ? -1 : x0, y0, x1, y1);
    if (auto it = m_images.find(key); it != m_images.end()) return it->second;
    // A frame inside a page is a pointer to its first texel plus the stride of the whole page. At
    // (64, 32) in a page 256 wide the offset is 32 * 256 + 64 = 8256 texels, and nothing is
    // copied.
    auto* bits = const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(texture->pixels())) +
                 static_cast<ptrdiff_t>(y0) * texture->width() + x0;
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8b8g8r8, x1 - x0, y1 - y0, bits, texture->width() * 4);
    // Without a repeat mode, samples outside the image are transparent, so a frame's border blends
    // into nothing instead of into its neighbours on the page.
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    if (pad) pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    m_images[key] = image;
    return image;
}

// Builds a multiplied copy of the frame on first use and keeps it per colour. The image points
// into t.pixels, so that vector must not be resized once the image exists.
pixman_image* PixmanReplay::tintedImageOf(const Texture* texture, int x0, int y0, int x1, int y1, uint32_t mod) {
    const auto key = std::make_tuple(texture, x0, y0, x1, y1, mod);
    if (auto it = m_tinted.find(key); it != m_tinted.end()) return it->second.image;
    Tinted& t = m_tinted[key];
    const int w = x1 - x0, h = y1 - y0;
    t.pixels.resize(static_cast<size_t>(w) * h);
    const auto* src = reinterpret_cast<const uint32_t*>(texture->pixels());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[static_cast<size_t>(y + y0) * texture->width() + x + x0];
            uint32_t out = 0;
            // Both factors are premultiplied, so the product channel by channel is premultiplied
            // too.
            for (int c = 0; c < 4; ++c) out |= raster::mul255((p >> (8 * c)) & 0xff, (mod >> (8 * c)) & 0xff) << (8 * c);
            t.pixels[static_cast<size_t>(y) * w + x] = out;
        }
    t.image = pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, t.pixels.data(), w * 4);
    pixman_image_set_filter(t.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return t.image;
}

void PixmanReplay::build(const CapturedFrame& frame) {
    std::vector<const DrawCommand*> order;
    for (const DrawCommand& c : frame.commands) order.push_back(&c);
    // Stable, so commands with equal globalZ keep their recorded order. The pointers refer to
    // frame.commands and are used only during build.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->globalZ < b->globalZ; });
    for (const DrawCommand* c : order) {
        if (c->vertices.empty()) continue;
        const Mat4 m = frame.viewProjection * c->transform;
        const M3 g = planeToPixels(m);
        int cx0 = 0, cy0 = 0, cx1 = frame.width, cy1 = frame.height;
        bool clipped = false;
        if (c->scissor) {
            if (c->scissor->empty()) continue;
            // The scissor goes through viewProjection alone, without the command's transform.
            // Minimum and maximum are taken because the projection may flip an axis, and the
            // result is rounded to whole pixels and cut to the frame.
            const Vec2 a = frame.viewProjection.applyPoint(c->scissor->origin);
            const Vec2 b = frame.viewProjection.applyPoint({c->scissor->maxX(), c->scissor->maxY()});
            cx0 = std::max(cx0, static_cast<int>(std::lround(std::min(a.x, b.x))));
            cx1 = std::min(cx1, static_cast<int>(std::lround(std::max(a.x, b.x))));
            cy0 = std::max(cy0, static_cast<int>(std::lround(std::min(a.y, b.y))));
            cy1 = std::min(cy1, static_cast<int>(std::lround(std::max(a.y, b.y))));
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            clipped = true;
        }
        const pixman_op_t op = opOf(c->blend);
        auto newOp = [&] {
            auto o = std::make_unique<Op>();
            o->op = op;
            o->clipped = clipped;
            o->cx0 = cx0; o->cy0 = cy0; o->cx1 = cx1; o->cy1 = cy1;
            return o;
        };
        const Texture* tex = c->texture;
        if (tex && isQuad(*c)) {
            const double tw = tex->width(), th = tex->height();
            const Vertex* v = c->vertices.data();
            // Two edges from vertex 0 in node space and the matching edges in texels fix an affine
            // map; vertex 3 is taken to complete the parallelogram.
            const double a1x = v[1].x - v[0].x, a1y = v[1].y - v[0].y, a2x = v[2].x - v[0].x, a2y = v[2].y - v[0].y;
            const double det = a1x * a2y - a1y * a2x;
            if (std::abs(det) < 1e-12) continue;
            const double b1u = (v[1].u - v[0].u) * tw, b1v = (v[1].v - v[0].v) * th;
            const double b2u = (v[2].u - v[0].u) * tw, b2v = (v[2].v - v[0].v) * th;
            M3 nodeToTexel;
            // Solved by Cramer's rule. If vertex 1 lies 100 units right of vertex 0, vertex 2
            // straight above it and u covers 200 texels, the first entry is 2; with vertex 0 at x
            // = -50 and u = 0 the offset is 100, so x = 0 samples texel 100.
            nodeToTexel.m[0][0] = (b1u * a2y - b2u * a1y) / det;
            nodeToTexel.m[0][1] = (b2u * a1x - b1u * a2x) / det;
            nodeToTexel.m[1][0] = (b1v * a2y - b2v * a1y) / det;
            nodeToTexel.m[1][1] = (b2v * a1x - b1v * a2x) / det;
            nodeToTexel.m[0][2] = v[0].u * tw - nodeToTexel.m[0][0] * v[0].x - nodeToTexel.m[0][1] * v[0].y;
            nodeToTexel.m[1][2] = v[0].v * th - nodeToTexel.m[1][0] * v[0].x - nodeToTexel.m[1][1] * v[0].y;
            M3 gi;
            // A plane seen edge-on has no inverse and covers no pixels.
            if (!inverse(g, gi)) continue;
            double u0 = 1e9, u1 = -1e9, w0 = 1e9, w1 = -1e9;
            for (int i = 0; i < 4; ++i) {
                u0 = std::min(u0, v[i].u * tw); u1 = std::max(u1, v[i].u * tw);
                w0 = std::min(w0, v[i].v * th); w1 = std::max(w1, v[i].v * th);
            }
            // Minimum and maximum above allow mirrored coordinates; the box is then rounded to
            // whole texels and held inside the page, because imageOf reads it directly.
            const int fx0 = std::clamp(static_cast<int>(std::lround(u0)), 0, tex->width());
            const int fx1 = std::clamp(static_cast<int>(std::lround(u1)), 0, tex->width());
            const int fy0 = std::clamp(static_cast<int>(std::lround(w0)), 0, tex->height());
            const int fy1 = std::clamp(static_cast<int>(std::lround(w1)), 0, tex->height());
            if (fx1 <= fx0 || fy1 <= fy0) continue;
            const M3 toFrame{{{1, 0, double(-fx0)}, {0, 1, double(-fy0)}, {0, 0, 1}}};
            // Read from right to left: pixel to node, node to page texel, page texel to texel
            // within the frame.
            const M3 pixelToFrame = mul(toFrame, mul(nodeToTexel, gi));
            M3 frameToPixel;
            if (!inverse(pixelToFrame, frameToPixel)) continue;
            // The destination box: the frame's corners (one texel out) on screen.
            double bx0 = 1e9, by0 = 1e9, bx1 = -1e9, by1 = -1e9;
            bool behind = false;
            for (double u : {-1.0, fx1 - fx0 + 1.0})
                for (double w : {-1.0, fy1 - fy0 + 1.0}) {
                    const auto& h = frameToPixel.m;
                    const double q = h[2][0] * u + h[2][1] * w + h[2][2];
                    // A corner with no positive weight lies at or behind the viewer and its
                    // projection is meaningless, so the whole quad is left out.
                    if (!(q > 1e-6)) behind = true;
                    const double px = (h[0][0] * u + h[0][1] * w + h[0][2]) / q, py = (h[1][0] * u + h[1][1] * w + h[1][2]) / q;
                    bx0 = std::min(bx0, px); bx1 = std::max(bx1, px); by0 = std::min(by0, py); by1 = std::max(by1, py);
                }
            if (behind) continue;
            auto o = newOp();
            // The outward limits are held to 1e6 pixels before the cast, because converting a
            // double beyond the range of int is undefined. Rounding goes outwards, then the box is
            // cut to the clip.
            o->x0 = std::max(cx0, static_cast<int>(std::floor(std::max(bx0, -1e6))));
            o->y0 = std::max(cy0, static_cast<int>(std::floor(std::max(by0, -1e6))));
            o->x1 = std::min(cx1, static_cast<int>(std::ceil(std::min(bx1, 1e6))));
            o->y1 = std::min(cy1, static_cast<int>(std::ceil(std::min(by1, 1e6))));
            if (o->x1 <= o->x0 || o->y1 <= o->y0) continue;
            const uint32_t mod = raster::premultiplied(v[0].color);
            o->src = imageOf(tex, fx0, fy0, fx1, fy1);
            // A tinted picture (colour, not only opacity) is tinted once here: pixman has no
            // "source × colour" in one composite, and a tinted copy costs it nothing per frame.
            const uint32_t a = mod >> 24;
            // With premultiplied colour, pure opacity has all four channels equal: white at half
            // opacity is 0x80808080 and needs only a mask, while opaque red, 0xff0000ff, needs a
            // tinted copy.
            const bool tinted = (mod & 0xff) != a || ((mod >> 8) & 0xff) != a || ((mod >> 16) & 0xff) != a;
            if (tinted) o->src = tintedImageOf(tex, fx0, fy0, fx1, fy1, mod);
            auto maskOf = [&]() -> pixman_image_t* {
                // Opaque white needs no mask, and a tinted copy already contains the opacity,
                // which a mask would apply a second time.
                if (mod == 0xffffffffu || tinted) return nullptr;
                return solid(mod);
            };
            // If w depends on x or y the scale changes across the quad, and a single affine map
            // would not fit.
            const bool projective = m.at(3, 0) != 0.0f || m.at(3, 1) != 0.0f;
            if (projective) {
                // 16.16 cannot hold a page's small perspective terms precisely, so the map is
                // fitted as an affine one on every band of kBand rows (exact at the band's corners).
                constexpr int kBand = 8;
                const auto at = [&](double x, double y, double& u, double& w) {
                    const auto& h = pixelToFrame.m;
                    const double q = h[2][0] * x + h[2][1] * y + h[2][2];
                    u = (h[0][0] * x + h[0][1] * y + h[0][2]) / q;
                    w = (h[1][0] * x + h[1][1] * y + h[1][2]) / q;
                };
                for (int by = o->y0; by < o->y1; by += kBand) {
                    auto band = newOp();
                    band->x0 = o->x0; band->x1 = o->x1; band->y0 = by; band->y1 = std::min(o->y1, by + kBand);
                    // Samples are taken at pixel centres. A box from x = 100 to 300 is measured at
                    // 100.5 and 299.5, 199 pixels apart; a full band is 7 rows apart from first to
                    // last centre.
                    const double ax = band->x0 + 0.5, bx = band->x1 - 0.5, ay = by + 0.5, cy = band->y1 - 0.5;
                    double u0, w0, u1, w1, u2, w2;
                    at(ax, ay, u0, w0);
                    at(bx, ay, u1, w1);
                    at(ax, cy, u2, w2);
                    // A box one pixel wide or a band one row high has both samples at the same
                    // point; the divisor of 1 then gives a slope of 0 instead of 0 / 0.
                    const double dx = std::max(bx - ax, 1.0), dy = std::max(cy - ay, 1.0);
                    M3 affine;
                    // Texels per pixel along x and y. The offsets below take off half a step each
                    // way, so that the first pixel's centre at (0.5, 0.5) lands exactly on u0, w0.
                    affine.m[0][0] = (u1 - u0) / dx; affine.m[1][0] = (w1 - w0) / dx;
                    affine.m[0][1] = (u2 - u0) / dy; affine.m[1][1] = (w2 - w0) / dy;
                    // Relative to the band's corner pixel (the composite's source origin).
                    affine.m[0][2] = u0 - affine.m[0][0] * 0.5 - affine.m[0][1] * 0.5;
                    affine.m[1][2] = w0 - affine.m[1][0] * 0.5 - affine.m[1][1] * 0.5;
                    band->transform = toPixman(affine, false);
                    band->hasTransform = true;
                    band->src = o->src;
                    // Each band gets a mask of its own because each Op releases its mask; the
                    // source is shared and borrowed.
                    band->mask = maskOf();
                    m_ops.push_back(std::move(band));
                }
                // `o` served only as a template for the bands and is dropped here; it owns no
                // image.
                continue;
            }
            // Relative to the box's corner so the 16.16 entries keep their precision.
            const M3 shifted = mul(pixelToFrame, M3{{{1, 0, double(o->x0)}, {0, 1, double(o->y0)}, {0, 0, 1}}});
            o->transform = toPixman(shifted, false);
            o->hasTransform = true;
            o->mask = maskOf();
            m_ops.push_back(std::move(o));
            continue;
        }
        // Triangle lists: one pixman triangle each, with its own affine pixel → texel map.
        const double tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
        // An incomplete group of one or two indices at the end is ignored.
        for (size_t i = 0; i + 2 < c->indices.size(); i += 3) {
            const Vertex* tv[3];
            bool ok = true;
            for (int k = 0; k < 3; ++k) {
                const size_t idx = c->indices[i + static_cast<size_t>(k)];
                // An index beyond the vertices leaves tv[k] unset, so `ok` must be tested before
                // the pointers are read.
                if (idx >= c->vertices.size()) ok = false;
                else tv[k] = &c->vertices[idx];
            }
            if (!ok) continue;
            double px[3], py[3];
            for (int k = 0; k < 3; ++k) {
                const auto& gm = g.m;
                const double w = gm[2][0] * tv[k]->x + gm[2][1] * tv[k]->y + gm[2][2];
                // One vertex at or behind the viewer drops the whole triangle; it is not cut at
                // the near side.
                if (!(w > 1e-3)) ok = false;
                px[k] = (gm[0][0] * tv[k]->x + gm[0][1] * tv[k]->y + gm[0][2]) / w;
                py[k] = (gm[1][0] * tv[k]->x + gm[1][1] * tv[k]->y + gm[1][2]) / w;
            }
            if (!ok) continue;
            const double x1 = px[1] - px[0], y1 = py[1] - py[0], x2 = px[2] - px[0], y2 = py[2] - py[0];
            const double det = x1 * y2 - x2 * y1;
            // The determinant is twice the signed area in pixels; a triangle without area has no
            // map to solve.
            if (std::abs(det) < 1e-9) continue;
            auto o = newOp();
            o->triangle = true;
            o->tri = {{pixman_double_to_fixed(px[0]), pixman_double_to_fixed(py[0])},
                      {pixman_double_to_fixed(px[1]), pixman_double_to_fixed(py[1])},
                      {pixman_double_to_fixed(px[2]), pixman_double_to_fixed(py[2])}};
            if (tex) {
                double tu[3], tvv[3];
                for (int k = 0; k < 3; ++k) { tu[k] = tv[k]->u * tw; tvv[k] = tv[k]->v * th; }
                const double u1 = tu[1] - tu[0], u2 = tu[2] - tu[0], v1 = tvv[1] - tvv[0], v2 = tvv[2] - tvv[0];
                M3 h;
                // The same solution as for quads, but straight from screen pixels to texels, so
                // perspective is followed at the three corners and linear in between.
                h.m[0][0] = (u1 * y2 - u2 * y1) / det;
                h.m[0][1] = (u2 * x1 - u1 * x2) / det;
                h.m[1][0] = (v1 * y2 - v2 * y1) / det;
                h.m[1][1] = (v2 * x1 - v1 * x2) / det;
                h.m[0][2] = tu[0] - h.m[0][0] * px[0] - h.m[0][1] * py[0];
                h.m[1][2] = tvv[0] - h.m[1][0] * px[0] - h.m[1][1] * py[0];
                // Not shifted to a corner as for quads: pixman lines the source up with the
                // target's origin for triangles, so the map takes absolute pixels.
                o->transform = toPixman(h, false);
                o->hasTransform = true;
                // The -1 asks for the whole page with its edge texels repeated.
                o->src = imageOf(tex, -1, 0, 0, 0);
            } else {
                // Without a texture the first vertex's colour fills the triangle. This image is
                // not cached, so the operation owns it.
                o->src = solid(raster::premultiplied(tv[0]->color));
                o->ownSrc = true;
            }
            m_ops.push_back(std::move(o));
        }
    }
}

void PixmanReplay::drawFrame() {
    m_frame.clear({0, 0, 0, 255});
    for (const auto& o : m_ops) {
        if (o->clipped) {
            pixman_region32_t region;
            pixman_region32_init_rect(&region, o->cx0, o->cy0, static_cast<unsigned>(o->cx1 - o->cx0),
                                      static_cast<unsigned>(o->cy1 - o->cy0));
            // pixman copies the region, so the local one can be released at once.
            pixman_image_set_clip_region32(m_dst, &region);
            pixman_region32_fini(&region);
        }
        // Set for every operation, because cached images are shared and would still carry the
        // transform of their previous use.
        pixman_image_set_transform(o->src, o->hasTransform ? &o->transform : nullptr);
        if (o->triangle) {
            pixman_composite_triangles(o->op, o->src, m_dst, PIXMAN_a8, 0, 0, 0, 0, 1, &o->tri);
        } else {
            pixman_image_composite32(o->op, o->src, o->mask, m_dst, 0, 0, 0, 0, o->x0, o->y0, o->x1 - o->x0, o->y1 - o->y0);
        }
        // Otherwise the clip would stay on the target and cut the next operation that has none.
        if (o->clipped) pixman_image_set_clip_region32(m_dst, nullptr);
    }
}

}  // namespace zv::bench
