// Perspective and turned pictures: every tier's row kernels give the plain tier's pixels (which
// walk each row step by step), for opaque and soft pictures, tinted or not, turned nearly
// edge-on or past the frame's edge, with runs of the rows hidden by a later opaque picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanBlend.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv {
namespace {

// Draws five placements of a 430 × 560 picture over a gradient, each with and without an occluder,
// on each tier the CPU has. The portable tier runs first in each round and its frame becomes the
// reference that the wider tiers must equal exactly. The tier and the hidden list are set through
// free functions before drawCommand rather than passed to it, so both have to be in place before
// the draw and put back after it.
constexpr int kW = 1024, kH = 768;

TEST(PerspectiveRows, EveryTierGivesThePlainTiersPixelsWithHiddenRunsAndTints) {
    testpics::PoolDrain drain;
    const raster::KernelTier previous = raster::kernelTier();
    Ref<Texture> soft = Texture::createWithPixels(430, 560, testpics::softBlob(430, 560, 3), "soft");
    Ref<Texture> opaque = Texture::createWithPixels(430, 560, testpics::softBlob(430, 560, 5, true), "opaque");
    Ref<Texture> cover = Texture::createWithPixels(64, 64, testpics::softBlob(64, 64, 2, true), "cover");
    // The hinge the sheets turn on. Their own translation by 215, half the width, is applied first
    // and moves the picture from -215..215 to 0..430, so its left edge lies on the axis of
    // rotationY.
    const Mat4 spine = Mat4::translation(512.4f, 300.7f, 0) * Mat4::rotationX(-30);
    const struct {
        const char* name;
        const Texture* texture;
        Mat4 transform;
        Color4B colour;
    } cases[] = {
        {"opaque sheet mid-turn", opaque.get(), spine * Mat4::rotationY(-60) * Mat4::translation(215, 0, 0), {255, 255, 255, 255}},
        {"opaque sheet nearly edge-on", opaque.get(), spine * Mat4::rotationY(-88) * Mat4::translation(215, 0, 0),
         {255, 255, 255, 255}},
        {"soft sheet turned past the middle", soft.get(), spine * Mat4::rotationY(-125) * Mat4::translation(215, 0, 0),
         {255, 255, 255, 255}},
        {"tinted translucent sheet", soft.get(), spine * Mat4::rotationY(-40) * Mat4::translation(215, 0, 0), {230, 180, 255, 170}},
        {"opaque sheet leaning past the frame's edge", opaque.get(),
         Mat4::translation(40.3f, 650.2f, 0) * Mat4::rotationX(-50) * Mat4::rotationY(20) * Mat4::scaling(1.8f, 1.5f, 1),
         {255, 255, 255, 255}},
    };
    const Mat4 projection = Renderer::defaultProjection(kW, kH, kW, kH);
    // A later opaque picture over part of the sheet: its pixels are skipped, splitting rows.
    const DrawCommand over = makeQuad(cover.get(), Rect(-32, -32, 64, 64), {255, 255, 255, 255},
                                      Mat4::translation(560.2f, 330.9f, 0) * Mat4::rotationZ(17) * Mat4::scaling(2.3f, 1.4f, 1), 0);
    raster::Occluder occluder;
    // Stops here if the cover gives no occluder, since the partly hidden rounds would then mean
    // nothing. No tier has been changed yet, so leaving early is harmless.
    ASSERT_TRUE(raster::occluderOf(over, projection, {0, 0, kW, kH}, occluder));
    // The cover itself is not drawn; only its occluder takes part.
    const raster::Occluder* hidden[] = {&occluder};
    for (const auto& c : cases)
        for (bool withHidden : {false, true}) {
            const DrawCommand command = makeQuad(c.texture, Rect(-215, -280, 430, 560), c.colour, c.transform, 0);
            Framebuffer reference;
            // Portable has to stay first: the other tiers are compared with the frame it stores.
            for (raster::KernelTier tier : {raster::KernelTier::Portable, raster::KernelTier::Sse2, raster::KernelTier::Ssse3,
                                            raster::KernelTier::Avx2}) {
                if (tier > raster::widestKernelTier()) continue;
                raster::setKernelTier(tier);
                Framebuffer fb = testpics::gradientBackdrop(kW, kH);
                raster::setHiddenBy(hidden, withHidden ? 1 : 0);
                raster::drawCommand(command, projection, fb, {0, 0, kW, kH});
                // The list points at locals of this test, so it is emptied before any other
                // drawing can consult it.
                raster::setHiddenBy(nullptr, 0);
                const std::string what = std::string(c.name) + (withHidden ? ", partly hidden" : "");
                if (tier == raster::KernelTier::Portable) {
                    // Guards against agreement by default: if nothing were drawn, every tier would
                    // match.
                    EXPECT_GT(testpics::maxChannelDifference(fb, testpics::gradientBackdrop(kW, kH)), 20) << what;
                    reference = fb;
                } else {
                    EXPECT_EQ(testpics::maxChannelDifference(fb, reference), 0) << what << " on " << raster::kernelTierName(tier);
                }
            }
        }
    raster::setKernelTier(previous);
}

}  // namespace
}  // namespace zv
