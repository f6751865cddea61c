// The rasterizer against pixman as an oracle for affine picture draws.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <utility>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv {
namespace {

// Draws pictures over a 1024 × 768 gradient and compares the frames with pixman's and with one
// another. A Placement describes one picture: drawWithRenderer and pictureAsTriangles turn it into
// a node-to-world transform, while pixelToTexel works out the inverse map that drawWithPixman
// needs. Pixman may differ by two per channel because its rounding is its own, but the kernel
// tiers must agree with each other exactly. The tier is shared state, set before each group of
// draws. Most checks are paired with one that the draw changed the frame, so that two untouched
// frames cannot pass.
constexpr int kW = 1024, kH = 768;

// Shared by both renderers, so each must read it the same way. A negative scale mirrors the
// picture, and the clockwise angle is negated wherever it goes to Mat4::rotationZ.
struct Placement {
    const char* name;
    int texW, texH;
    float x, y;          // world position of the picture's centre (y up)
    float sx, sy;        // scale
    float degrees;       // clockwise
    uint8_t opacity;
    bool additive;
};

// Pixman's transform is 16.16 fixed point, so it is written relative to the picture's centre
// pixel (the composite's source offset), where coordinates and hence its rounding stay small.
struct PixmanPlacement {
    pixman_transform_t transform;
    // The whole pixel at or just before the centre; the fraction cut off stays in the transform's
    // constant column.
    int originX, originY;
};

// Rounds to the nearest step instead of cutting off: 1 / 1.26 is 52012.7 steps and becomes 52013.
// The value must stay within ±32768 to fit the 32-bit fixed type.
pixman_fixed_t toPixmanFixed(double v) { return static_cast<pixman_fixed_t>(std::lround(v * 65536.0)); }

// Pixel (x right, y down) to texel for a centred picture under translate · rotate · scale.
PixmanPlacement pixelToTexel(const Placement& p) {
    const double r = p.degrees * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
    // world = t + R·S·node with R clockwise in a y-up space; node → texel: u = x + w/2,
    // v = h/2 − y; pixel → world: (px, H − py). So node = S⁻¹ · R⁻¹ · (world − t).
    const double a = c / p.sx, b = -s / p.sx, d = s / p.sy, e = c / p.sy;  // rows of S⁻¹·R⁻¹
    // Putting world y = H − py into the inverse flips the sign of the py term. For the 150 × 200
    // picture at (400, 300), unscaled, u = px − 400 + 75, so pixel 400 falls on texel 75, the
    // middle.
    const double ux = a, uy = -b, uc = -a * p.x + b * (kH - p.y) + p.texW / 2.0;
    const double vx = -d, vy = e, vc = d * p.x - e * (kH - p.y) + p.texH / 2.0;
    PixmanPlacement out;
    // A centre at (300.5, 400.25) gives the origin (300, 367), as H − y is 367.75.
    out.originX = static_cast<int>(p.x);
    out.originY = static_cast<int>(kH - p.y);
    // Leaves the bottom row at 0 0 1, which keeps the map affine; only the upper two rows are
    // filled in below.
    pixman_transform_init_identity(&out.transform);
    auto& m = out.transform.matrix;
    m[0][0] = toPixmanFixed(ux);
    m[0][1] = toPixmanFixed(uy);
    // The map's value at the origin pixel, since pixman will count pixels from there. In the
    // unscaled 150 × 200 case the constants are just 75 and 100 instead of -325 and -368.
    m[0][2] = toPixmanFixed(uc + ux * out.originX + uy * out.originY);
    m[1][0] = toPixmanFixed(vx);
    m[1][1] = toPixmanFixed(vy);
    m[1][2] = toPixmanFixed(vc + vx * out.originX + vy * out.originY);
    return out;
}

void drawWithPixman(const Placement& p, std::vector<uint8_t>& texels, Framebuffer& fb) {
    // The image works directly on the caller's texels, and the destination on the frame's own
    // pixels, so both must stay alive until the unrefs below. The stride is in bytes, four to a
    // pixel.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8b8g8r8, p.texW, p.texH,
                                                   reinterpret_cast<uint32_t*>(texels.data()), p.texW * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, fb.width, fb.height,
                                                   reinterpret_cast<uint32_t*>(fb.pixels.data()), fb.width * 4);
    const PixmanPlacement placement = pixelToTexel(p);
    pixman_image_set_transform(src, &placement.transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_t* mask = nullptr;
    if (p.opacity != 255) {
        // Pixman's colours have 16 bits a channel: times 257 takes 255 to exactly 65535 and 128 to
        // 32896. Only the alpha of the mask matters here.
        const pixman_color_t color{0, 0, 0, static_cast<uint16_t>(p.opacity * 257)};
        mask = pixman_image_create_solid_fill(&color);
    }
    // The negative source offset makes the origin pixel sample the transform at (0, 0), matching
    // the constants from pixelToTexel. The composite covers the whole frame, and pixels that map
    // outside the picture get nothing.
    pixman_image_composite32(p.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src, mask, dst, -placement.originX,
                             -placement.originY, 0, 0, 0, 0, fb.width, fb.height);
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void drawWithRenderer(const Placement& p, const Texture* texture, Framebuffer& fb) {
    // The rightmost factor acts first: scale, then turn, then move. pixelToTexel undoes these in
    // the opposite order, so a change here needs the same change there.
    const Mat4 transform = Mat4::translation(p.x, p.y, 0) * Mat4::rotationZ(-p.degrees) * Mat4::scaling(p.sx, p.sy, 1);
    // Centred on the node's origin, so that turning and scaling happen about the picture's middle.
    const Rect rect(-p.texW / 2.0f, -p.texH / 2.0f, static_cast<float>(p.texW), static_cast<float>(p.texH));
    Renderer renderer;
    renderer.beginFrame();
    renderer.submit(makeQuad(texture, rect, Color4B(255, 255, 255, p.opacity), transform, 0,
                             p.additive ? BlendFunc::additive() : BlendFunc::normal()));
    renderer.render(fb);
}

TEST(Rasterizer, AffinePictureDrawsMatchPixmanWithinTwoPerChannel) {
    testpics::PoolDrain drain;
    const Placement cases[] = {
        {"untransformed at whole pixels", 150, 200, 400, 300, 1, 1, 0, 255, false},
        {"half-pixel offset", 120, 160, 300.5f, 400.25f, 1, 1, 0, 255, false},
        {"stretched in x only", 256, 192, 512, 384, 1.008f, 1, 0, 255, false},
        {"scale 1.26 about the centre", 256, 192, 512, 384, 1.26f, 1.26f, 0, 255, false},
        {"magnified six times", 64, 48, 500, 380, 6, 6, 0, 200, false},
        {"minified to 0.6", 200, 120, 700, 200, 0.6f, 0.6f, 0, 255, false},
        {"mirrored in x", 90, 70, 200, 600, -1.4f, 1, 0, 255, false},
        {"garland: 0.6 and 5°", 40, 60, 130, 650, 0.6f, 0.6f, 5, 255, false},
        {"37° at half opacity", 200, 120, 512, 384, 1, 1, 37, 128, false},
        {"quarter turn", 80, 80, 900, 100, 1, 1, 90, 255, false},
        {"non-uniform scale, -120°", 120, 100, 600, 500, 1.5f, 0.7f, -120, 230, false},
        {"additive particle", 32, 32, 333, 222, 1.3f, 1.3f, 20, 160, true},
        {"hanging off the corner", 300, 300, 10, 10, 1.1f, 1.1f, 10, 255, false},
        {"magnified over the top edge", 100, 80, 60, 740, 3.3f, 2.7f, 0, 255, false},
        {"mirrored in y, magnified", 90, 70, 300, 300, 1.7f, -2.2f, 0, 255, false},
        {"additive, magnified", 48, 40, 700, 500, 2.5f, 2.5f, 0, 180, true},
    };
    // The kernels differ only in width and instructions: all give the very same pixels.
    std::vector<Framebuffer> wideFrames;
    // The eight-pixel kernels, the SSSE3 ones, the SSE2 ones (each where the CPU has them) and
    // the plain C++ ones every CPU has.
    const std::pair<raster::KernelTier, const char*> tiers[] = {
        {raster::KernelTier::Avx2, ", wide kernels"},
        {raster::KernelTier::Ssse3, ", SSSE3 kernels"},
        {raster::KernelTier::Sse2, ", SSE2 kernels"},
        {raster::KernelTier::Portable, ", portable kernels"},
    };
    // Avx2 must come first, because its pass fills wideFrames for the others to be compared with.
    // On a CPU without it the tier is capped, and that pass holds the widest kernels there are.
    for (const auto& [tier, tierName] : tiers) {
    const bool wide = tier == raster::KernelTier::Avx2;
    const raster::KernelTier previous = raster::setKernelTier(tier);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Placement& p = cases[i];
        SCOPED_TRACE(std::string(p.name) + tierName);
        std::vector<uint8_t> texels = testpics::softBlob(p.texW, p.texH, 3);
        Ref<Texture> texture = Texture::createWithPixels(p.texW, p.texH, texels, "blob");
        ASSERT_TRUE(texture);
        // Both renderers start from the same backdrop, so any difference comes from the draw
        // alone.
        Framebuffer ours = testpics::gradientBackdrop(kW, kH), theirs = ours;
        const Framebuffer before = ours;
        drawWithRenderer(p, texture.get(), ours);
        drawWithPixman(p, texels, theirs);
        EXPECT_LE(testpics::maxChannelDifference(ours, theirs), 2);
        EXPECT_GT(testpics::maxChannelDifference(ours, before), 20) << "the draw changed nothing";
        // Frames are stored in case order, so index i in a later pass finds the same placement.
        if (wide) wideFrames.push_back(ours);
        else EXPECT_EQ(testpics::maxChannelDifference(ours, wideFrames[i]), 0);
    }
    raster::setKernelTier(previous);
    }
}

// A picture as a skeleton draws it: its corners as a triangle list, with indices either as one
// quad (BL, UL, UR, BR: 0 1 2, 2 3 0) or as two triangles split the other way.
DrawCommand pictureAsTriangles(const Placement& p, const Texture* texture, bool asQuad) {
    DrawCommand c;
    c.texture = texture;
    c.transform = Mat4::translation(p.x, p.y, 0) * Mat4::rotationZ(-p.degrees) * Mat4::scaling(p.sx, p.sy, 1);
    const float hw = p.texW / 2.0f, hh = p.texH / 2.0f;
    const Color4B color(255, 255, 255, p.opacity);
    // Texture v runs downwards while y runs up, so the bottom corners get v = 1 and the top ones v
    // = 0.
    c.vertices = {{-hw, -hh, 0, 1, color}, {-hw, hh, 0, 0, color}, {hw, hh, 1, 0, color}, {hw, -hh, 1, 1, color}};
    // The first list cuts the rectangle from bottom left to upper right, the second from upper
    // left to bottom right. Both cover the same area with no overlap, so a translucent picture is
    // not blended twice.
    c.indices = asQuad ? std::vector<uint16_t>{0, 1, 2, 2, 3, 0} : std::vector<uint16_t>{0, 1, 3, 1, 2, 3};
    c.blend = p.additive ? BlendFunc::additive() : BlendFunc::normal();
    return c;
}

TEST(Rasterizer, TriangleListsMatchPixmanInsideAndGiveTheSamePixelsOnEveryTier) {
    testpics::PoolDrain drain;
    const Placement cases[] = {
        {"upright", 120, 90, 400.25f, 300.5f, 1, 1, 0, 255, false},
        {"17° arm", 160, 60, 512, 384, 1, 1, 17, 255, false},
        {"minified, -120°", 200, 140, 300, 500, 0.6f, 0.45f, -120, 200, false},
        {"magnified 2.5, 33°", 48, 40, 700, 400, 2.5f, 2.5f, 33, 255, false},
        {"mirrored, 95°", 100, 80, 200, 200, -1.3f, 1, 95, 255, false},
        {"additive glow", 64, 64, 800, 600, 1.4f, 1.4f, 60, 180, true},
    };
    const raster::KernelTier tiers[] = {raster::KernelTier::Avx2, raster::KernelTier::Ssse3, raster::KernelTier::Sse2,
                                        raster::KernelTier::Portable};
    for (const Placement& p : cases) {
        SCOPED_TRACE(p.name);
        std::vector<uint8_t> texels = testpics::softBlob(p.texW, p.texH, 5);
        Ref<Texture> texture = Texture::createWithPixels(p.texW, p.texH, texels, "blob");
        Framebuffer theirs = testpics::gradientBackdrop(kW, kH);
        const Framebuffer before = theirs;
        drawWithPixman(p, texels, theirs);
        const PixmanPlacement map = pixelToTexel(p);
        std::vector<Framebuffer> frames;
        // Frames 0 to 3 are the quad on the four tiers, widest first, and 4 to 7 the other split;
        // the limits below depend on this order.
        for (bool asQuad : {true, false}) {
            for (raster::KernelTier tier : tiers) {
                const raster::KernelTier previous = raster::setKernelTier(tier);
                Framebuffer ours = before;
                Renderer renderer;
                renderer.beginFrame();
                renderer.submit(pictureAsTriangles(p, texture.get(), asQuad));
                renderer.render(ours);
                raster::setKernelTier(previous);
                frames.push_back(std::move(ours));
            }
        }
        // Every tier agrees exactly; split the other way, the picture differs only by rounding.
        for (size_t i = 1; i < frames.size(); ++i) {
            // With four tiers, frames 1 to 3 must equal frame 0, while 4 to 7 may be off by two.
            const int limit = i < std::size(tiers) ? 0 : 2;  // other rows start the stepping elsewhere
            EXPECT_LE(testpics::maxChannelDifference(frames[i], frames[0]), limit) << "frame " << i;
        }
        // Inside the picture (two texels in from its edge) the samples are pixman's.
        int inside = 0, worst = 0;
        const auto& m = map.transform.matrix;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Samples are taken at pixel centres, hence the half, and measured from the origin
                // because the matrix is written relative to it.
                const double px = x + 0.5 - map.originX, py = y + 0.5 - map.originY;
                const double u = (m[0][0] * px + m[0][1] * py + m[0][2]) / 65536.0;
                const double v = (m[1][0] * px + m[1][1] * py + m[1][2]) / 65536.0;
                // Also drops every pixel outside the picture. Near the border the triangles' edges
                // and pixman's filtering against emptiness may treat a partly covered pixel
                // differently, so only the interior is held to the limit.
                if (u < 2 || v < 2 || u > p.texW - 2 || v > p.texH - 2) continue;
                ++inside;
                const Color4B a = frames[0].at(x, y), b = theirs.at(x, y);
                // The channels widen to int before the subtraction, so a negative difference
                // survives for std::abs.
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            }
        // Without enough pixels inside, worst would stay 0 and prove nothing.
        EXPECT_GT(inside, 500);
        EXPECT_LE(worst, 2);
    }
}

