// Drawing only what changed: a frame drawn over the previous one, redrawing the damaged
// rectangles, must be the very picture a whole redraw makes, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/render/FrameDamage.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv {
namespace {

using raster::ClipRect;
using raster::KernelTier;

constexpr int kW = 256, kH = 192;  // pixels of a 1024 × 768 design, a quarter each way
const Color4B kClear{10, 20, 30, 255};

// Keeps the kernel tier that was set when the scope began and puts it back at its end. The tier is
// a setting of the whole rasterizer, so a test that switches it must restore it on each way out,
// including the early return of a failed ASSERT.
struct TierScope {
    KernelTier saved = raster::kernelTier();
    ~TierScope() { raster::setKernelTier(saved); }
};
const KernelTier kTiers[] = {KernelTier::Portable, KernelTier::Sse2, KernelTier::Ssse3, KernelTier::Avx2};

// The design stays 1024 × 768 whatever the frame's size, so w and h change only how many pixels a
// design unit takes. At the default size four units make one pixel.
Mat4 projection(int w = kW, int h = kH) { return Renderer::defaultProjection(1024, 768, w, h); }

// The pictures the scenes use: opaque (an occluder, a kept background), soft-edged translucent
// ones with transparent margins, and a small one drawn at one texel a pixel.
struct Pictures {
    // The tests pick pictures by their place in this list, so the order matters: 0 and 3 are the
    // opaque ones. Picture 4 has the size of picture 1 but another seed, so swapping the two
    // changes the texels and leaves the geometry alone. The list holds the references that keep
    // the textures alive, and must outlast the commands made from them.
    std::vector<Ref<Texture>> all;
    Pictures() {
        all.emplace_back(Texture::createWithPixels(96, 72, testpics::softBlob(96, 72, 1, true), "opaque"));
        all.emplace_back(Texture::createWithPixels(64, 48, testpics::softBlob(64, 48, 2), "blob"));
        all.emplace_back(Texture::createWithPixels(40, 60, testpics::softBlob(40, 60, 3), "tall"));
        all.emplace_back(Texture::createWithPixels(32, 32, testpics::softBlob(32, 32, 4, true), "tile"));
        all.emplace_back(Texture::createWithPixels(64, 48, testpics::softBlob(64, 48, 5), "blob-again"));
    }
    // The index wraps around the five pictures, so 5 gives picture 0 again. The pointer is
    // borrowed from the list.
    const Texture* operator[](int i) const { return all[static_cast<size_t>(i) % all.size()].get(); }
};

// The kind picks the path in commandOf(): Picture and Flat become quads, Flat without a texture,
// while the two meshes share one grid and differ only in their vertex colours.
enum class Kind { Picture, Mesh, ColouredMesh, Flat };

// One thing on screen, in design units.
struct Thing {
    Kind kind = Kind::Picture;
    int picture = 1;
    float x = 100, y = 100, w = 200, h = 150;
    float angle = 0, tilt = 0, lean = 0;  // about z, and about y and x (perspective)
    // Becomes the command's global z, the drawing order. Things with the same z are told apart by
    // their place in the list, which some of the sequences below swap on purpose.
    float z = 0;
    uint8_t alpha = 255;
    BlendFunc blend = BlendFunc::normal();
    // The scissor rectangle counts only while this is set; commandOf() leaves the command's
    // scissor untouched otherwise.
    bool scissored = false;
    Rect scissor;
};

// Turns a thing into the command the renderers take. It is built from the thing alone, so calling
// it twice with an unchanged thing gives equal commands, which lets a test submit the same scene
// to two renderers or draw it again as an unchanged frame.
DrawCommand commandOf(const Thing& t, const Pictures& pics) {
    const Mat4 transform = Mat4::translation(t.x, t.y, 0) * Mat4::rotationZ(t.angle) * Mat4::rotationY(t.tilt) *
                           Mat4::rotationX(t.lean);
    const Color4B colour{255, 255, 255, t.alpha};
    if (t.kind == Kind::Picture || t.kind == Kind::Flat) {
        DrawCommand c = makeQuad(t.kind == Kind::Flat ? nullptr : pics[t.picture], Rect(0, 0, t.w, t.h),
                                 t.kind == Kind::Flat ? Color4B{200, 90, 40, t.alpha} : colour, transform, t.z, t.blend);
        if (t.scissored) c.scissor = t.scissor;
        return c;
    }
    // A 3 × 3 grid of vertices with its middle pushed off the grid, as a skeleton's meshes bend.
    DrawCommand c;
    c.texture = pics[t.picture];
    c.transform = transform;
    c.globalZ = t.z;
    c.blend = t.blend;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Vertex v;
            // Only the centre vertex moves sideways, by 0.13 of the width: in a mesh 600 wide it
            // lies at 378 instead of 300. The four cells then differ in shape, and the texture is
            // stretched differently in each.
            v.x = t.w * i / 2 + (i == 1 && j == 1 ? t.w * 0.13f : 0);
            // The middle column is spread up and down by 0.07 of the height. In a mesh 500 high
            // its ends lie at -35 and 535, so the mesh reaches beyond its own w × h rectangle and
            // bounds taken from that rectangle would be too small.
            v.y = t.h * j / 2 + (i == 1 ? t.h * 0.07f * (j - 1) : 0);
            v.u = i / 2.0f;
            // v runs against y: the row at y = 0 takes v = 1 and the top row v = 0.
            v.v = 1 - j / 2.0f;
            // Red takes 120, 180 and 240 across the columns and blue 0, 90 and 180 up the rows.
            // All of them fit a byte, and no two neighbouring vertices share a colour, so the
            // colour has to be interpolated over every triangle.
            v.color = t.kind == Kind::ColouredMesh ? Color4B{static_cast<uint8_t>(120 + 60 * i), 255, static_cast<uint8_t>(90 * j), t.alpha}
                                                   : colour;
            c.vertices.push_back(v);
        }
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // a is the cell's first vertex in a grid three wide, so a + 1 is its neighbour and a +
            // 3 the vertex in the next row. The cell at i = j = 1 has a = 4 and gives the
            // triangles 4, 5, 7 and 7, 5, 8. The four cells make 24 indices.
            const auto a = static_cast<uint16_t>(j * 3 + i);
            const uint16_t tri[6] = {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3),
                                     static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 4)};
            c.indices.insert(c.indices.end(), tri, tri + 6);
        }
    if (t.scissored) c.scissor = t.scissor;
    return c;
}

