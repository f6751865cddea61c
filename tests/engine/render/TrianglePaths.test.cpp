// The triangle paths that skeletons and particles draw through: which pixels a list covers, and
// the fused sample-and-blend kernels with their clipping to the non-zero texels of a part.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv {
namespace {

constexpr int kW = 320, kH = 240;
constexpr raster::KernelTier kTiers[] = {raster::KernelTier::Portable, raster::KernelTier::Sse2,
                                         raster::KernelTier::Ssse3, raster::KernelTier::Avx2};

struct TierScope {
    raster::KernelTier saved = raster::kernelTier();
    ~TierScope() { raster::setKernelTier(saved); }
};

Framebuffer render(const std::vector<DrawCommand>& commands, const Framebuffer& below) {
    Framebuffer fb = below;
    Renderer renderer;
    renderer.setViewProjection(Renderer::defaultProjection(kW, kH, kW, kH));
    renderer.beginFrame();
    for (const DrawCommand& c : commands) renderer.submit(c);
    renderer.render(fb);
    return fb;
}

// A jittered grid of triangles, every pair sharing its edges, over a rectangle whose sides lie
// between pixel centres; drawn untextured and added, so a pixel covered twice or missed shows.
TEST(TrianglePaths, TrianglesSharingEdgesCoverEveryPixelOfTheirUnionOnce) {
    testpics::PoolDrain drain;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    constexpr int kCols = 9, kRows = 7;
    const float x0 = 20.3f, y0 = 15.7f, cell = 31.0f;
    DrawCommand c;
    c.blend = BlendFunc::additive();
    const Color4B one(1, 1, 1, 1);
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kCols; ++i) {
            // Inner corners move by up to a fifth of a cell (no triangle folds over): edges of many slopes.
            const bool inner = i > 0 && i < kCols && j > 0 && j < kRows;
            // On pixel centres, so that edges pass exactly through others (the fill rule's ties).
            const auto centre = [](float v) { return std::floor(v) + 0.5f; };
            const float x = x0 + i * cell, y = y0 + j * cell;
            if (inner) c.vertices.push_back({centre(x + jitter(rng) * cell), centre(y + jitter(rng) * cell), 0, 0, one});
            else c.vertices.push_back({x, y, 0, 0, one});
        }
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kCols; ++i) {
            const auto at = [&](int di, int dj) { return static_cast<uint16_t>((j + dj) * (kCols + 1) + i + di); };
            // Alternate the diagonal, and the winding, cell by cell.
            if ((i + j) % 2) c.indices.insert(c.indices.end(), {at(0, 0), at(1, 0), at(1, 1), at(1, 1), at(0, 1), at(0, 0)});
            else c.indices.insert(c.indices.end(), {at(0, 0), at(0, 1), at(1, 0), at(1, 0), at(0, 1), at(1, 1)});
        }
    const Framebuffer frame = render({c}, Framebuffer(kW, kH));
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // World y is up; pixel row y has its centre at world height kH − y − 0.5.
            const float wx = x + 0.5f, wy = kH - y - 0.5f;
            const bool inside = wx > x0 && wx < x0 + kCols * cell && wy > y0 && wy < y0 + kRows * cell;
            const Color4B p = frame.at(x, y);
            if (p.a != (inside ? 1 : 0)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// An atlas page as a skeleton's is packed: parts with transparent margins side by side, one of
// them against the page's corner, and a part with nothing in it.
struct Part {
    const char* name;
    int x, y, w, h;  // its rectangle on the page
};
constexpr int kPageW = 96, kPageH = 80;
constexpr Part kParts[] = {{"padded part between others", 30, 10, 40, 36},
                           {"part in the page's corner", 70, 50, 26, 30},
                           {"empty part", 4, 60, 20, 16}};

std::vector<uint8_t> atlasPage() {
    std::vector<uint8_t> page(kPageW * kPageH * 4, 0);
    auto paste = [&](int px, int py, int w, int h, int inset, uint32_t seed) {
        const std::vector<uint8_t> blob = testpics::softBlob(w - 2 * inset, h - 2 * inset, seed);
        for (int y = 0; y < h - 2 * inset; ++y)
            std::copy_n(&blob[static_cast<size_t>(y) * (w - 2 * inset) * 4], (w - 2 * inset) * 4,
                        &page[((static_cast<size_t>(py + inset + y)) * kPageW + px + inset) * 4]);
    };
    paste(0, 0, 30, 50, 0, 2);     // a neighbour right against the padded part's left side
    paste(30, 10, 40, 36, 5, 3);   // the padded part: five texels of margin
    paste(30, 46, 40, 4, 0, 4);    // a neighbour right below it
    paste(70, 50, 26, 30, 0, 5);   // the corner part, its content up to the page's edges
    return page;
}

struct Placement {
    const char* name;
    float x, y, scale, degrees;
};
constexpr Placement kPlacements[] = {
    {"upright", 100, 120, 1, 0}, {"turned 17°", 160, 120, 1, 17}, {"magnified 3, 40°", 160, 120, 3, 40},
    {"minified 0.55, -120°", 90, 80, 0.55f, -120}, {"mirrored, 95°", 200, 100, -1.3f, 95}};

// The part as a skeleton's region (one quad) or as a mesh (a 3 × 3 grid of triangles).
DrawCommand partCommand(const Part& part, const Placement& at, const Texture* page, bool asMesh, Color4B color,
                        BlendFunc blend) {
    const float pageW = static_cast<float>(page->width()), pageH = static_cast<float>(page->height());
    DrawCommand c;
    c.texture = page;
    c.blend = blend;
    c.transform = Mat4::translation(at.x, at.y, 0) * Mat4::rotationZ(-at.degrees) * Mat4::scaling(at.scale, std::abs(at.scale), 1);
    const int steps = asMesh ? 3 : 1;
    for (int j = 0; j <= steps; ++j)
        for (int i = 0; i <= steps; ++i) {
            const float fx = static_cast<float>(i) / steps, fy = static_cast<float>(j) / steps;
            c.vertices.push_back({(fx - 0.5f) * part.w, (0.5f - fy) * part.h, (part.x + fx * part.w) / pageW,
                                  (part.y + fy * part.h) / pageH, color});
        }
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i < steps; ++i) {
            const auto at2 = [&](int di, int dj) { return static_cast<uint16_t>((j + dj) * (steps + 1) + i + di); };
            const uint16_t bl = at2(0, 1), ul = at2(0, 0), ur = at2(1, 0), br = at2(1, 1);
            // A region's quad (BL UL UR) (UR BR BL) is drawn as one; a mesh's triangles one by one.
            if (asMesh) c.indices.insert(c.indices.end(), {bl, ul, br, ul, ur, br});
            else c.indices.insert(c.indices.end(), {bl, ul, ur, ur, br, bl});
        }
    return c;
}

