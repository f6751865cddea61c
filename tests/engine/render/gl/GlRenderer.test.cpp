// The GPU backend draws what the rasterizer draws: each kind of command, blend pair, clip and
// transform, over a patterned background, compared pixel for pixel within a small tolerance.
#include "engine/render/gl/GlRenderer.hpp"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/DrawCommand.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "tests/engine/render/gl/GlTesting.hpp"

namespace zv {
namespace {

using gltest::compare;

// Rounding apart (7-bit filter weights on the CPU, the driver's own on the GPU).
constexpr int kTolerance = 6;
// Pixels beyond it that no neighbour explains: where an edge passes exactly through pixel
// centres the two rasterizers may each take the pixel, which with a blend that clears what is
// below (destination factor zero) is a whole step.
constexpr size_t kStrayPixels = 4;

// A picture with soft colour ramps, a transparent margin and a half-transparent band: the
// edges, the filter and premultiplication all show in it.
Texture* pattern(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // The margin is two pixels wide on every side and fully transparent, so the quad's own
            // edge is invisible and the visible edge comes from the filter.
            const bool margin = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            // The band is five rows: at h = 48 the test holds for y = 25 to 29, away from the
            // margin's rows.
            const int a = margin ? 0 : (y > h / 2 && y < h / 2 + 6 ? 128 : 255);
            // Dividing by w - 1 and h - 1 lets the ramps reach 255 on the last column and row, and
            // needs both sizes above 1. Blue wraps at 256, which gives the picture hard steps
            // beside its ramps.
            const int r = 255 * x / (w - 1), g = 255 * y / (h - 1), b = (x * 7 + y * 13) % 256;
            // Colours are stored multiplied by alpha: at x = 32 of 64 red is 255 * 32 / 63 = 129,
            // and in the half-transparent band 129 * 128 / 255 = 64. In the margin they fall to
            // zero with the alpha.
            p[0] = static_cast<uint8_t>(r * a / 255);
            p[1] = static_cast<uint8_t>(g * a / 255);
            p[2] = static_cast<uint8_t>(b * a / 255);
            p[3] = static_cast<uint8_t>(a);
        }
    return Texture::createWithPixels(w, h, std::move(px), "pattern");
}

// Two solid halves side by side: a frame of one must never show the other.
Texture* atlas() {
    const int w = 32, h = 16;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Columns 0 to 15 are red and 16 to 31 green, so the border lies exactly at u = 0.5,
            // where a linear filter would mix the two.
            p[0] = x < 16 ? 255 : 0;
            p[1] = x < 16 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    return Texture::createWithPixels(w, h, std::move(px), "atlas");
}

Framebuffer background(int w, int h) {
    Framebuffer fb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &fb.pixels[(static_cast<size_t>(y) * w + x) * 4];
            // Red and green step every 16 pixels, red across and green down, so pixel (16, 0) is
            // (100, 60, 90). A blend that reads the destination wrongly then shows up differently
            // from place to place.
            p[0] = static_cast<uint8_t>(40 + (x / 16 % 2) * 60);
            p[1] = static_cast<uint8_t>(60 + (y / 16 % 2) * 60);
            p[2] = static_cast<uint8_t>(90);
            p[3] = 255;
        }
    return fb;
}

// A quad about its centre: scaled, turned about z, and optionally about y (a book page).
Mat4 placed(float x, float y, float scale, float degrees, float yDegrees = 0) {
    // The rightmost matrix acts first: scale, turn about z, turn about y, then move. With the move
    // last, the turns pivot on the shape's own origin and not on the screen's.
    return Mat4::translation(x, y, 0) * Mat4::rotationY(yDegrees) * Mat4::rotationZ(degrees) *
           Mat4::scaling(scale, scale, 1);
}

DrawCommand quad(const Texture* t, float w, float h, Color4B c, const Mat4& m, BlendFunc blend = BlendFunc::normal()) {
    // The rectangle is centred on the origin because placed() scales and turns about that point. A
    // null texture gives a quad of plain colour.
    return makeQuad(t, Rect(-w / 2, -h / 2, w, h), c, m, 0, blend);
}