// The full-screen opaque background every scene has, a little larger than the screen (the
// kept-picture path, which skips what later opaque pictures hide).
Thing background() {
    Thing t;
    t.picture = 0;
    // Starting at -20 and 1064 wide, the picture ends at 1044: it reaches 20 units, or five
    // pixels, past each side of the screen. No edge of it is visible.
    t.x = -20;
    t.y = -20;
    t.w = 1064;
    t.h = 808;
    // Far below the z of everything else in these tests, so the background is drawn first wherever
    // it stands in the list.
    t.z = -100;
    return t;
}

// Draws frames both ways and compares each: one renderer incrementally into a frame it keeps,
// another clearing and drawing every command.
class TwoWays {
public:
    // Each way has a renderer and a framebuffer of its own, both of the same size. What the
    // incremental renderer remembers of the last frame can thus neither help nor disturb the whole
    // redraw it is measured against.
    explicit TwoWays(int w = kW, int h = kH) : m_inc(w, h), m_full(w, h) {
        m_incremental.setViewProjection(projection(w, h));
        m_whole.setViewProjection(projection(w, h));
    }
    // Both renderers must get the same projection, or their pictures would differ for a reason
    // that has nothing to do with damage.
    void setProjection(const Mat4& p) {
        m_incremental.setViewProjection(p);
        m_whole.setViewProjection(p);
    }
    // The frame's redrawn pixels; fails the test when the two pictures differ.
    uint64_t draw(const std::vector<Thing>& things, const Pictures& pics, const std::string& what) {
        // Both renderers get the same things in the same order, because the order decides between
        // equal z values.
        m_incremental.beginFrame();
        m_whole.beginFrame();
        for (const Thing& t : things) {
            m_incremental.submit(commandOf(t, pics));
            m_whole.submit(commandOf(t, pics));
        }
        // m_inc is not cleared here: it still holds the last frame, and the renderer gets the
        // clear colour to use where it redraws. The other frame is cleared by hand and drawn in
        // full, so it depends on nothing drawn earlier.
        m_incremental.render(m_inc, Redraw::changed, kClear);
        m_full.clear(kClear);
        m_whole.render(m_full);
        // The buffers are compared as a whole first; the pixel by pixel search runs only after a
        // mismatch, to name one place in the message. It stops at the first, so a broken frame
        // gives one failure and not thousands.
        if (m_inc.pixels != m_full.pixels) {
            for (int y = 0; y < m_inc.height; ++y)
                for (int x = 0; x < m_inc.width; ++x)
                    if (!(m_inc.at(x, y) == m_full.at(x, y))) {
                        ADD_FAILURE() << what << ": first differing pixel (" << x << ", " << y << ")";
                        return m_incremental.lastFrameStats().pixelsRedrawn;
                    }
        }
        return m_incremental.lastFrameStats().pixelsRedrawn;
    }
    // Lets a test use the incremental renderer outside draw(), to disturb what it remembers or to
    // read its last damage.
    Renderer& incremental() { return m_incremental; }

private:
    Renderer m_incremental, m_whole;
    Framebuffer m_inc, m_full;
};

// ---- the rasterizer under a clip ------------------------------------------------------------

TEST(FrameDamage, APixelDrawnUnderAClipIsThePixelDrawnWithoutIt) {
    testpics::PoolDrain drain;
    TierScope scope;
    const Pictures pics;
    // Takes the thing by value, so the change lands in a copy and the shared original stays as it
    // was.
    auto with = [](Thing t, auto change) { change(t); return t; };
    auto thing = [](Kind kind, float angle, float tilt, float x, float y, float w, float h, int picture = 1) {
        Thing t;
        t.kind = kind; t.angle = angle; t.tilt = tilt; t.x = x; t.y = y; t.w = w; t.h = h; t.picture = picture;
        return t;
    };
    const struct {
        const char* name;
        Thing thing;
    } cases[] = {
        {"background", background()},
        {"magnified picture", thing(Kind::Picture, 0, 0, 37.3f, 51.1f, 700, 520)},
        {"shrunk picture", thing(Kind::Picture, 0, 0, 13.7f, 9.2f, 150, 90, 0)},
        {"rotated picture", thing(Kind::Picture, 23, 0, 400.5f, 80.2f, 500, 380)},
        {"tilted picture", thing(Kind::Picture, 0, 55, 150.2f, 120.7f, 600, 500)},
        {"tilted and rotated picture", thing(Kind::Picture, 12, -40, 500.2f, 100.7f, 500, 500, 2)},
        {"picture leaning back, as the book's pages", with(thing(Kind::Picture, 0, 0, 100.2f, 80.7f, 800, 500), [](Thing& t) { t.lean = -35; })},
        {"page turned over, leaning back", with(thing(Kind::Picture, 0, -180, 900.2f, 80.7f, 800, 500), [](Thing& t) { t.lean = -35; })},
        {"page turning over the spine", with(thing(Kind::Picture, 0, -93, 512.2f, 100.7f, 450, 560), [](Thing& t) { t.lean = -20; })},
        {"picture reaching behind the eye", thing(Kind::Picture, 0, 84, 100.5f, 50.5f, 1800, 600, 0)},
        {"skeleton-like mesh", thing(Kind::Mesh, 17, 0, 200.4f, 100.9f, 600, 500)},
        {"mesh in perspective", thing(Kind::Mesh, 5, 50, 200.4f, 100.9f, 600, 500)},
        {"mesh with vertex colours", thing(Kind::ColouredMesh, -9, 0, 120.4f, 60.9f, 700, 560)},
        {"flat quad", thing(Kind::Flat, 31, 0, 300.3f, 50.6f, 500, 400)},
    };
    // Odd tiles that start anywhere on a row and in a texel.
    const int tileW = 29, tileH = 17;
    for (KernelTier tier : kTiers) {
        raster::setKernelTier(tier);
        for (const auto& c : cases) {
            const DrawCommand command = commandOf(c.thing, pics);
            // Both frames start from the same backdrop. Translucent pixels blend with what lies
            // below them, so the results can be equal only if the starting pixels are.
            Framebuffer whole = testpics::gradientBackdrop(kW, kH), tiled = whole;
            raster::drawCommand(command, projection(), whole, {0, 0, kW, kH});
            // The tiles meet without overlapping, so a translucent pixel is blended once, as in
            // the whole drawing. The first column covers -5 to 24 and the ninth ends at 256; the
            // twelfth row runs from 187 to 204, past the bottom at 192. Clips that reach outside
            // the frame are tested along with the rest.
            for (int y = 0; y < kH; y += tileH)
                for (int x = -5; x < kW; x += tileW) raster::drawCommand(command, projection(), tiled, {x, y, x + tileW, y + tileH});
            EXPECT_EQ(testpics::maxChannelDifference(whole, tiled), 0) << c.name << " on " << raster::kernelTierName(tier);
            // Nothing outside the bounds damage assumes.
            const ClipRect b = FrameDamage::boundsOf(command, projection(), {0, 0, kW, kH});
            // A fresh backdrop shows which pixels the command changed. The bounds are half-open,
            // so x1 and y1 are already outside.
            const Framebuffer backdrop = testpics::gradientBackdrop(kW, kH);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) {
                        ASSERT_TRUE(whole.at(x, y) == backdrop.at(x, y)) << c.name << " drew (" << x << ", " << y << ") outside its bounds";
                    }
        }
    }
}

