// Pictures drawn the same way frame after frame keep their resampled pixels: every frame drawn
// from the kept rows is the very frame sampled afresh, on every tier, under clips, behind later
// opaque pictures, after the mapping changes and after eviction.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/ResampledPictures.hpp"
#include "engine/render/SpanBlend.hpp"
#include "tests/engine/render/TestPictures.hpp"

namespace zv {
namespace {

namespace kept = raster::kept;
using raster::KernelTier;

constexpr int kW = 400, kH = 300;
const Color4B kWhite(255, 255, 255, 255);

// The tiers this CPU has, narrowest first; restores the tier and an empty store afterwards.
struct Tiers {
    KernelTier saved = raster::kernelTier();
    std::vector<KernelTier> all;
    Tiers() {
        for (KernelTier t : {KernelTier::Portable, KernelTier::Sse2, KernelTier::Ssse3, KernelTier::Avx2})
            if (t <= raster::widestKernelTier()) all.push_back(t);
        kept::clear();
    }
    ~Tiers() {
        raster::setKernelTier(saved);
        kept::setBudget(kept::kDefaultBudget);
        kept::clear();
    }
};

using Frame = std::vector<DrawCommand>;

Framebuffer render(const Frame& commands) {
    Renderer renderer;
    renderer.setViewProjection(Renderer::defaultProjection(kW, kH, kW, kH));
    renderer.beginFrame();
    for (const DrawCommand& c : commands) renderer.submit(c);
    Framebuffer fb = testpics::gradientBackdrop(kW, kH);
    renderer.render(fb);
    return fb;
}

// Draws `frames` in turn with nothing kept, then again with the store on; each frame must be the
// same. Returns the store's counts over the second pass.
kept::Stats expectSameAsAfresh(const std::vector<Frame>& frames, const std::string& what) {
    kept::clear();
    kept::setBudget(0);
    std::vector<Framebuffer> fresh;
    for (const Frame& f : frames) fresh.push_back(render(f));
    kept::setBudget(kept::kDefaultBudget);
    const kept::Stats before = kept::stats();
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(testpics::maxChannelDifference(render(frames[i]), fresh[i]), 0)
            << what << ", frame " << i << ", tier " << raster::kernelTierName(raster::kernelTier());
    kept::Stats after = kept::stats();
    after.resampled -= before.resampled;
    after.reused -= before.reused;
    after.evicted -= before.evicted;
    return after;
}

Texture* picture(int w, int h, uint32_t seed, bool opaque) {
    return Texture::createWithPixels(w, h, testpics::softBlob(w, h, seed, opaque));
}

TEST(ResampledPictures, KeptPicturesAreThePixelsOfSamplingAfreshOnEveryTier) {
    testpics::PoolDrain drain;
    Tiers tiers;
    Texture* background = picture(300, 200, 6, true);
    Texture* panel = picture(120, 90, 2, false);
    Texture* sprite = picture(40, 40, 7, false);
    Texture* cover = picture(60, 50, 8, true);
    struct Case {
        const char* name;
        Texture* texture;
        Mat4 transform;
        Color4B colour = kWhite;
        BlendFunc blend = BlendFunc::normal();
    };
    const Case cases[] = {
        {"stretched opaque background", background, Mat4::translation(201.3f, 148.6f, 0) * Mat4::scaling(1.67f, 1.73f, 1)},
        {"magnified panel", panel, Mat4::translation(200.3f, 150.7f, 0) * Mat4::scaling(2.3f, 1.9f, 1)},
        {"unscaled at a fraction of a pixel", panel, Mat4::translation(180.4f, 140.5f, 0)},
        {"minified", panel, Mat4::translation(150.2f, 120.9f, 0) * Mat4::scaling(0.6f, 0.45f, 1)},
        {"flipped", panel, Mat4::translation(210.0f, 160.3f, 0) * Mat4::scaling(-1.5f, 1.2f, 1)},
        {"rotated", panel, Mat4::translation(200, 150, 0) * Mat4::rotationZ(27) * Mat4::scaling(1.8f, 1.8f, 1)},
        {"tilted in 3-D", panel, Mat4::translation(200, 150, 0) * Mat4::rotationX(-25) * Mat4::rotationY(15) * Mat4::scaling(2.0f, 2.0f, 1)},
        {"flat page tilted back", panel, Mat4::translation(200, 150, 0) * Mat4::rotationX(-30) * Mat4::scaling(2.4f, 2.0f, 1)},
        {"tinted and translucent", panel, Mat4::translation(200.3f, 150.7f, 0) * Mat4::scaling(2.1f, 2.2f, 1), Color4B(200, 120, 255, 150)},
        {"added", panel, Mat4::translation(190, 140, 0) * Mat4::rotationZ(-12) * Mat4::scaling(1.7f, 1.9f, 1), Color4B(120, 60, 30, 255),
         BlendFunc::additive()},
        {"past the frame's edge", panel, Mat4::translation(370.6f, 20.2f, 0) * Mat4::scaling(2.5f, 2.5f, 1)},
    };
    for (KernelTier tier : tiers.all) {
        raster::setKernelTier(tier);
        for (const Case& c : cases) {
            std::vector<Frame> frames;
            for (int k = 0; k < 4; ++k) {
                Frame f;
                f.push_back(makeQuad(c.texture, Rect(-60, -45, 120, 90), c.colour, c.transform, 0, c.blend));
                // A sprite moving over it, and an opaque picture hiding part of it.
                f.push_back(makeQuad(sprite, Rect(0, 0, 40, 40), Color4B(255, 255, 255, 200),
                                     Mat4::translation(60.0f + 41.5f * k, 90, 0), 1));
                f.push_back(makeQuad(cover, Rect(0, 0, 60, 50), kWhite, Mat4::translation(215.5f, 130.25f, 0), 2));
                frames.push_back(std::move(f));
            }
            const kept::Stats s = expectSameAsAfresh(frames, c.name);
            // Resampled on its second frame, its rows blended on the third and fourth.
            EXPECT_GE(s.resampled, 1u) << c.name;
            EXPECT_GE(s.reused, 2u) << c.name;
        }
    }
}

TEST(ResampledPictures, AKeptPictureUnderAnyClipIsThePictureSampledAfreshUnderIt) {
    testpics::PoolDrain drain;
    Tiers tiers;
    Texture* panel = picture(120, 90, 3, false);
    Texture* background = picture(300, 200, 4, true);
    const Mat4 transforms[] = {
        Mat4::translation(200.3f, 150.7f, 0) * Mat4::scaling(2.3f, 1.9f, 1),
        Mat4::translation(200, 150, 0) * Mat4::rotationZ(33) * Mat4::scaling(2.0f, 2.0f, 1),
        Mat4::translation(200, 150, 0) * Mat4::rotationY(40) * Mat4::rotationX(-20) * Mat4::scaling(2.2f, 2.2f, 1),
    };
    // World rectangles (y up), from a sliver to wholly off the picture.
    const std::optional<Rect> clips[] = {std::nullopt,       Rect(120, 80, 150, 110), Rect(0, 0, 201, 300),
                                         Rect(199, 149, 3, 2), Rect(330, 0, 70, 40),  Rect(-50, -50, 500, 400),
                                         Rect(10, 10, 0, 0)};
    for (KernelTier tier : tiers.all) {
        raster::setKernelTier(tier);
        for (const Mat4& m : transforms) {
            auto frame = [&](std::optional<Rect> clip) {
                Frame f;
                f.push_back(makeQuad(background, Rect(-150, -100, 300, 200), kWhite,
                                     Mat4::translation(200.5f, 150.5f, 0) * Mat4::scaling(1.5f, 1.6f, 1), 0));
                DrawCommand c = makeQuad(panel, Rect(-60, -45, 120, 90), Color4B(255, 230, 200, 220), m, 1);
                c.scissor = clip;
                f.push_back(c);
                return f;
            };
            // Kept whole, then drawn under each clip.
            std::vector<Frame> frames = {frame(std::nullopt), frame(std::nullopt)};
            for (const auto& clip : clips) frames.push_back(frame(clip));
            // Kept while clipped, then drawn whole.
            frames.push_back(frame(clips[1]));
            frames.push_back(frame(clips[1]));
            frames.push_back(frame(std::nullopt));
            const kept::Stats s = expectSameAsAfresh(frames, "clips");
            EXPECT_GE(s.reused, 6u);
        }
    }
}

TEST(ResampledPictures, ADrawThatDiffersInAnyWayIsNotServedFromTheKeptRows) {
    testpics::PoolDrain drain;
    Tiers tiers;
    Texture* panel = picture(120, 90, 5, false);
    Texture* twin = picture(120, 90, 5, false);  // the same texels, another texture
    const Mat4 base = Mat4::translation(200.3f, 150.7f, 0) * Mat4::scaling(2.3f, 1.9f, 1);
    struct Change {
        const char* name;
        Texture* texture;
        Mat4 transform;
        Color4B colour = kWhite;
        float u1 = 1;
        BlendFunc blend = BlendFunc::normal();
    };
    const Change changes[] = {
        {"moved by a quarter pixel", panel, Mat4::translation(0.25f, 0, 0) * base},
        {"scaled a little", panel, base * Mat4::scaling(1.001f, 1, 1)},
        {"rotated a little", panel, base * Mat4::rotationZ(0.5f)},
        {"tilted a little", panel, base * Mat4::rotationY(1)},
        {"fainter", panel, base, Color4B(255, 255, 255, 254)},
        {"tinted", panel, base, Color4B(254, 255, 255, 255)},
        {"another part of the texture", panel, base, kWhite, 0.75f},
        {"added instead", panel, base, kWhite, 1, BlendFunc::additive()},
        {"another texture with the same texels", twin, base},
    };
    for (KernelTier tier : tiers.all) {
        raster::setKernelTier(tier);
        std::vector<Frame> frames;
        auto add = [&](Texture* t, const Mat4& m, Color4B colour, float u1, BlendFunc blend) {
            DrawCommand c = makeQuad(t, Rect(-60, -45, 120, 90), colour, m, 0, blend);
            for (Vertex& v : c.vertices) v.u *= u1;
            frames.push_back({c});
        };
        // Each change drawn for three frames after three of the picture as it was (kept), and
        // back again.
        for (const Change& c : changes) {
            for (int k = 0; k < 3; ++k) add(panel, base, kWhite, 1, BlendFunc::normal());
            for (int k = 0; k < 3; ++k) add(c.texture, c.transform, c.colour, c.u1, c.blend);
        }
        add(panel, base, kWhite, 1, BlendFunc::normal());
        const kept::Stats s = expectSameAsAfresh(frames, "changes");
        // The picture as it was and each change kept once: nothing served from the wrong rows.
        EXPECT_EQ(s.resampled, 1 + std::size(changes));
    }
}

TEST(ResampledPictures, TheStoreStaysInItsBudgetEvictsTheOldestAndForgetsTexturesThatAreGone) {
    testpics::PoolDrain drain;
    Tiers tiers;
    Ref<Texture> a(picture(100, 80, 1, false)), b(picture(100, 80, 2, false)), c(picture(100, 80, 3, false));
    AutoreleasePool::current().drain();  // only the Refs hold them now
    auto quad = [](const Texture* t, float x) {
        return makeQuad(t, Rect(0, 0, 100, 80), kWhite, Mat4::translation(x, 100.5f, 0) * Mat4::scaling(1.5f, 1.5f, 1), 0);
    };
    // The bytes of one kept picture.
    expectSameAsAfresh({{quad(a.get(), 10.3f)}, {quad(a.get(), 10.3f)}}, "one");
    const size_t one = kept::stats().bytes;
    ASSERT_GT(one, 0u);
    for (KernelTier tier : tiers.all) {
        raster::setKernelTier(tier);
        kept::clear();
        kept::setBudget(one + one / 2);
        // Budget left for one of the two: the other is sampled afresh every frame.
        Frame two = {quad(a.get(), 10.3f), quad(b.get(), 200.7f)};
        Frame third = {quad(c.get(), 120.1f)};
        std::vector<Frame> frames = {two, two, two, two, third, third, third};
        kept::setBudget(0);
        std::vector<Framebuffer> fresh;
        for (const Frame& f : frames) fresh.push_back(render(f));
        kept::setBudget(one + one / 2);
        const kept::Stats start = kept::stats();
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(testpics::maxChannelDifference(render(frames[i]), fresh[i]), 0) << "frame " << i;
            EXPECT_LE(kept::stats().bytes, one + one / 2);
            EXPECT_LE(kept::stats().pictures, 1u);
        }
        // The third picture took the place of the one kept from the two, once that one was no
        // longer drawn.
        EXPECT_EQ(kept::stats().evicted - start.evicted, 1u);
        EXPECT_EQ(kept::stats().resampled - start.resampled, 2u);
    }
    // A texture that is gone takes its kept pictures with it.
    const kept::Stats before = kept::stats();
    ASSERT_EQ(before.pictures, 1u);
    c = Ref<Texture>();
    EXPECT_EQ(kept::stats().pictures, 0u);
    EXPECT_EQ(kept::stats().bytes, 0u);
    EXPECT_EQ(kept::stats().forgotten - before.forgotten, 1u);
}

// A picture of one colour (a popup's dimmer) is filled row by row wherever its filter reads only
// that colour: the same pixels as sampling it, which the reference does, as its texture has one
// other texel outside the part drawn.
TEST(ResampledPictures, AOneColourPictureFillsTheFrameWithTheSamePixelsAsSamplingIt) {
    testpics::PoolDrain drain;
    Tiers tiers;
    const int w = 180, h = 90;
    std::vector<uint8_t> flat(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 30; flat[i + 1] = 14; flat[i + 2] = 6; flat[i + 3] = 184;
    }
    std::vector<uint8_t> odd = flat;
    odd[0] = 0; odd[1] = 200; odd[2] = 0; odd[3] = 255;
    Texture* dimmer = Texture::createWithPixels(w, h, flat);
    Texture* reference = Texture::createWithPixels(w, h, odd);
    struct Case { const char* name; Mat4 transform; Color4B colour; };
    const Case cases[] = {
        {"stretched past the frame", Mat4::translation(200, 150, 0) * Mat4::scaling(3.1f, 4.3f, 1), Color4B(255, 255, 255, 200)},
        {"tinted", Mat4::translation(200.5f, 150.2f, 0) * Mat4::scaling(2.9f, 4.0f, 1), Color4B(120, 200, 255, 255)},
        {"edges on screen", Mat4::translation(200.5f, 150.2f, 0) * Mat4::scaling(1.3f, 1.7f, 1), Color4B(255, 255, 255, 200)},
    };
    for (KernelTier tier : tiers.all) {
        raster::setKernelTier(tier);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", tier " + raster::kernelTierName(tier));
            auto draw = [&](Texture* t) {
                DrawCommand q = makeQuad(t, Rect(-89, -44, 178, 88), c.colour, c.transform, 0);
                // The texels [1, 179) × [1, 89): the odd texel is outside.
                for (Vertex& v : q.vertices) {
                    v.u = (v.u * 178 + 1) / w;
                    v.v = (v.v * 88 + 1) / h;
                }
                return render({q});
            };
            EXPECT_EQ(testpics::maxChannelDifference(draw(dimmer), draw(reference)), 0);
        }
    }
}

}  // namespace
}  // namespace zv