// Builds a wavy strip of six segments: seven columns of two vertices, 14 in all, and 36 indices.
DrawCommand triangles(const Texture* t, const Mat4& m, bool coloured) {
    DrawCommand cmd;
    cmd.texture = t;
    cmd.transform = m;
    const int n = 6;
    for (int i = 0; i <= n; ++i) {
        const float a = static_cast<float>(i) / n;
        const float x = -120 + 240 * a;
        const Color4B top = coloured ? Color4B{255, static_cast<uint8_t>(255 * a), 40, 255} : Color4B{255, 255, 255, 200};
        // With colours on, the lower edge's alpha climbs from 80 to 250, so opacity is
        // interpolated as well as colour. Otherwise every vertex has the same white at alpha 200.
        const Color4B bottom = coloured ? Color4B{40, 90, 255, static_cast<uint8_t>(80 + 170 * a)} : top;
        // The lower vertex goes in first, so column i owns indices 2i (lower) and 2i + 1 (upper).
        // The index arithmetic below relies on that order.
        cmd.vertices.push_back({x, -60 + 30 * std::sin(a * 6.0f), a, 1, bottom});
        cmd.vertices.push_back({x, 80, a, 0, top});
        if (i > 0) {
            // For i = 1, b is 2 and the segment becomes triangles (0, 1, 2) and (2, 1, 3), sharing
            // the diagonal from 1 to 2. Column 0 has no predecessor and adds none.
            const auto b = static_cast<uint16_t>(2 * i);
            cmd.indices.insert(cmd.indices.end(), {static_cast<uint16_t>(b - 2), static_cast<uint16_t>(b - 1), b,
                                                   b, static_cast<uint16_t>(b - 1), static_cast<uint16_t>(b + 1)});
        }
    }
    return cmd;
}

// Counts the pixels whose red byte is above half, stepping four bytes at a time from the first.
int testpicsRed(const Framebuffer& fb) {
    int n = 0;
    for (size_t i = 0; i < fb.pixels.size(); i += 4) n += fb.pixels[i] > 127;
    return n;
}

struct Case {
    const char* name;
    // Called once for each frame size, between beginFrame and the drawing, so it must leave its
    // scissor pushes and pops balanced and keep no state between calls.
    std::function<void(Renderer&, const Texture* picture, const Texture* frames)> build;
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZV_REQUIRE_GL();
        gpu = std::make_unique<gl::GlRenderer>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use gpu
        // without checking it again.
        ASSERT_TRUE(gpu->valid()) << gpu->error();
    }
    // Both backends over the same background; the largest difference.
    gltest::Difference drawBoth(const Renderer& commands, Framebuffer& cpu, Framebuffer& gpuPicture) {
        // Renderer::render goes to the rasterizer as long as no backend is installed. Both
        // pictures must arrive with the same size and background, since each backend draws over
        // what is already there.
        Renderer& r = const_cast<Renderer&>(commands);
        r.render(cpu);
        EXPECT_TRUE(gpu->render(commands, gpuPicture));
        return compare(cpu, gpuPicture, kTolerance);
    }
    std::unique_ptr<gl::GlRenderer> gpu;
};