// A picture that is mostly transparent margin (a garland's flower, a curtain) damages no more
// than its content and the filter's reach, however it is turned; "add" and "over" alike.
TEST(FrameDamage, APicturesBoundsHoldItsContentNotItsMargin) {
    testpics::PoolDrain drain;
    TierScope scope;
    // 120 × 90 texels, non-zero only in [50, 70) × [30, 48).
    std::vector<uint8_t> px(120 * 90 * 4, 0);
    const std::vector<uint8_t> blob = testpics::softBlob(20, 18, 7, true);
    // Copies the blob row by row, 80 bytes each, into the empty picture. Its first row starts at
    // texel 30 · 120 + 50 = 3650, which is byte 14600.
    for (int y = 0; y < 18; ++y) std::memcpy(&px[((30 + y) * 120 + 50) * 4], &blob[y * 20 * 4], 20 * 4);
    const Ref<Texture> margin = Texture::createWithPixels(120, 90, px, "margin");
    const struct {
        const char* name;
        Mat4 transform;
        BlendFunc blend;
    } cases[] = {
        {"moved", Mat4::translation(300.4f, 200.7f, 0), BlendFunc::normal()},
        {"turned", Mat4::translation(500.4f, 300.7f, 0) * Mat4::rotationZ(37), BlendFunc::normal()},
        {"tilted", Mat4::translation(400.4f, 200.7f, 0) * Mat4::rotationY(50) * Mat4::rotationX(-20), BlendFunc::normal()},
        {"added", Mat4::translation(200.4f, 100.7f, 0) * Mat4::rotationZ(-12), BlendFunc::additive()},
    };
    for (KernelTier tier : kTiers) {
        raster::setKernelTier(tier);
        for (const auto& c : cases) {
            // 480 × 360 units are 120 × 90 pixels, so the picture is drawn at one texel a pixel
            // before it is turned or tilted. The limit checked below is 2700 pixels, against 360
            // of content: room for the turned shape and the filter, but far less than the whole
            // quad.
            const DrawCommand command = makeQuad(margin.get(), Rect(0, 0, 480, 360), {255, 255, 255, 255}, c.transform, 0, c.blend);
            const ClipRect b = FrameDamage::boundsOf(command, projection(), {0, 0, kW, kH});
            // The quad is 120 × 90 pixels here, its content 20 × 18.
            EXPECT_LT(int64_t{b.x1 - b.x0} * (b.y1 - b.y0), 120 * 90 / 4) << c.name;
            const Framebuffer backdrop = testpics::gradientBackdrop(kW, kH);
            Framebuffer fb = backdrop;
            raster::drawCommand(command, projection(), fb, {0, 0, kW, kH});
            int outside = 0, inside = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool changed = !(fb.at(x, y) == backdrop.at(x, y));
                    const bool in = x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                    // Changed pixels are counted on both sides of the bounds. None may lie
                    // outside, and some must lie inside: without the second check a command that
                    // drew nothing would pass.
                    outside += changed && !in ? 1 : 0;
                    inside += changed && in ? 1 : 0;
                }
            EXPECT_EQ(outside, 0) << c.name << " on " << raster::kernelTierName(tier);
            EXPECT_GT(inside, 0) << c.name;
        }
    }
}

