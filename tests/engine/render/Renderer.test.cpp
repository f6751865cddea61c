// The renderer's frame: projection, ordering, clipping, blending, triangle lists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "tests/engine/render/SceneRendering.hpp"

namespace zv {
namespace {

using testpics::atDesign;

// Renders small command lists into a framebuffer and reads the pixels back. Commands are built as
// quads or meshes, submitted after beginFrame, and drawn when render is called. The earlier tests
// compare projection, clipping, order, blending and coverage with worked numbers. The later ones
// check shortcuts (skipping hidden pixels, trimming transparent margins, reusing background rows)
// against a reference drawn without the shortcut, and allow no channel to differ. Those loops
// switch the kernel tier, which is shared state, and put the previous one back after each round.
constexpr int kW = 1024, kH = 768;

// A null texture gives a quad of plain colour, and the identity transform leaves r in design
// coordinates, y up.
DrawCommand flatQuad(const Rect& r, Color4B color, float z = 0, BlendFunc blend = BlendFunc::normal()) {
    return makeQuad(nullptr, r, color, Mat4::identity(), z, blend);
}

TEST(Renderer, DefaultProjectionPutsTheZeroPlaneOnTheDesignRectangle) {
    testpics::PoolDrain drain;
    const Mat4 p = Renderer::defaultProjection(1024, 768, 1024, 768);
    const Vec2 points[] = {{0, 0}, {1024, 768}, {512, 384}, {100.25f, 700.5f}, {-50, 900}};
    for (const Vec2 q : points) {
        const Vec4 c = p.apply({q.x, q.y, 0, 1});
        // On z = 0 the w must be exactly 1, so no perspective division can blur the result and the
        // comparisons can be exact. Only y is flipped: (100.25, 700.5) goes to (100.25, 67.5), and
        // points outside the window follow the same rule.
        EXPECT_EQ(c.w, 1.0f);
        EXPECT_EQ(c.x, q.x);
        EXPECT_EQ(c.y, 768 - q.y);
    }
    // Off the plane, points move towards (z < 0) or away from (z > 0) the window centre; the
    // field of view is 60° vertically, so at z = −eye distance the height doubles.
    const float eye = 384.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    // The eye distance is 384 / tan 30° ≈ 665. This point is 384 above the centre and twice as far
    // from the eye as the plane, so it shows 192 above it, at y = 192.
    const Vec4 far = p.apply({512, 768, -eye, 1});
    EXPECT_NEAR(far.y / far.w, 384 - 384 / 2.0f, 1e-3);
    // Half the eye distance towards the viewer doubles offsets: 512 right of the centre becomes
    // 1024, so x = 1536.
    const Vec4 nearer = p.apply({1024, 384, eye / 2, 1});
    EXPECT_NEAR(nearer.x / nearer.w, 512 + 512 * 2.0f, 1e-2);
    // A stretched window scales the result in pixels.
    const Vec2 scaled = Renderer::defaultProjection(1024, 768, 2048, 384).applyPoint({512, 384});
    // The design centre must land on the window's centre: 512 × 2 = 1024 across and 384 / 2 = 192
    // down.
    EXPECT_FLOAT_EQ(scaled.x, 1024);
    EXPECT_FLOAT_EQ(scaled.y, 192);
}

TEST(Renderer, ScissorsClipAndNestByIntersection) {
    testpics::PoolDrain drain;
    Renderer r;
    r.beginFrame();
    r.pushScissor(Rect(100, 100, 200, 200));
    r.pushScissor(Rect(150, 50, 200, 100));  // inner: [150, 300) × [100, 150)
    // The clip in force at submit belongs to the command. Both scissors are popped before render
    // runs, and the red must still be confined to the inner rectangle.
    r.submit(flatQuad(Rect(0, 0, 1024, 768), {255, 0, 0, 255}));
    r.popScissor();
    r.submit(flatQuad(Rect(0, 0, 1024, 768), {0, 255, 0, 128}));
    r.popScissor();
    Framebuffer fb(1024, 768);
    fb.clear({0, 0, 0, 255});
    r.render(fb);
    // Green at alpha 128 leaves 255 × (1 − 128/255) = 127 of the red. The probes sit on the first
    // and last pixels of the inner clip, then one pixel outside it.
    EXPECT_EQ(atDesign(fb, 150, 100).r, 127);  // red, then half green over it
    EXPECT_EQ(atDesign(fb, 299, 149).r, 127);
    EXPECT_EQ(atDesign(fb, 149, 120).r, 0);
    EXPECT_EQ(atDesign(fb, 149, 120).g, 128);  // only the outer clip's green
    EXPECT_TRUE(atDesign(fb, 150, 150) == Color4B(0, 128, 0, 255));
    EXPECT_TRUE(atDesign(fb, 99, 99) == Color4B(0, 0, 0, 255));
    EXPECT_TRUE(atDesign(fb, 300, 300) == Color4B(0, 0, 0, 255));
    // Clipped red is 127, above the threshold of 100, so the count must be the inner rectangle's
    // 150 × 50 = 7500 pixels.
    EXPECT_EQ(testpics::countRed(fb, 100), 150 * 50);
}

TEST(Renderer, CommandsDrawInStableGlobalZOrder) {
    testpics::PoolDrain drain;
    Renderer r;
    r.beginFrame();
    // Submitted as 5, −1, 5 and drawn as −1, 5, 5: green goes first although it came second, and
    // the two equal depths keep their submission order.
    r.submit(flatQuad(Rect(0, 0, 10, 10), {255, 0, 0, 255}, 5));
    r.submit(flatQuad(Rect(0, 0, 10, 10), {0, 255, 0, 255}, -1));
    r.submit(flatQuad(Rect(0, 0, 10, 10), {0, 0, 255, 255}, 5));  // same z as red, later: on top
    Framebuffer fb(1024, 768);
    r.render(fb);
    EXPECT_TRUE(atDesign(fb, 5, 5) == Color4B(0, 0, 255, 255));
}

TEST(Renderer, BlendModes) {
    testpics::PoolDrain drain;
    struct Case { const char* name; BlendFunc blend; Color4B src, dst, expected; };
    // The source colour is multiplied by its alpha before the blend factors apply. In the "src
    // alpha, one" row white at alpha 128 becomes 128, the factor halves it again to 64, and adding
    // the 10 already there gives 74. Multiply gives 128 × 200 / 255 ≈ 100.
    const Case cases[] = {
        {"normal, half", BlendFunc::normal(), {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {"additive saturates", BlendFunc::additive(), {200, 100, 0, 255}, {100, 100, 100, 255}, {255, 200, 100, 255}},
        {"multiply", BlendFunc::multiply(), {128, 255, 0, 255}, {200, 200, 200, 255}, {100, 200, 0, 255}},
        {"src alpha, one", {kBlendSrcAlpha, kBlendOne}, {255, 255, 255, 128}, {10, 10, 10, 255}, {74, 74, 74, 255}},
        {"zero, src colour", {kBlendZero, kBlendSrcColor}, {255, 128, 0, 255}, {200, 200, 200, 255}, {200, 100, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framebuffer fb(1024, 768);
        fb.clear(c.dst);
        Renderer r;
        r.beginFrame();
        r.submit(flatQuad(Rect(0, 0, 64, 64), c.src, 0, c.blend));
        r.render(fb);
        const Color4B got = atDesign(fb, 10, 10);
        // One step of tolerance leaves room for rounding in the 8-bit arithmetic.
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_NEAR(got.a, c.expected.a, 1);
    }
}

TEST(Renderer, TriangleMeshesCoverSharedEdgesOnce) {
    testpics::PoolDrain drain;
    // A fan of thin translucent triangles around a centre: any pixel drawn twice would be darker.
    DrawCommand fan;
    // The 13° turn keeps the spokes off the pixel axes, so shared edges cut through pixels at many
    // different slopes.
    fan.transform = Mat4::translation(400, 300, 0) * Mat4::rotationZ(13);
    fan.vertices.push_back({0, 0, 0, 0, {255, 255, 255, 128}});
    // Rim vertices run from 1 to 25, the last one back at the angle of the first, so triangle 24
    // can use i + 1 without wrapping round.
    for (int i = 0; i <= 24; ++i) {
        const float a = i / 24.0f * 6.2831853f;
        fan.vertices.push_back({150 * std::cos(a), 110 * std::sin(a), 0, 0, {255, 255, 255, 128}});
    }
    for (uint16_t i = 1; i <= 24; ++i) fan.indices.insert(fan.indices.end(), {0, i, static_cast<uint16_t>(i + 1)});
    Renderer r;
    r.beginFrame();
    r.submit(fan);
    Framebuffer fb(1024, 768);
    r.render(fb);
    int covered = 0;
    for (size_t i = 0; i < fb.pixels.size(); i += 4) {
        if (fb.pixels[i + 3] == 0) continue;
        ++covered;
        // One blend over an empty pixel leaves alpha 128; a second would raise it to about 192.
        ASSERT_EQ(fb.pixels[i + 3], 128) << "pixel " << i / 4 << " blended more than once";
    }
    // The ellipse's area is about 51,836 pixels. A 24-sided outline covers some 1.1% less, which
    // the 2% tolerance allows, while gaps along the spokes would lower the count further.
    EXPECT_NEAR(covered, 3.1416 * 150 * 110, 3.1416 * 150 * 110 * 0.02);
}

TEST(Renderer, PerVertexColoursInterpolate) {
    testpics::PoolDrain drain;
    DrawCommand quad = flatQuad(Rect(0, 0, 100, 10), {0, 0, 0, 255});
    // Vertices 1 and 3 are the right-hand corners, so the colour changes along x only. At pixel
    // centres the probes below come to about 6, 129 and 249.
    quad.vertices[1].color = quad.vertices[3].color = {255, 255, 255, 255};  // black left, white right
    Renderer r;
    r.beginFrame();
    r.submit(quad);
    Framebuffer fb(1024, 768);
    r.render(fb);
    EXPECT_LT(atDesign(fb, 2, 5).r, 10);
    EXPECT_NEAR(atDesign(fb, 50, 5).r, 128, 3);
    EXPECT_GT(atDesign(fb, 97, 5).r, 245);
}

// A book's stack in 3-D: pages tilted back, each a few pixels off the one below, an opaque page
// on top, a rotated picture under them, and pictures that do not hide (translucent, soft-edged,
// added, clipped away). Skipping what the opaque pages hide must leave every pixel as drawing
// each command in turn does, on every tier.
TEST(Renderer, PixelsHiddenByLaterOpaquePicturesAreSkippedWithTheSamePicture) {
    testpics::PoolDrain drain;
    auto picture = [](int w, int h, uint32_t seed, bool opaque) {
        return Texture::createWithPixels(w, h, testpics::softBlob(w, h, seed, opaque));
    };
    Texture* page = picture(300, 400, 1, true);
    Texture* cover = picture(300, 400, 2, false);
    Texture* body = picture(700, 500, 3, true);
    const Mat4 tilt = Mat4::translation(0, 60, 0) * Mat4::rotationX(-10);
    // The quad starts at x = 0 of its own space, so it turns about its left edge: turn 0 lies
    // right of the spine and −180 folds it over to the left. The tilt is applied last, to the
    // whole book.
    auto sheet = [&](Texture* t, float x, float y, float turn, Color4B colour, float z) {
        const Mat4 m = tilt * Mat4::translation(x, y, 0) * Mat4::rotationY(turn);
        return makeQuad(t, Rect(0, -200, 300, 400), colour, m, z);
    };
    const Color4B white(255, 255, 255, 255);
    // Commands are added in rising z (0, then 1 to 4.5, then 9 to 13), because the reference loop
    // draws them in list order and must match the renderer's sorted order. Keep this when adding
    // one.
    std::vector<DrawCommand> commands;
    commands.push_back(makeQuad(body, Rect(-350, -250, 700, 500), white,
                                tilt * Mat4::translation(525, 379, 0) * Mat4::rotationZ(-3), 0));
    for (int k = 0; k < 4; ++k) {
        commands.push_back(sheet(k == 0 ? cover : page, 512, 350.0f + 5 * k, 0, white, 1.0f + k));
        commands.push_back(sheet(page, 512, 380.0f - 5 * k, -180, white, 1.5f + k));
    }
    commands.push_back(sheet(page, 512, 300, -180, Color4B(255, 255, 255, 200), 9));  // translucent
    commands.push_back(sheet(cover, 512, 380, 0, white, 10));                            // soft edges
    DrawCommand added = sheet(page, 540, 330, 0, Color4B(120, 60, 30, 255), 11);
    added.blend = BlendFunc::additive();
    commands.push_back(added);
    commands.push_back(sheet(page, 500, 390, 0, white, 12));
    DrawCommand clipped = sheet(page, 520, 400, -180, white, 13);
    clipped.scissor = Rect(0, 0, 600, 500);
    commands.push_back(clipped);

    const raster::KernelTier tiers[] = {raster::KernelTier::Avx2, raster::KernelTier::Ssse3, raster::KernelTier::Sse2};
    for (raster::KernelTier tier : tiers) {
        const raster::KernelTier previous = raster::setKernelTier(tier);
        SCOPED_TRACE(static_cast<int>(tier));
        Renderer renderer;
        renderer.beginFrame();
        for (const DrawCommand& c : commands) renderer.submit(c);
        Framebuffer culled = testpics::gradientBackdrop(kW, kH);
        renderer.render(culled);
        // Every command drawn whole, one after another.
        Framebuffer whole = testpics::gradientBackdrop(kW, kH);
        uint64_t wholePixels = 0;
        for (const DrawCommand& c : commands) {
            // The reference goes straight to the rasterizer, so the scissor has to be turned into
            // pixels here. Projection flips y, which is why min and max are taken: Rect(0, 0, 600,
            // 500) becomes columns 0 to 600 and rows 268 to 768.
            raster::ClipRect clip{0, 0, kW, kH};
            if (c.scissor) {
                const Vec2 a = renderer.viewProjection().applyPoint(c.scissor->origin);
                const Vec2 b = renderer.viewProjection().applyPoint({c.scissor->maxX(), c.scissor->maxY()});
                clip = {static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
                        static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))};
            }
            // drawCommand returns the pixels it covered. Their sum counts overlapped pixels once
            // per command, which gives the total that skipping has to beat.
            wholePixels += raster::drawCommand(c, renderer.viewProjection(), whole, clip);
        }
        EXPECT_EQ(testpics::maxChannelDifference(culled, whole), 0);
        // The hidden pages really were skipped: well under what drawing all of them covers.
        EXPECT_LT(renderer.lastFrameStats().pixelsCovered, wholePixels * 3 / 4);
        raster::setKernelTier(previous);
    }
}

// A picture with a wide transparent margin is drawn only where its content is; the pixels are
// those of drawing it whole. The reference is the same picture with one stray texel beyond the
// drawn frame, which keeps the content box from shrinking the frame.
TEST(Renderer, APicturesTransparentMarginIsSkippedWithTheSamePixels) {
    testpics::PoolDrain drain;
    const int w = 120, h = 90, inner = 50;
    // The second buffer is one texel wider and higher, 121 × 91, with room for the stray texel
    // outside the 120 × 90 picture.
    std::vector<uint8_t> margin(static_cast<size_t>(w) * h * 4, 0), stray(static_cast<size_t>(w + 1) * (h + 1) * 4, 0);
    const std::vector<uint8_t> blob = testpics::softBlob(inner, inner / 2, 4);
    for (int y = 0; y < inner / 2; ++y)
        for (int x = 0; x < inner; ++x)
            for (int c = 0; c < 4; ++c) {
                const uint8_t v = blob[(static_cast<size_t>(y) * inner + x) * 4 + c];
                // The 50 × 25 blob goes to the same place, (40, 30), in both buffers; only the row
                // length differs.
                margin[((static_cast<size_t>(y) + 30) * w + x + 40) * 4 + c] = v;
                stray[((static_cast<size_t>(y) + 30) * (w + 1) + x + 40) * 4 + c] = v;
            }
    // The bottom-right texel, (120, 90), stretches the reference's content box over the whole
    // drawn area without being part of it.
    for (int c = 0; c < 4; ++c) stray[(static_cast<size_t>(h) * (w + 1) + w) * 4 + c] = 200;
    Texture* trimmed = Texture::createWithPixels(w, h, margin);
    Texture* whole = Texture::createWithPixels(w + 1, h + 1, stray);
    // Checks the setup before comparing: without a trimmed box both draws would do the same work.
    // y1 is one past the last content row, 30 + 25 = 55.
    ASSERT_EQ(trimmed->contentBox().x0, 40);
    ASSERT_EQ(trimmed->contentBox().y1, 30 + inner / 2);

    struct Case { const char* name; Mat4 transform; BlendFunc blend; };
    const Case cases[] = {
        {"moved by whole pixels", Mat4::translation(300, 200, 0), BlendFunc::normal()},
        {"magnified", Mat4::translation(310.5f, 220.25f, 0) * Mat4::scaling(3.3f, 2.7f, 1), BlendFunc::normal()},
        {"minified", Mat4::translation(310.5f, 220.25f, 0) * Mat4::scaling(0.45f, 0.6f, 1), BlendFunc::normal()},
        {"rotated", Mat4::translation(500, 300, 0) * Mat4::rotationZ(33) * Mat4::scaling(2.2f, 2.2f, 1), BlendFunc::normal()},
        {"turned in 3-D", Mat4::translation(500, 300, 0) * Mat4::rotationY(50) * Mat4::rotationX(-20) * Mat4::scaling(2.5f, 2.5f, 1),
         BlendFunc::normal()},
        {"added", Mat4::translation(420, 330, 0) * Mat4::rotationZ(-12) * Mat4::scaling(1.7f, 1.9f, 1), BlendFunc::additive()},
    };
    const raster::KernelTier tiers[] = {raster::KernelTier::Avx2, raster::KernelTier::Ssse3, raster::KernelTier::Sse2};
    for (raster::KernelTier tier : tiers) {
        const raster::KernelTier previous = raster::setKernelTier(tier);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " tier " + std::to_string(static_cast<int>(tier)));
            auto draw = [&](const Texture* texture, float u1, float v1) {
                DrawCommand quad = makeQuad(texture, Rect(0, 0, w, h), Color4B(255, 255, 255, 230), c.transform, 0, c.blend);
                // Scales the texture coordinates so that the larger texture shows just its first
                // 120 × 90 texels: u = 1 becomes 120/121, v = 1 becomes 90/91. The quad itself
                // keeps its size, so both draws map texels to pixels alike.
                for (Vertex& v : quad.vertices) {
                    v.u *= u1;
                    v.v *= v1;
                }
                Renderer renderer;
                renderer.beginFrame();
                renderer.submit(quad);
                Framebuffer fb = testpics::gradientBackdrop(kW, kH);
                renderer.render(fb);
                return std::make_pair(fb, renderer.lastFrameStats().pixelsCovered);
            };
            const auto [small, smallPixels] = draw(trimmed, 1, 1);
            const auto [big, bigPixels] = draw(whole, w / float(w + 1), h / float(h + 1));
            EXPECT_EQ(testpics::maxChannelDifference(small, big), 0);
            // The content is 1250 of 10,800 texels, about 12%, so asking for less than half leaves
            // room for filtered borders.
            EXPECT_LT(smallPixels * 2, bigPixels);
        }
        raster::setKernelTier(previous);
    }
}

// A large opaque background stretched past the frame's edges, drawn the same way frame after
// frame, is copied from the rows kept from its first draw; the frames are the very pixels of
// drawing it afresh (here: in a target so large that its soft edges show, so it is not kept), on
// every tier, with a sprite moving over it.
TEST(Renderer, AKeptBackgroundGivesThePixelsOfDrawingItAfresh) {
    testpics::PoolDrain drain;
    Texture* background = Texture::createWithPixels(300, 200, testpics::softBlob(300, 200, 6, true));
    Texture* sprite = Texture::createWithPixels(40, 40, testpics::softBlob(40, 40, 7));
    // Both targets use this one 400 × 300 projection. The larger framebuffer only adds room to the
    // right and below, so its top-left 400 × 300 pixels show the same scene.
    const Mat4 view = Renderer::defaultProjection(400, 300, 400, 300);
    const raster::KernelTier tiers[] = {raster::KernelTier::Avx2, raster::KernelTier::Ssse3, raster::KernelTier::Sse2};
    for (raster::KernelTier tier : tiers) {
        const raster::KernelTier previous = raster::setKernelTier(tier);
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE("tier " + std::to_string(static_cast<int>(tier)) + " frame " + std::to_string(frame));
            auto draw = [&](int width, int height) {
                // A new Renderer for each draw means reuse cannot depend on one instance: the kept
                // rows live in a store outside it.
                Renderer renderer;
                renderer.setViewProjection(view);
                renderer.beginFrame();
                // Scaled to about 501 × 346 around (201.3, 148.6), the picture passes all four
                // edges of the small frame, while its right and bottom edges fall inside the large
                // one.
                renderer.submit(makeQuad(background, Rect(-150, -100, 300, 200), Color4B(255, 255, 255, 255),
                                         Mat4::translation(201.3f, 148.6f, 0) * Mat4::scaling(1.67f, 1.73f, 1), 0));
                // Only the sprite moves, by 37.5 a frame. It is translucent, so wrong background
                // rows would show through it too.
                renderer.submit(makeQuad(sprite, Rect(0, 0, 40, 40), Color4B(255, 255, 255, 200),
                                         Mat4::translation(80.0f + 37.5f * frame, 90, 0), 1));
                Framebuffer fb = testpics::gradientBackdrop(width, height);
                renderer.render(fb);
                return fb;
            };
            const Framebuffer kept = draw(400, 300), afresh = draw(1600, 1200);
            // The rows are 1600 bytes long in one frame and 6400 in the other, so each pixel's
            // offset is worked out separately for the two.
            int worst = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400 * 4; ++x)
                    worst = std::max(worst, std::abs(kept.pixels[static_cast<size_t>(y) * 400 * 4 + x] -
                                                     afresh.pixels[static_cast<size_t>(y) * 1600 * 4 + x]));
            EXPECT_EQ(worst, 0);
        }
        raster::setKernelTier(previous);
    }
}

}  // namespace
}  // namespace zv