TEST_F(GlRendererTest, EveryKindOfCommandMatchesTheRasterizer) {
    Texture* picture = pattern(64, 48);
    Texture* frames = atlas();
    const std::vector<Case> cases = {
        {"picture at integer place", [](Renderer& r, const Texture* p, const Texture*) {
             // The edges fall on whole units, 268 to 332 across and 276 to 324 up, so at 1024x768
             // the picture needs no resampling.
             r.submit(quad(p, 64, 48, {255, 255, 255, 255}, placed(300, 300, 1, 0)));
         }},
        {"picture scaled and turned", [](Renderer& r, const Texture* p, const Texture*) {
             r.submit(quad(p, 64, 48, {255, 255, 255, 255}, placed(500, 380, 3.3f, 27)));
         }},
        {"picture shrunk, tinted, half opaque", [](Renderer& r, const Texture* p, const Texture*) {
             r.submit(quad(p, 64, 48, {255, 180, 90, 140}, placed(200.3f, 500.7f, 0.61f, -12)));
         }},
        {"picture mirrored", [](Renderer& r, const Texture* p, const Texture*) {
             DrawCommand c = quad(p, 64, 48, {255, 255, 255, 255}, placed(640, 300, 2.2f, 0));
             // Only the texture coordinates swap, 0 for 1. The positions stay, so the quad keeps
             // its winding while sampling runs backwards.
             for (Vertex& v : c.vertices) v.u = 1 - v.u;
             r.submit(c);
         }},
        {"one frame of an atlas, magnified", [](Renderer& r, const Texture*, const Texture* f) {
             DrawCommand c = quad(f, 16, 16, {255, 255, 255, 255}, placed(400, 400, 9.0f, 10));
             // At nine times the size half a texel covers 4.5 units, so a band along the cut edge
             // samples close enough to u = 0.5 for a linear filter to reach the green texels.
             for (Vertex& v : c.vertices) v.u *= 0.5f;  // the red half only
             r.submit(c);
         }},
        {"page turned in perspective", [](Renderer& r, const Texture* p, const Texture*) {
             r.submit(quad(p, 64, 48, {255, 255, 255, 255}, placed(512, 384, 6.0f, 0, 50)));
         }},
        {"page reaching behind the eye", [](Renderer& r, const Texture* p, const Texture*) {
             // The page is 960 units tall before it is turned. At 80 degrees its ends lie about
             // 473 units either side of its centre in depth, a far steeper perspective than the
             // page above.
             r.submit(quad(p, 64, 48, {255, 255, 255, 255}, Mat4::translation(512, 384, 0) * Mat4::rotationX(80) *
                                                                Mat4::scaling(20, 20, 1)));
         }},
        {"textured triangles with vertex colours", [](Renderer& r, const Texture* p, const Texture*) {
             r.submit(triangles(p, placed(400, 350, 2.0f, 15), true));
         }},
        {"textured triangles of one colour", [](Renderer& r, const Texture* p, const Texture*) {
             r.submit(triangles(p, placed(600, 420, 1.5f, -20), false));
         }},
        {"triangles in perspective", [](Renderer& r, const Texture* p, const Texture*) {
             r.submit(triangles(p, placed(512, 384, 2.0f, 0, -55), true));
         }},
        {"flat colour", [](Renderer& r, const Texture*, const Texture*) {
             r.submit(quad(nullptr, 300, 200, {20, 200, 120, 170}, placed(420, 330, 1, 33)));
             r.submit(triangles(nullptr, placed(640, 420, 1.0f, 0), true));
         }},
        {"blend pairs", [](Renderer& r, const Texture* p, const Texture*) {
             // The braced pairs are source factor, then destination factor. Those starting with
             // kBlendSrcAlpha multiply a picture already premultiplied by its alpha once more, and
             // both backends have to agree on that too.
             const BlendFunc pairs[] = {BlendFunc::additive(), BlendFunc::multiply(), BlendFunc::screen(),
                                        {kBlendSrcAlpha, kBlendOne}, {kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
                                        {kBlendDstColor, kBlendZero}, {kBlendOneMinusDstColor, kBlendOne}};
             float x = 100;
             for (const BlendFunc& b : pairs) {
                 r.submit(quad(p, 64, 48, {255, 220, 200, 230}, placed(x, 384, 2.0f, 8), b));
                 // The pictures are 128 units wide and turned 8 degrees. A step of 130 is 128.7
                 // along their own axis, so neighbours do not overlap and each pair blends with
                 // the background alone.
                 x += 130;
             }
         }},
        {"nested scissors and an empty one", [](Renderer& r, const Texture* p, const Texture*) {
             r.pushScissor(Rect(200, 200, 500, 300));
             // Scissors intersect: inside the first, this one leaves x from 300.4 to 500.6 and y
             // from 200 to 500. The fractional sides make both backends round a clip edge to the
             // same pixel.
             r.pushScissor(Rect(300.4f, 100, 200.2f, 600));
             r.submit(quad(p, 64, 48, {255, 255, 255, 255}, placed(450, 350, 8.0f, 20)));
             r.popScissor();
             r.pushScissor(Rect(900, 900, 50, 50));  // outside the first: nothing
             // This red quad would cover most of the frame if an empty intersection were taken for
             // no clip at all.
             r.submit(quad(nullptr, 900, 900, {255, 0, 0, 255}, placed(512, 384, 1, 0)));
             r.popScissor();
             r.popScissor();
         }},
        {"global z orders across batches", [](Renderer& r, const Texture* p, const Texture* f) {
             DrawCommand a = quad(p, 64, 48, {255, 255, 255, 255}, placed(500, 400, 4.0f, 0));
             DrawCommand b = quad(f, 32, 16, {255, 255, 255, 255}, placed(520, 410, 5.0f, 5));
             DrawCommand c = quad(p, 64, 48, {255, 255, 255, 255}, placed(540, 420, 3.0f, 10));
             // Submitted as a, b, c, the quads must be drawn as b, c, a. All three overlap, so a
             // wrong order, or a batch that joins a and c across b, changes the picture.
             a.globalZ = 2;
             b.globalZ = 1;
             c.globalZ = 1;  // after b (stable), below a
             r.submit(a);
             r.submit(b);
             r.submit(c);
         }},
    };
    int worst = 0;
    for (const Case& c : cases) {
        for (const auto& size : {std::pair{1024, 768}, std::pair{1280, 720}}) {
            Renderer commands;
            commands.setViewProjection(Renderer::defaultProjection(1024, 768, size.first, size.second));
            commands.beginFrame();
            c.build(commands, picture, frames);
            // gpuPicture is copied from cpu before anything is drawn, so both backends start from
            // identical pixels.
            Framebuffer cpu = background(size.first, size.second), gpuPicture = cpu;
            gpu = std::make_unique<gl::GlRenderer>();  // every texture uploaded afresh, mid-frame
            const gltest::Difference d = drawBoth(commands, cpu, gpuPicture);
            worst = std::max(worst, d.largest);
            std::printf("%-40s %dx%d largest %3d, %5zu over %d, %3zu unmatched, mean %.3f\n", c.name, size.first,
                        size.second, d.largest, d.pixelsOver, kTolerance, d.unmatched, d.mean);
            // A non-fatal check, so one bad case still lets the rest of the table run and print.
            EXPECT_LE(d.unmatched, kStrayPixels) << c.name << " at " << size.first << "x" << size.second << ": " << d.largest
                                             << " at (" << d.atX << ", " << d.atY << "), " << d.unmatched
                                             << " pixels unmatched, mean " << d.mean;
        }
    }
    std::printf("largest difference over the command cases: %d (%s)\n", worst,
                gltest::context()->description().c_str());
}

TEST_F(GlRendererTest, AFrameOfAnAtlasShowsNothingOfItsNeighbour) {
    Renderer commands;
    commands.beginFrame();
    DrawCommand c = quad(atlas(), 16, 16, {255, 255, 255, 255}, placed(512, 384, 20.0f, 0));
    for (Vertex& v : c.vertices) v.u *= 0.5f;
    commands.submit(c);
    Framebuffer picture(1024, 768);
    // Black has no green of its own, so any green found below can only come from the atlas.
    picture.clear({0, 0, 0, 255});
    ASSERT_TRUE(gpu->render(commands, picture));
    int green = 0, red = 0;
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        // No tolerance here: even one level of green means the filter reached over the border.
        green += picture.pixels[i + 1] > 0;
        red += picture.pixels[i] > 200;
    }
    EXPECT_EQ(green, 0);
    // An empty picture would pass the green check as well. The quad covers 320 x 320 = 102400
    // pixels, and over 90000 of them must be clearly red.
    EXPECT_GT(red, 300 * 300);
}