// A later opaque picture lets the commands below skip the pixels it hides; those it must then
// cover fully opaque, or what shows there depends on what was drawn below (the clear colour in a
// whole frame, the previous picture in an incremental one).
TEST(FrameDamage, AnOpaquePictureCoversFullyEveryPixelItHides) {
    testpics::PoolDrain drain;
    TierScope scope;
    const Pictures pics;
    auto thing = [](float tilt, float lean, float angle, float x, float y, float w, float h) {
        Thing t;
        t.picture = 0; t.tilt = tilt; t.lean = lean; t.angle = angle; t.x = x; t.y = y; t.w = w; t.h = h;
        return t;
    };
    const struct {
        const char* name;
        Thing thing;
    } cases[] = {
        {"tilted and shrunk", thing(-53.351f, 0, 0, 596.273f, -40.4748f, 128, 128)},
        {"tilted the other way, shrunk", thing(61, 0, 0, 300.5f, 300.25f, 150, 120)},
        {"leaning and turned", thing(20, -45, 15, 500.5f, 200.25f, 200, 160)},
        {"rotated, magnified", thing(0, 0, 33, 400.5f, 200.25f, 600, 450)},
    };
    for (KernelTier tier : kTiers) {
        raster::setKernelTier(tier);
        for (const auto& c : cases) {
            const DrawCommand command = commandOf(c.thing, pics);
            Framebuffer fb(kW, kH);
            // The frame starts with alpha 0, so a pixel the picture misses or covers only in part
            // ends below 255 and is counted.
            fb.clear({0, 0, 0, 0});
            raster::drawCommand(command, projection(), fb, {0, 0, kW, kH});
            raster::Occluder o;
            // occluderOf() may refuse a command. Then it claims to hide nothing, and there is no
            // promise to check.
            if (!raster::occluderOf(command, projection(), {0, 0, kW, kH}, o)) continue;
            int notOpaque = 0;
            for (int y = 0; y < kH; ++y) {
                int x0, x1;
                // The row's cover is half-open, from x0 up to but not including x1. A row with x0
                // at or past x1 hides nothing, and the loop below passes over it.
                o.rowCover(y, x0, x1);
                for (int x = x0; x < x1; ++x) notOpaque += fb.at(x, y).a != 255 ? 1 : 0;
            }
            EXPECT_EQ(notOpaque, 0) << c.name << " on " << raster::kernelTierName(tier);
        }
    }
}

// What an occluder says it hides wholly, it hides pixel by pixel: every rectangle hides() accepts
// (and its box) lies in the pixels its rows cover; a straight picture's box is all of them.
TEST(FrameDamage, AnOccluderHidesOnlyRectanglesItCoversPixelByPixel) {
    const Pictures pics;
    auto thing = [](float angle, float tilt, float x, float y, float w, float h) {
        Thing t;
        t.picture = 0; t.angle = angle; t.tilt = tilt; t.x = x; t.y = y; t.w = w; t.h = h;
        return t;
    };
    const struct {
        const char* name;
        Thing thing;
        bool straight;
    } cases[] = {
        {"the screen exactly", thing(0, 0, 0, 0, 1024, 768), true},
        {"larger than the screen", background(), true},
        {"a panel off whole pixels", thing(0, 0, 300.3f, 200.6f, 400.2f, 300.1f), true},
        {"turned", thing(25, 0, 400.5f, 100.2f, 400, 300), false},
        {"tilted", thing(0, 40, 300.5f, 100.2f, 500, 400), false},
    };
    // The fixed seed gives the same rectangles on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (const auto& c : cases) {
        raster::Occluder o;
        // Here each case must be accepted as an occluder, the turned and tilted ones too; a
        // refusal ends the test.
        ASSERT_TRUE(raster::occluderOf(commandOf(c.thing, pics), projection(), {0, 0, kW, kH}, o)) << c.name;
        std::vector<int> lo(kH), hi(kH);
        int64_t covered = 0;
        for (int y = 0; y < kH; ++y) {
            o.rowCover(y, lo[y], hi[y]);
            // A row without cover may come back with its ends crossed, so its length is held at
            // zero and cannot take away from the sum.
            covered += std::max(0, hi[y] - lo[y]);
        }
        // The yardstick for hides(): a rectangle is covered when every one of its rows lies in the
        // frame and its columns lie within that row's cover. Sticking out of the frame by a single
        // row is enough to fail.
        auto allCovered = [&](const ClipRect& r) {
            for (int y = r.y0; y < r.y1; ++y)
                if (y < 0 || y >= kH || r.x0 < lo[y] || r.x1 > hi[y]) return false;
            return true;
        };
        EXPECT_FALSE(o.box.empty()) << c.name;
        EXPECT_TRUE(o.hides(o.box) && allCovered(o.box)) << c.name;
        if (c.straight) {
            // The box lies within the cover, as checked above, so equal areas mean that the two
            // are the same pixels. A turned or tilted picture has cover outside any such box, so
            // it is not asked for this.
            EXPECT_EQ(int64_t{o.box.x1 - o.box.x0} * (o.box.y1 - o.box.y0), covered) << c.name;
        }
        // The box grown by a pixel on any side, and rectangles anywhere.
        std::vector<ClipRect> rects;
        // Each turn pushes one edge outwards: sides 0 and 1 lower x0 and y0, sides 2 and 3 raise
        // x1 and y1. These four go into the list first, because the check at the end finds them by
        // index.
        for (int side = 0; side < 4; ++side) {
            ClipRect r = o.box;
            (side == 0 ? r.x0 : side == 1 ? r.y0 : side == 2 ? r.x1 : r.y1) += side < 2 ? -1 : 1;
            rects.push_back(r);
        }
        for (int i = 0; i < 2000; ++i) {
            // The corners range from -10 to 265 across and -10 to 201 down, and the sizes from 1 ×
            // 1 to 120 × 90. Some rectangles therefore leave the frame on each side, and hides()
            // must not accept those.
            const int x = static_cast<int>(rng() % (kW + 20)) - 10, y = static_cast<int>(rng() % (kH + 20)) - 10;
            rects.push_back({x, y, x + 1 + static_cast<int>(rng() % 120), y + 1 + static_cast<int>(rng() % 90)});
        }
        int accepted = 0;
        for (const ClipRect& r : rects) {
            if (!o.hides(r)) continue;
            ++accepted;
            ASSERT_TRUE(allCovered(r)) << c.name << ": [" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
        }
        // At least one rectangle must have been accepted, or the loop above would have proved
        // nothing.
        EXPECT_GT(accepted, 0) << c.name;
        if (c.straight) {
            // A straight picture's box is its whole cover, so one more pixel on any side must be
            // refused. For the other shapes a grown box may still be covered, so nothing is asked
            // of them.
            for (int side = 0; side < 4; ++side) EXPECT_FALSE(o.hides(rects[static_cast<size_t>(side)])) << c.name << " side " << side;
        }
    }
}