// A factor the blender does not know counts as one: the same "over" (or "add") through the generic
// path, which samples every pixel of every run into a span and blends it pixel by pixel.
constexpr uint32_t kUnknownFactor = 0x7777;

TEST(TrianglePaths, PartsOfAPageDrawAsTheGenericPathDoesOnEveryTier) {
    testpics::PoolDrain drain;
    TierScope scope;
    Ref<Texture> page = Texture::createWithPixels(kPageW, kPageH, atlasPage(), "page");
    const Framebuffer below = testpics::gradientBackdrop(kW, kH);
    struct Blend {
        const char* name;
        BlendFunc fused, generic;
        Color4B color;
    };
    const Blend blends[] = {
        {"over", BlendFunc::normal(), {kUnknownFactor, kBlendOneMinusSrcAlpha}, {255, 255, 255, 255}},
        {"over, tinted and faded", BlendFunc::normal(), {kUnknownFactor, kBlendOneMinusSrcAlpha}, {255, 180, 90, 170}},
        {"add", BlendFunc::additive(), {kBlendOne, kUnknownFactor}, {255, 255, 255, 255}},
        {"add, faded", BlendFunc::additive(), {kBlendOne, kUnknownFactor}, {200, 255, 255, 120}},
    };
    for (const Part& part : kParts)
        for (const Placement& at : kPlacements)
            for (const Blend& blend : blends)
                for (bool asMesh : {false, true}) {
                    SCOPED_TRACE(std::string(part.name) + ", " + at.name + ", " + blend.name + (asMesh ? ", mesh" : ", quad"));
                    const DrawCommand fused = partCommand(part, at, page.get(), asMesh, blend.color, blend.fused);
                    const DrawCommand generic = partCommand(part, at, page.get(), asMesh, blend.color, blend.generic);
                    for (raster::KernelTier tier : kTiers) {
                        if (tier > raster::widestKernelTier()) continue;
                        raster::setKernelTier(tier);
                        const Framebuffer expected = render({generic}, below);
                        if (part.name != std::string("empty part")) {
                            ASSERT_GT(testpics::maxChannelDifference(expected, below), 20) << "the part drew nothing";
                        }
                        EXPECT_EQ(testpics::maxChannelDifference(render({fused}, below), expected), 0)
                            << raster::kernelTierName(tier);
                    }
                }
}