TEST_F(GlRendererTest, InstalledItDrawsRenderTexturesAndPhotos) {
    // A render texture (the level photo's path) drawn through the installed backend, then shown
    // by a sprite in a second frame: both pictures as the rasterizer's.
    auto drawPhoto = [](Framebuffer& out) {
        // Each call makes a new texture, so the run on the GPU has something to upload, which the
        // upload count relies on.
        Sprite* sprite = Sprite::createWithTexture(pattern(64, 48));
        sprite->setPosition({160, 120});
        sprite->setScale(3.0f);
        sprite->setRotation(12);
        RenderTexture* photo = RenderTexture::create(320, 240);
        photo->beginWithClear({30, 40, 50, 255});
        photo->visit(sprite);
        photo->end();
        Renderer screen;
        screen.beginFrame();
        photo->setPosition({512, 384});
        photo->setScale(1.5f);
        photo->visit(screen, Mat4::identity(), true);
        out = Framebuffer(1024, 768);
        out.clear({0, 0, 0, 255});
        screen.render(out);
        // The lambda returns by value, so the caller keeps a copy of the pixels that does not
        // depend on the photo's lifetime.
        return photo->getFramebuffer();
    };
    Framebuffer cpuScreen, gpuScreen;
    // This run must come before the backend is installed, as it supplies the rasterizer's
    // reference pictures.
    const Framebuffer cpuPhoto = drawPhoto(cpuScreen);
    Renderer::setBackend(gpu.get());
    const uint64_t before = gpu->uploads();
    const Framebuffer gpuPhoto = drawPhoto(gpuScreen);
    // The backend is set for all renderers and held as a plain pointer to the fixture's object, so
    // it is taken out before the fixture ends. Nothing between the two calls returns early.
    Renderer::setBackend(nullptr);
    EXPECT_GT(gpu->uploads(), before);
    EXPECT_LE(compare(cpuPhoto, gpuPhoto, kTolerance).unmatched, kStrayPixels);
    EXPECT_LE(compare(cpuScreen, gpuScreen, kTolerance).unmatched, kStrayPixels);
}