// Commands under a later opaque picture are cut to what shows of them, or not drawn at all: the
// picture is the one every command drawn whole, in order, makes.
TEST(FrameDamage, CommandsHiddenByALaterOpaquePictureDrawTheSamePicture) {
    testpics::PoolDrain drain;
    TierScope scope;
    const Pictures pics;
    auto with = [](Thing t, auto change) { change(t); return t; };
    Thing mesh;
    mesh.kind = Kind::Mesh; mesh.x = 310.3f; mesh.y = 220.7f; mesh.w = 300; mesh.h = 260; mesh.angle = 9;
    Thing panel;  // opaque, over most of the mesh
    panel.picture = 0; panel.x = 280.2f; panel.y = 200.4f; panel.w = 400; panel.h = 330; panel.z = 5;
    // Covers the screen exactly and keeps the panel's z of 5. Where both are used they tie, and
    // the one later in the list is drawn on top.
    const Thing screen = with(panel, [](Thing& t) { t.x = 0; t.y = 0; t.w = 1024; t.h = 768; });
    const struct {
        const char* name;
        std::vector<Thing> things;
        bool hiddenWholly;  // the panel hides all the mesh may change
    } cases[] = {
        {"a mesh wholly under a panel", {background(), with(mesh, [](Thing& t) { t.w = 160; t.h = 140; t.x = 350; t.y = 260; }), panel}, true},
        {"a mesh reaching out of a panel", {background(), with(mesh, [](Thing& t) { t.x = 420; }), panel}, false},
        {"coloured mesh and pictures under the screen's picture", {background(), with(mesh, [](Thing& t) { t.kind = Kind::ColouredMesh; t.w = 1400; t.h = 1000; t.x = -100; t.y = -80; }), with(panel, [](Thing& t) { t.picture = 1; t.alpha = 120; }), screen}, false},
        {"under a turned panel", {background(), with(mesh, [](Thing& t) { t.w = 120; t.h = 100; t.x = 400; t.y = 330; t.angle = 0; }), with(panel, [](Thing& t) { t.angle = 20; })}, true},
        {"under a tilted panel", {background(), with(mesh, [](Thing& t) { t.kind = Kind::Flat; t.x = 380; }), with(panel, [](Thing& t) { t.tilt = 25; })}, false},
    };
    for (KernelTier tier : kTiers) {
        raster::setKernelTier(tier);
        for (const auto& c : cases) {
            Renderer renderer;
            renderer.setViewProjection(projection());
            renderer.beginFrame();
            // The renderer gets the whole list and decides for itself what to leave out.
            for (const Thing& t : c.things) renderer.submit(commandOf(t, pics));
            Framebuffer culled(kW, kH);
            culled.clear(kClear);
            renderer.render(culled);
            Framebuffer whole(kW, kH);
            whole.clear(kClear);
            // Clears the rasterizer's list of hiding pictures, which is kept between calls. If one
            // were left from the render above, the reference drawing would be cut as well and the
            // comparison would lose its meaning.
            raster::setHiddenBy(nullptr, 0);
            // These calls go straight to the rasterizer, which does not sort, so each case has to
            // list its things in drawing order. The z values -100, 0 and 5 already rise that way.
            for (const Thing& t : c.things) raster::drawCommand(commandOf(t, pics), projection(), whole, {0, 0, kW, kH});
            EXPECT_EQ(testpics::maxChannelDifference(culled, whole), 0) << c.name << " on " << raster::kernelTierName(tier);
            // In these cases entry 1 is the thing below and entry 2 the panel. The check makes
            // sure that the case really is one where the panel hides the full bounds, so that
            // equal pictures say something about skipped commands.
            if (c.hiddenWholly) {
                raster::Occluder o;
                ASSERT_TRUE(raster::occluderOf(commandOf(c.things[2], pics), projection(), {0, 0, kW, kH}, o));
                ASSERT_TRUE(o.hides(FrameDamage::boundsOf(commandOf(c.things[1], pics), projection(), {0, 0, kW, kH}))) << c.name;
            }
        }
    }
}

// ---- frames drawn incrementally -------------------------------------------------------------