// Texel offsets of a page this wide no longer fit the kernels' 16-bit multiplies: such a page
// takes the span path, with the same pixels, rather than reading texels from the wrong place.
TEST(TrianglePaths, APageTooWideForTheKernelsDrawsTheSame) {
    testpics::PoolDrain drain;
    TierScope scope;
    constexpr int kWideW = 8200, kWideH = 40;
    std::vector<uint8_t> texels(static_cast<size_t>(kWideW) * kWideH * 4, 0);
    const std::vector<uint8_t> blob = testpics::softBlob(36, 30, 6);
    for (int y = 0; y < 30; ++y)
        std::copy_n(&blob[static_cast<size_t>(y) * 36 * 4], 36 * 4, &texels[(static_cast<size_t>(y + 5) * kWideW + 8150) * 4]);
    Ref<Texture> page = Texture::createWithPixels(kWideW, kWideH, texels, "wide page");
    const Part part{"part far along a wide page", 8148, 3, 40, 34};
    const Placement at{"turned 17°", 160, 120, 1.5f, 17};
    const Framebuffer below = testpics::gradientBackdrop(kW, kH);
    const DrawCommand fused = partCommand(part, at, page.get(), false, {255, 255, 255, 255}, BlendFunc::normal());
    const DrawCommand generic = partCommand(part, at, page.get(), false, {255, 255, 255, 255}, {kUnknownFactor, kBlendOneMinusSrcAlpha});
    for (raster::KernelTier tier : kTiers) {
        if (tier > raster::widestKernelTier()) continue;
        raster::setKernelTier(tier);
        const Framebuffer expected = render({generic}, below);
        ASSERT_GT(testpics::maxChannelDifference(expected, below), 20) << "the part drew nothing";
        EXPECT_EQ(testpics::maxChannelDifference(render({fused}, below), expected), 0) << raster::kernelTierName(tier);
    }
}

// A wide part whose content is single columns of texels, some pairs one clear texel apart, turned
// every way: runs are cut to its content and start and end next to a column wherever they fall,
// and must still draw as the generic path does.
TEST(TrianglePaths, AWidePartOfThinColumnsDrawsAsTheGenericPathDoesOnEveryTier) {
    testpics::PoolDrain drain;
    TierScope scope;
    constexpr int kWideW = 220, kWideH = 60;
    std::vector<uint8_t> texels(static_cast<size_t>(kWideW) * kWideH * 4, 0);
    for (int y = 8; y < 52; ++y)
        for (int x : {40, 70, 72, 74, 76, 100, 133, 135, 137, 139, 170, 202}) {
            uint8_t* p = &texels[(static_cast<size_t>(y) * kWideW + x) * 4];
            const auto a = static_cast<uint8_t>(120 + (x * 7 + y * 3) % 136);
            p[0] = static_cast<uint8_t>(a * 3 / 4);
            p[1] = static_cast<uint8_t>(a / 2);
            p[2] = static_cast<uint8_t>(a / 5);
            p[3] = a;
        }
    Ref<Texture> page = Texture::createWithPixels(kWideW, kWideH, texels, "columns");
    const Part part{"columns", 14, 4, 190, 52};
    const Framebuffer below = testpics::gradientBackdrop(kW, kH);
    const Placement placements[] = {{"upright", 160, 120, 1.2f, 0},      {"turned 3°", 160, 120, 1.3f, 3},
                                    {"turned 20°", 160, 120, 1.1f, 20},   {"turned 75°", 160, 120, 0.9f, 75},
                                    {"mirrored, 178°", 160, 120, -1.2f, 178}, {"mirrored, 250°", 160, 120, -0.8f, 250}};
    for (const Placement& at : placements)
        for (bool added : {false, true}) {
            SCOPED_TRACE(std::string(at.name) + (added ? ", add" : ", over"));
            const BlendFunc fusedBlend = added ? BlendFunc::additive() : BlendFunc::normal();
            const BlendFunc genericBlend = added ? BlendFunc{kBlendOne, kUnknownFactor} : BlendFunc{kUnknownFactor, kBlendOneMinusSrcAlpha};
            const DrawCommand fused = partCommand(part, at, page.get(), false, {255, 255, 255, 255}, fusedBlend);
            const DrawCommand generic = partCommand(part, at, page.get(), false, {255, 255, 255, 255}, genericBlend);
            for (raster::KernelTier tier : kTiers) {
                if (tier > raster::widestKernelTier()) continue;
                raster::setKernelTier(tier);
                const Framebuffer expected = render({generic}, below);
                ASSERT_GT(testpics::maxChannelDifference(expected, below), 20) << "the part drew nothing";
                EXPECT_EQ(testpics::maxChannelDifference(render({fused}, below), expected), 0) << raster::kernelTierName(tier);
            }
        }
}