// Turned pictures and pictures in perspective (the book's pages, a sheet turning over the spine)
// go through the gathering sampler, fused with the blend on the wider tiers: every tier must give
// the pixels of the plain C++ one, translucent, tinted, added and past the frame's edge alike.
TEST(Rasterizer, TurnedAndPerspectivePicturesGiveTheSamePixelsOnEveryTier) {
    testpics::PoolDrain drain;
    std::vector<uint8_t> texels = testpics::softBlob(150, 110, 6);
    Ref<Texture> texture = Texture::createWithPixels(150, 110, texels, "blob");
    const Mat4 centre = Mat4::translation(500.3f, 380.6f, 0);
    const struct {
        const char* name;
        Mat4 transform;
        Color4B colour;
        BlendFunc blend;
    } cases[] = {
        {"turned", centre * Mat4::rotationZ(23) * Mat4::scaling(2.1f, 1.7f, 1), {255, 255, 255, 255}, BlendFunc::normal()},
        {"turned, translucent and tinted", centre * Mat4::rotationZ(-61) * Mat4::scaling(1.3f, 1.3f, 1), {200, 120, 255, 140},
         BlendFunc::normal()},
        {"turned and added", centre * Mat4::rotationZ(12) * Mat4::scaling(0.7f, 0.9f, 1), {255, 255, 255, 200}, BlendFunc::additive()},
        {"tilted", centre * Mat4::rotationY(48) * Mat4::rotationX(-22) * Mat4::scaling(3, 3, 1), {255, 255, 255, 255},
         BlendFunc::normal()},
        {"turning over the spine, translucent", centre * Mat4::rotationX(-20) * Mat4::rotationY(-93) * Mat4::scaling(3, 4, 1),
         {255, 255, 255, 180}, BlendFunc::normal()},
        {"leaning back, past the edge", Mat4::translation(60.5f, 700.2f, 0) * Mat4::rotationX(-35) * Mat4::scaling(4, 3, 1),
         {255, 255, 255, 255}, BlendFunc::normal()},
    };
    const raster::KernelTier previous = raster::kernelTier();
    for (const auto& c : cases) {
        const DrawCommand command = makeQuad(texture.get(), Rect(-75, -55, 150, 110), c.colour, c.transform, 0, c.blend);
        const Mat4 projection = Renderer::defaultProjection(kW, kH, kW, kH);
        Framebuffer reference;
        // Portable goes first to supply the reference. Tiers the CPU lacks are not skipped:
        // setKernelTier caps them, and they repeat the widest one's draw.
        for (raster::KernelTier tier : {raster::KernelTier::Portable, raster::KernelTier::Sse2, raster::KernelTier::Ssse3,
                                        raster::KernelTier::Avx2}) {
            raster::setKernelTier(tier);
            Framebuffer fb = testpics::gradientBackdrop(kW, kH);
            // Calls the rasterizer directly, without a Renderer, with the full frame as the clip,
            // so what leans past the edge is cut there.
            raster::drawCommand(command, projection, fb, {0, 0, kW, kH});
            if (tier == raster::KernelTier::Portable) {
                EXPECT_GT(testpics::maxChannelDifference(fb, testpics::gradientBackdrop(kW, kH)), 20) << c.name;
                reference = fb;
            } else {
                EXPECT_EQ(testpics::maxChannelDifference(fb, reference), 0) << c.name << " on " << raster::kernelTierName(tier);
            }
        }
    }
    raster::setKernelTier(previous);
}