TEST(FrameDamage, HandMadeSequencesEqualWholeRedraws) {
    testpics::PoolDrain drain;
    const Pictures pics;
    Thing sprite;
    sprite.x = 300; sprite.y = 200; sprite.w = 180; sprite.h = 140;
    // Taking over the sprite's size and y, the veil starts 50 units to its left and overlaps it,
    // with z 5 against 0. Redrawing the sprite thus means blending the veil over it again.
    Thing veil = sprite;  // translucent, over an opaque picture that later commands cover in part
    veil.picture = 2; veil.alpha = 150; veil.x = 250; veil.z = 5;
    Thing panel;
    panel.picture = 0; panel.x = 500; panel.y = 150; panel.w = 400; panel.h = 400; panel.z = 3;
    Thing cover = panel;  // an opaque picture over part of the panel: an occluder
    // 128 units are 32 pixels, the size of picture 3, so the cover is drawn at one texel a pixel.
    // With z 10 it lies above both the panel and the veil.
    cover.picture = 3; cover.x = 650; cover.y = 300; cover.w = 128; cover.h = 128; cover.z = 10;
    auto moved = [](Thing t, float dx, float dy) { t.x += dx; t.y += dy; return t; };
    auto with = [](Thing t, auto change) { change(t); return t; };
    const Thing bg = background();
    const struct {
        const char* name;
        std::vector<std::vector<Thing>> frames;
        bool local;  // the last frame redraws less than half the picture
    } cases[] = {
        {"moving", {{bg, sprite, veil}, {bg, moved(sprite, 3.3f, -1.7f), veil}, {bg, moved(sprite, 9.1f, 2.2f), veil}}, true},
        {"appearing", {{bg, veil}, {bg, sprite, veil}}, true},
        {"disappearing", {{bg, sprite, veil}, {bg, veil}}, true},
        {"reordered", {{bg, sprite, veil}, {bg, veil, with(sprite, [](Thing& t) { t.z = 9; })}}, true},
        {"same z, swapped in the list", {{bg, sprite, with(veil, [](Thing& t) { t.z = 0; })},
                                         {bg, with(veil, [](Thing& t) { t.z = 0; }), sprite}}, true},
        {"scissor changes", {{bg, with(sprite, [](Thing& t) { t.scissored = true; t.scissor = Rect(320, 210, 90, 60); })},
                             {bg, with(sprite, [](Thing& t) { t.scissored = true; t.scissor = Rect(330, 230, 120, 70); })}},
         true},
        {"translucent over opaque, under an occluder",
         {{bg, panel, veil, cover}, {bg, panel, moved(veil, 180, 40), cover}, {bg, panel, moved(veil, 260, 90), cover}}, true},
        // Straight over the background, whose kept copy skips what the cover hides.
        {"the occluder moves", {{bg, panel, veil, moved(cover, -550, 250)}, {bg, panel, veil, moved(cover, -590.5f, 262.25f)},
                                {bg, panel, veil, moved(cover, -640.5f, 290.25f)}}, true},
        {"texture swapped", {{bg, sprite, veil}, {bg, with(sprite, [](Thing& t) { t.picture = 4; }), veil}}, true},
        {"background swapped", {{bg, sprite}, {with(bg, [](Thing& t) { t.picture = 3; }), sprite}}, false},
        {"background swapped between moves",
         {{bg, sprite}, {bg, moved(sprite, 2, 0)}, {with(bg, [](Thing& t) { t.picture = 3; }), moved(sprite, 4, 0)},
          {with(bg, [](Thing& t) { t.picture = 3; }), moved(sprite, 6, 0)}}, true},
        {"a still picture over the background starts moving",
         {{bg, panel, sprite}, {bg, panel, moved(sprite, 2, 0)}, {bg, moved(panel, 3, 1), moved(sprite, 4, 0)},
          {bg, moved(panel, 6, 2), moved(sprite, 6, 0)}}, true},
        {"a picture tilting", {{bg, with(panel, [](Thing& t) { t.tilt = 10; })}, {bg, with(panel, [](Thing& t) { t.tilt = 25; })}}, true},
        {"a mesh bending", {{bg, with(sprite, [](Thing& t) { t.kind = Kind::Mesh; })},
                            {bg, with(sprite, [](Thing& t) { t.kind = Kind::Mesh; t.angle = 4; })}}, true},
        {"additive glow moving", {{bg, with(veil, [](Thing& t) { t.blend = BlendFunc::additive(); })},
                                  {bg, with(moved(veil, 5.5f, 0), [](Thing& t) { t.blend = BlendFunc::additive(); })}}, true},
    };
    for (const auto& c : cases) {
        // A new pair for each case, so that its first frame has no earlier one to build on.
        TwoWays draw;
        uint64_t redrawn = 0;
        // Each frame is compared inside draw(); only the last frame's count is kept, since the
        // limits below speak of that one.
        for (size_t f = 0; f < c.frames.size(); ++f) redrawn = draw.draw(c.frames[f], pics, std::string(c.name) + " frame " + std::to_string(f));
        if (c.local) {
            // The last two frames differ, so something has to be redrawn, yet less than half the
            // picture: 24576 of 49152 pixels. An incremental renderer that redrew everything would
            // give the right picture and fail here.
            EXPECT_GT(redrawn, 0u) << c.name;
            EXPECT_LT(redrawn, uint64_t{kW} * kH / 2) << c.name;
        }
        // The same frame again changes nothing.
        EXPECT_EQ(draw.draw(c.frames.back(), pics, std::string(c.name) + " again"), 0u) << c.name;
    }
}

// A change under an unchanged opaque picture damages only what shows of it; the cover's own
// coming, going or moving damages what it covers.
TEST(FrameDamage, ChangesUnderAnUnchangedCoverDamageOnlyWhatShows) {
    testpics::PoolDrain drain;
    const Pictures pics;
    auto with = [](Thing t, auto change) { change(t); return t; };
    auto moved = [](Thing t, float dx, float dy) { t.x += dx; t.y += dy; return t; };
    Thing mesh;  // a skeleton zoomed far past the screen, as in a close-up
    mesh.kind = Kind::Mesh; mesh.x = -900; mesh.y = -700; mesh.w = 3000; mesh.h = 2400;
    // The same mesh turned by three degrees, so its outline and its texels move over the whole
    // screen.
    const Thing bent = with(mesh, [](Thing& t) { t.angle = 3; });
    Thing cover = background();  // drawn after the mesh, over the whole screen
    // Reaches 60 units, or 15 pixels, past the screen on each side. Its z of 5 puts it over the
    // mesh at 0 and under the sprite at 9, so a change of the mesh must leave the sprite alone
    // too.
    cover.x = -60; cover.y = -60; cover.w = 1144; cover.h = 888; cover.z = 5;
    // This cover's edges fall on the screen's own edges. Its case allows a tenth of the frame,
    // 4915 pixels, where the larger cover allows none.
    const Thing exact = with(cover, [](Thing& t) { t.x = 0; t.y = 0; t.w = 1024; t.h = 768; });  // the screen exactly
    Thing sprite;
    sprite.x = 300; sprite.y = 200; sprite.w = 180; sprite.h = 140; sprite.z = 9;
    Thing panel;
    panel.picture = 0; panel.x = 500; panel.y = 150; panel.w = 400; panel.h = 400; panel.z = 3;
    Thing under = sprite;  // beneath the panel, moving out from under it
    under.x = 560; under.y = 250; under.z = 1;
    const Thing bg = background();
    // 49152 pixels. Used as a limit it allows a full redraw, so those cases rest on the comparison
    // made in draw().
    const uint64_t frame = uint64_t{kW} * kH;
    const struct {
        const char* name;
        std::vector<std::vector<Thing>> frames;
        uint64_t most;  // the last frame redraws at most this many pixels
    } cases[] = {
        {"a mesh bending under a larger cover", {{bg, mesh, cover}, {bg, bent, cover}}, 0},
        {"a mesh bending under a cover the size of the screen", {{bg, mesh, exact}, {bg, bent, exact}}, frame / 10},
        {"appearing and going under the cover", {{bg, cover, sprite}, {bg, mesh, cover, sprite}, {bg, cover, sprite}}, 0},
        {"moving out from under a panel", {{bg, under, panel}, {bg, moved(under, 30, 0), panel}}, 60 * 40},
        {"the cover moves", {{bg, mesh, panel}, {bg, bent, moved(panel, 9.5f, 3.25f)}}, frame},
        {"the cover goes", {{bg, mesh, cover, sprite}, {bg, bent, cover, sprite}, {bg, bent, sprite}}, frame},
        {"the cover comes", {{bg, under, sprite}, {bg, moved(under, 4, 0), panel, sprite}}, frame},
    };
    for (const auto& c : cases) {
        // The damage is worked out against the frame before, so the frames of a case must go
        // through one and the same pair, in order.
        TwoWays draw;
        uint64_t redrawn = 0;
        for (size_t f = 0; f < c.frames.size(); ++f) redrawn = draw.draw(c.frames[f], pics, std::string(c.name) + " frame " + std::to_string(f));
        EXPECT_LE(redrawn, c.most) << c.name;
    }
}