// Skeleton parts, a flat-coloured list and a list with colours per vertex, partly under an opaque
// picture drawn later: the pixels it hides are skipped, and every pixel is what drawing each
// command whole, in turn, leaves. The parts are turned and scaled, so their runs start left of
// the hidden span and resume right of it, stepped from the unclipped start all the same.
TEST(TrianglePaths, RunsUnderALaterOpaquePictureSkipWhatItHidesWithTheSamePixels) {
    testpics::PoolDrain drain;
    TierScope scope;
    Ref<Texture> page = Texture::createWithPixels(kPageW, kPageH, atlasPage(), "page");
    Ref<Texture> cover = Texture::createWithPixels(60, 50, testpics::softBlob(60, 50, 9, true), "cover");
    const Color4B white(255, 255, 255, 255);
    std::vector<DrawCommand> commands;
    const Placement placements[] = {{"turned 17°", 150, 120, 2.5f, 17}, {"minified, -120°", 120, 110, 1.4f, -120}};
    for (const Placement& at : placements) {
        commands.push_back(partCommand(kParts[0], at, page.get(), false, white, BlendFunc::normal()));
        commands.push_back(partCommand(kParts[1], at, page.get(), true, {255, 200, 120, 200}, BlendFunc::normal()));
        commands.push_back(partCommand(kParts[0], at, page.get(), true, white, BlendFunc::additive()));
    }
    DrawCommand flat;  // untextured, one colour
    flat.vertices = {{60, 60, 0, 0, {200, 40, 40, 160}}, {260, 90, 0, 0, {200, 40, 40, 160}}, {140, 210, 0, 0, {200, 40, 40, 160}}};
    flat.indices = {0, 1, 2};
    commands.push_back(flat);
    DrawCommand shaded = flat;  // a colour per vertex: the general triangle path
    shaded.vertices[1].color = {40, 200, 40, 255};
    shaded.vertices[2].color = {40, 40, 200, 90};
    shaded.transform = Mat4::translation(30, -20, 0);
    commands.push_back(shaded);
    for (size_t k = 0; k < commands.size(); ++k) commands[k].globalZ = static_cast<float>(k);
    commands.push_back(makeQuad(cover.get(), Rect(-45, -35, 90, 70), white,
                                Mat4::translation(150, 125, 0) * Mat4::rotationZ(-21), static_cast<float>(commands.size())));

    for (raster::KernelTier tier : kTiers) {
        if (tier > raster::widestKernelTier()) continue;
        raster::setKernelTier(tier);
        SCOPED_TRACE(raster::kernelTierName(tier));
        Renderer renderer;
        renderer.setViewProjection(Renderer::defaultProjection(kW, kH, kW, kH));
        renderer.beginFrame();
        for (const DrawCommand& c : commands) renderer.submit(c);
        Framebuffer culled = testpics::gradientBackdrop(kW, kH);
        renderer.render(culled);
        Framebuffer whole = testpics::gradientBackdrop(kW, kH);
        uint64_t wholePixels = 0;
        for (const DrawCommand& c : commands) wholePixels += raster::drawCommand(c, renderer.viewProjection(), whole, {0, 0, kW, kH});
        EXPECT_EQ(testpics::maxChannelDifference(culled, whole), 0);
        // Something was hidden and skipped (the cover alone is some 6000 pixels).
        EXPECT_LT(renderer.lastFrameStats().pixelsCovered + 4000, wholePixels);
    }
}