TEST_F(GlRendererTest, BatchesCommandsThatShareStateAndLetsGoOfDeadTextures) {
    Renderer commands;
    commands.beginFrame();
    {
        Texture* picture = pattern(32, 32);
        for (int i = 0; i < 50; ++i)
            commands.submit(quad(picture, 32, 32, {255, 255, 255, 255}, placed(50.0f + i * 18, 300, 1.0f, i * 7.0f)));
        // Having no texture, this quad cannot join the fifty before it: hence two draw calls
        // below, yet one texture.
        commands.submit(quad(nullptr, 100, 100, {255, 0, 0, 255}, placed(500, 600, 1, 0)));
        Framebuffer out(1024, 768);
        ASSERT_TRUE(gpu->render(commands, out));
        EXPECT_EQ(gpu->lastDrawCalls(), 2u);
        EXPECT_EQ(gpu->textureCount(), 1u);
    }
    // Starting a new frame first means the next render has no command pointing at the picture that
    // the drain releases.
    commands.beginFrame();
    AutoreleasePool::current().drain();  // the picture's last owner goes
    Framebuffer out(64, 64);
    // The count is read after another render, even one with nothing to draw, as the renderer may
    // only drop its dead textures while drawing.
    ASSERT_TRUE(gpu->render(commands, out));
    EXPECT_EQ(gpu->textureCount(), 0u);
}

TEST_F(GlRendererTest, DrawsBottomUpForAWindowSurface) {
    // A window's row 0 is its bottom row: drawn that way and read back, the rows come out in
    // reverse, and the clip rectangles with them.
    Renderer commands;
    commands.setViewProjection(Renderer::defaultProjection(1024, 768, 640, 480));
    commands.beginFrame();
    // The picture spans about 80 to 520 in y and lies within the clip in x, so only the clip's
    // upper side at 450 cuts it. A clip left unflipped would cut elsewhere.
    commands.pushScissor(Rect(100, 50, 700, 400));
    commands.submit(quad(pattern(64, 48), 64, 48, {255, 255, 255, 255}, placed(420, 300, 7.0f, 15)));
    commands.popScissor();
    // This quad lies wholly outside the clip just popped, so it disappears if the scissor outlives
    // its pop.
    commands.submit(quad(nullptr, 200, 120, {0, 90, 255, 200}, placed(800, 600, 1, 0)));
    Framebuffer cpu(640, 480);
    cpu.clear({0, 0, 0, 255});
    commands.render(cpu);

    GLuint fbo = 0, colour = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 480, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // glClear obeys the scissor test, so one left on by earlier drawing would leave part of the
    // new texture undefined.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Draws into whatever framebuffer is bound, here the texture standing in for the window, so
    // the binding above has to hold until the pixels are read.
    gpu->draw(commands, 640, 480, /*bottomUp=*/true);
    Framebuffer window(640, 480);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, window.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);

    Framebuffer upright(640, 480);
    // Row y of the upright picture is row 479 - y of what was read, so row 0 comes from the last
    // one. Only then can it be compared with the rasterizer's.
    for (int y = 0; y < 480; ++y)
        std::copy_n(&window.pixels[static_cast<size_t>(479 - y) * 640 * 4], 640 * 4, &upright.pixels[static_cast<size_t>(y) * 640 * 4]);
    const gltest::Difference d = compare(cpu, upright, kTolerance);
    EXPECT_LE(d.unmatched, kStrayPixels) << "largest " << d.largest << " at (" << d.atX << ", " << d.atY << ")";
    // The flat quad has no red, so this count comes from the textured picture and proves it was
    // drawn.
    EXPECT_GT(testpicsRed(upright), 10000);
}

}  // namespace
}  // namespace zv