TEST(FrameDamage, TheWholeFrameIsDrawnWhenThePreviousOneCannotBeTrusted) {
    testpics::PoolDrain drain;
    const Pictures pics;
    const uint64_t whole = uint64_t{kW} * kH;
    Thing sprite;
    const std::vector<Thing> frame = {background(), sprite};
    TwoWays draw;
    // With no earlier frame to build on, all 49152 pixels are drawn; the same list again then
    // costs nothing.
    EXPECT_EQ(draw.draw(frame, pics, "first"), whole);
    EXPECT_EQ(draw.draw(frame, pics, "same"), 0u);
    // A full render in between may have drawn anything below.
    Framebuffer elsewhere(kW, kH);
    // Goes around draw(), so the pair's kept frame is not touched. The renderer must still give up
    // what it remembers, and the next frame is drawn whole.
    draw.incremental().render(elsewhere);
    EXPECT_EQ(draw.draw(frame, pics, "after a full render"), whole);
    // Another projection: every command lands elsewhere.
    draw.setProjection(Mat4::translation(1, 0, 0) * projection());
    EXPECT_EQ(draw.draw(frame, pics, "another projection"), whole);
    // Another target, and damage over most of the frame.
    Framebuffer other(kW, kH);
    // The first frame into a new target is drawn whole, and so is the next one in the old target:
    // the renderer vouches only for the target it drew into last.
    draw.incremental().render(other, Redraw::changed, kClear);
    EXPECT_EQ(draw.incremental().lastFrameStats().pixelsRedrawn, whole);
    EXPECT_EQ(draw.draw(frame, pics, "back in its own target"), whole);
    Thing big = sprite;
    // From (100, 100) this reaches past the screen, leaving 924 × 668 units on it. That is 231 ×
    // 167 = 38577 pixels, about 78 percent of the frame.
    big.w = 1000;
    big.h = 700;
    // Most of the frame changes over the kept background: redrawing that part still costs less.
    EXPECT_LT(draw.draw({background(), big}, pics, "most of the frame"), whole);
    // Most of the frame changes and nothing below it stayed: about a whole redraw's work, so a
    // whole redraw.
    Thing swapped = background();
    swapped.picture = 3;
    Thing moved = big;
    moved.x += 7;
    EXPECT_EQ(draw.draw({swapped, moved}, pics, "most of the frame, background too"), whole);
    // Many small changes spread over the frame, each with a costly mesh behind it: each
    // rectangle would draw the mesh again.
    std::vector<Thing> spread = {background()};
    Thing mesh;
    mesh.kind = Kind::Mesh;
    mesh.x = 0; mesh.y = 0; mesh.w = 1024; mesh.h = 768; mesh.alpha = 200;
    spread.push_back(mesh);
    // Twelve dots of 10 × 10 pixels on a diagonal. They share the mesh's z and stand after it in
    // the list, so the mesh lies below each of them.
    for (int i = 0; i < 12; ++i) {
        Thing dot = sprite;
        dot.w = dot.h = 40;
        dot.x = 40.0f + 80.0f * static_cast<float>(i);
        dot.y = 40.0f + 55.0f * static_cast<float>(i);
        spread.push_back(dot);
    }
    draw.draw(spread, pics, "spread");
    // Starts at 2 to leave the background and the mesh still. A step of 3 units is three quarters
    // of a pixel, so the dots also change how they fall on the pixels.
    for (size_t i = 2; i < spread.size(); ++i) spread[i].x += 3;
    const uint64_t redrawn = draw.draw(spread, pics, "spread, moved");
    EXPECT_GT(redrawn, 0u);
    const std::vector<ClipRect>& rects = draw.incremental().lastDamage();
    // How many pixels this frame redraws is left open; what is fixed is that the scattered dots
    // are gathered into no more than kMaxRects rectangles.
    EXPECT_LE(rects.size(), FrameDamage::kMaxRects);
}