TEST(Rasterizer, PartsOfOneBatchKeepTheirOwnColours) {
    testpics::PoolDrain drain;
    std::vector<uint8_t> texels = testpics::softBlob(64, 64, 9);
    Ref<Texture> texture = Texture::createWithPixels(64, 64, texels, "blob");
    // The centres are about 124 apart and each picture reaches at most 54 from its own, so the two
    // do not overlap.
    const Placement left{"left", 64, 64, 300, 300, 1.2f, 1.2f, 25, 255, false};
    const Placement right{"right", 64, 64, 420, 330, 1.2f, 1.2f, -40, 255, false};
    DrawCommand a = pictureAsTriangles(left, texture.get(), true), b = pictureAsTriangles(right, texture.get(), true);
    // Replaces the white of pictureAsTriangles with colours that differ in tint and in alpha, so a
    // batch drawn in a single colour would show.
    for (Vertex& v : a.vertices) v.color = {255, 128, 64, 200};
    for (Vertex& v : b.vertices) v.color = {64, 255, 255, 255};
    // One command holding both parts (the second part's vertices moved into the first's space).
    DrawCommand batch = a;
    for (Vertex v : b.vertices) {
        // The batch has one transform, that of the first part. Taking each corner to the world and
        // back through the inverse of that transform makes the later draw land it where b would
        // have put it.
        const Vec4 w = a.transform.inverted().apply(b.transform.apply({v.x, v.y, 0, 1}));
        v.x = w.x;
        v.y = w.y;
        batch.vertices.push_back(v);
    }
    // The second part's corners follow the first part's four, so its indices 0 to 3 become 4 to 7;
    // unshifted, they would draw the first picture again.
    for (uint16_t i : b.indices) batch.indices.push_back(static_cast<uint16_t>(i + 4));
    Framebuffer separate = testpics::gradientBackdrop(kW, kH), together = separate;
    Renderer r;
    r.beginFrame();
    r.submit(a);
    r.submit(b);
    r.render(separate);
    r.beginFrame();
    r.submit(batch);
    r.render(together);
    // The corners took a round trip through an inverse in floating point, so one step of rounding
    // is allowed.
    EXPECT_LE(testpics::maxChannelDifference(separate, together), 1);
    EXPECT_GT(testpics::maxChannelDifference(together, testpics::gradientBackdrop(kW, kH)), 40);
}

}  // namespace
}  // namespace zv