// Several parts in one list, as a skeleton draws them: each part's transform baked into its
// corners, in the order given.
DrawCommand oneList(const std::vector<DrawCommand>& parts) {
    DrawCommand list;
    list.texture = parts.front().texture;
    list.blend = parts.front().blend;
    for (const DrawCommand& part : parts) {
        const auto base = static_cast<uint16_t>(list.vertices.size());
        for (Vertex v : part.vertices) {
            const Vec2 at = part.transform.applyPoint({v.x, v.y});
            v.x = at.x;
            v.y = at.y;
            list.vertices.push_back(v);
        }
        for (uint16_t i : part.indices) list.indices.push_back(static_cast<uint16_t>(base + i));
    }
    return list;
}

// A skeleton's later parts drawn "over" at full opacity hide what its earlier parts drew under
// their opaque middles: those pixels are skipped, and every pixel is what drawing the parts one
// by one leaves. Parts faded, added or drawn before hide nothing; a mesh is hidden but hides nothing.
TEST(TrianglePaths, PartsOfAListUnderALaterOpaquePartSkipWhatItHidesWithTheSamePixels) {
    testpics::PoolDrain drain;
    TierScope scope;
    // A page of two parts with transparent margins and an opaque middle (soft edges).
    constexpr int kW2 = 128, kH2 = 64;
    std::vector<uint8_t> pixels(kW2 * kH2 * 4, 0);
    for (int k = 0; k < 2; ++k) {
        const std::vector<uint8_t> blob = testpics::softBlob(56, 56, 11 + k);
        for (int y = 0; y < 56; ++y)
            std::copy_n(&blob[static_cast<size_t>(y) * 56 * 4], 56 * 4, &pixels[((static_cast<size_t>(4 + y)) * kW2 + 4 + 64 * k) * 4]);
    }
    Ref<Texture> page = Texture::createWithPixels(kW2, kH2, pixels, "two parts");
    const Part first{"first", 0, 0, 64, 64}, second{"second", 64, 0, 64, 64};
    const Color4B white(255, 255, 255, 255), faded(255, 255, 255, 200), tinted(255, 160, 90, 255);
    struct Case {
        const char* name;
        std::vector<DrawCommand> parts;
        bool hides;
    };
    auto part = [&](const Part& p, Placement at, bool mesh, Color4B c) { return partCommand(p, at, page.get(), mesh, c, BlendFunc::normal()); };
    const std::vector<Case> cases = {
        {"a mesh, then two turned parts over it",
         {part(first, {"", 160, 120, 2.6f, 0}, true, white), part(second, {"", 150, 125, 2.2f, 17}, false, white),
          part(first, {"", 175, 110, -1.9f, 95}, false, white)},
         true},
        {"tinted parts, each over the one before (colours per vertex)",
         {part(first, {"", 150, 120, 2.4f, -30}, false, tinted), part(second, {"", 165, 120, 2.4f, 40}, false, white),
          part(first, {"", 160, 130, 2.0f, 0}, false, tinted)},
         true},
        {"a faded part over another hides nothing",
         {part(first, {"", 150, 120, 2.4f, 10}, false, white), part(second, {"", 160, 120, 2.4f, -10}, false, faded)},
         false},
        {"the opaque part first hides nothing of what follows",
         {part(first, {"", 150, 120, 2.4f, 10}, false, white), part(second, {"", 160, 120, 1.2f, -10}, true, white)},
         false},
    };
    const Framebuffer below = testpics::gradientBackdrop(kW, kH);
    const Mat4 projection = Renderer::defaultProjection(kW, kH, kW, kH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawCommand list = oneList(c.parts);
        for (raster::KernelTier tier : kTiers) {
            if (tier > raster::widestKernelTier()) continue;
            raster::setKernelTier(tier);
            SCOPED_TRACE(raster::kernelTierName(tier));
            Framebuffer together = below;
            const uint64_t drawn = raster::drawCommand(list, projection, together, {0, 0, kW, kH});
            Framebuffer oneByOne = below;
            uint64_t whole = 0;
            for (const DrawCommand& p : c.parts) whole += raster::drawCommand(oneList({p}), projection, oneByOne, {0, 0, kW, kH});
            ASSERT_GT(testpics::maxChannelDifference(oneByOne, below), 20) << "the parts drew nothing";
            EXPECT_EQ(testpics::maxChannelDifference(together, oneByOne), 0);
            if (c.hides) {
                EXPECT_LT(drawn + 1500, whole);
            } else {
                EXPECT_EQ(drawn, whole);
            }
        }
    }
}

}  // namespace
}  // namespace zv