TEST(FrameDamage, RandomSequencesEqualWholeRedrawsOnEveryTier) {
    testpics::PoolDrain drain;
    TierScope scope;
    const Pictures pics;
    // Also under an opaque cover over part of the screen, which moves now and then: what it
    // hides changes without damage.
    for (bool covered : {false, true})
    for (KernelTier tier : kTiers) {
        raster::setKernelTier(tier);
        // The seed depends on the tier and on the cover, so each run has a sequence of its own
        // that can be repeated on its own.
        std::mt19937 rng(1234 + static_cast<int>(tier) + (covered ? 100 : 0));
        auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
        auto fresh = [&] {
            Thing t;
            // The nested chances give 60 percent pictures, 20 percent plain meshes, and 10 percent
            // each of coloured meshes and flat quads.
            t.kind = chance(0.6) ? Kind::Picture : chance(0.5) ? Kind::Mesh : chance(0.5) ? Kind::ColouredMesh : Kind::Flat;
            t.picture = static_cast<int>(rng() % 5);
            t.x = uniform(-100, 900);
            t.y = uniform(-100, 650);
            t.w = uniform(40, 400);
            t.h = uniform(40, 400);
            if (chance(0.3)) t.angle = uniform(-40, 40);
            if (chance(0.15)) t.tilt = uniform(-60, 60);
            if (chance(0.1)) t.lean = uniform(-50, 50);
            if (chance(0.15)) {  // at one texel a pixel, on whole pixels
                // 128 units are 32 pixels, as many as picture 3 has texels. Rounding the position
                // to multiples of 4 puts it on whole pixels, since a pixel is four units.
                t.picture = 3;
                t.w = t.h = 128;
                t.x = std::round(t.x / 4) * 4;
                t.y = std::round(t.y / 4) * 4;
            }
            // Rounded to whole numbers from -3 to 3, so many things share a z and their order in
            // the list matters.
            t.z = std::round(uniform(-3, 3));
            t.alpha = chance(0.7) ? 255 : static_cast<uint8_t>(rng() % 256);
            if (chance(0.1)) t.blend = BlendFunc::additive();
            if (chance(0.15)) {
                t.scissored = true;
                t.scissor = Rect(uniform(0, 700), uniform(0, 500), uniform(50, 500), uniform(50, 400));
            }
            return t;
        };
        std::vector<Thing> things = {background()};
        for (int i = 0; i < 10; ++i) things.push_back(fresh());
        TwoWays draw;
        int local = 0;
        constexpr int kFrames = 50;
        for (int f = 0; f < kFrames; ++f) {
            const std::string what = std::string(raster::kernelTierName(tier)) + " frame " + std::to_string(f);
            // The cover is added to a copy. In the original list the changes below would move it,
            // remove it or pile up one more each frame.
            std::vector<Thing> drawn = things;
            if (covered) {
                Thing cover;
                cover.picture = 0;
                // The division is between whole numbers, so the cover stands still for ten frames
                // and then jumps by 40.25 units: 150 for frames 0 to 9, 190.25 for 10 to 19. This
                // gives both frames under an unchanged cover and frames in which the cover itself
                // does damage.
                cover.x = 150 + 40.25f * static_cast<float>(f / 10);
                cover.y = 120;
                cover.w = 600;
                cover.h = 480;
                // Added last with z 2, the cover lies over everything up to and including z 2,
                // while things at z 3 stay above it.
                cover.z = 2;
                drawn.push_back(cover);
            }
            const uint64_t redrawn = draw.draw(drawn, pics, what + (covered ? " covered" : ""));
            // Every later frame builds on this one, so after a mismatch the rest would only repeat
            // it. The scope still restores the tier.
            if (::testing::Test::HasFailure()) return;
            local += redrawn < uint64_t{kW} * kH ? 1 : 0;
            // The next frame: a few things move, turn, swap pictures, change places or scissors,
            // come or go.
            for (size_t i = 1; i < things.size(); ++i) {
                Thing& t = things[i];
                if (chance(0.2)) { t.x += uniform(-12, 12); t.y += uniform(-12, 12); }
                if (chance(0.04)) t.angle += uniform(-10, 10);
                if (chance(0.04)) t.z = std::round(uniform(-3, 3));
                if (chance(0.03)) t.picture = static_cast<int>(rng() % 5);
                // Moves the rectangle of things without a scissor too; there it has no effect.
                if (chance(0.03)) t.scissor.origin.x += 7;
            }
            // Removal picks an index from 1 on, so the background at 0 stays, and the size check
            // leaves at least one other thing. Insertion may also land at the very end of the
            // list.
            if (chance(0.15) && things.size() > 2) things.erase(things.begin() + 1 + static_cast<ptrdiff_t>(rng() % (things.size() - 1)));
            if (chance(0.15)) things.insert(things.begin() + 1 + static_cast<ptrdiff_t>(rng() % things.size()), fresh());
        }
        // Equal pictures alone would also come from redrawing everything each time. More than 25
        // of the 50 frames must therefore have been drawn in part, in every run.
        EXPECT_GT(local, kFrames / 2) << "most frames are drawn in part";
    }
}

TEST(FrameDamage, MergedRectanglesAreFewDisjointAndCoverEveryBox) {
    std::mt19937 rng(7);
    for (size_t boxes : {size_t{1}, size_t{5}, size_t{20}, size_t{200}}) {
        std::vector<ClipRect> rects;
        for (size_t i = 0; i < boxes; ++i) {
            const int x = static_cast<int>(rng() % 900), y = static_cast<int>(rng() % 700);
            // The largest box ends at 899 + 120 = 1019 across and 699 + 90 = 789 down, so all of
            // them fit the 1024 × 800 map used below.
            rects.push_back({x, y, x + 1 + static_cast<int>(rng() % 120), y + 1 + static_cast<int>(rng() % 90)});
        }
        std::vector<ClipRect> merged = rects;
        // merge() works in place, so it gets a copy and the original boxes remain for the check of
        // what is covered.
        FrameDamage::merge(merged, FrameDamage::kMaxRects);
        EXPECT_LE(merged.size(), FrameDamage::kMaxRects);
        for (size_t i = 0; i < merged.size(); ++i)
            for (size_t j = i + 1; j < merged.size(); ++j) {
                const ClipRect &a = merged[i], &b = merged[j];
                // The rectangles are half-open, so two that only touch, such as [0, 10) and [10,
                // 20), do not count as overlapping. They must be disjoint, because a pixel lying
                // in two of them would be redrawn twice.
                EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << boxes << " boxes";
            }
        // Every pixel of every box lies in one of them.
        std::vector<uint8_t> covered(1024 * 800, 0);
        for (const ClipRect& m : merged)
            for (int y = m.y0; y < m.y1; ++y)
                for (int x = m.x0; x < m.x1; ++x) covered[static_cast<size_t>(y) * 1024 + x] = 1;
        size_t missed = 0;
        // The boxes are checked against the map and not against single rectangles, because a box
        // may be covered by several merged ones together.
        for (const ClipRect& r : rects)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) missed += covered[static_cast<size_t>(y) * 1024 + x] ? 0 : 1;
        EXPECT_EQ(missed, 0u) << boxes << " boxes";
    }
}

}  // namespace
}  // namespace zv
