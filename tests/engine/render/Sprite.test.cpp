// Sprites through the renderer: placement, order, 3-D turns, frames.
#include <gtest/gtest.h>

#include "engine/actions/Animate.hpp"
#include "engine/actions/Progress.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/scene/Node.hpp"
#include "tests/engine/render/SceneRendering.hpp"

namespace zv {
namespace {

using testpics::atDesign;

// Each rendering test here builds a small node tree, draws it with renderSceneToFramebuffer and
// judges the result by its pixels: atDesign probes single points in y-up coordinates, while
// countRed and redHeightAtColumn measure coverage. Properties are often changed between two
// renders of the same tree, so a later frame must show the new state. The last test draws nothing
// and steps actions by hand. PoolDrain comes first in each test so that it is destroyed last,
// after the Ref holders, and the raw Sprite pointers stay usable until then.
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255);

TEST(Sprite, AnchorScaleAndRotationCoverTheExpectedPixels) {
    testpics::PoolDrain drain;
    Ref<Node> root = Node::create();
    // 40 × 20 at scale 2 turned 90° clockwise about its centre: 40 wide, 80 tall around (500, 300).
    Sprite* turned = Sprite::createWithTexture(testpics::solidTexture(40, 20, kRed));
    turned->setPosition(500, 300);
    turned->setScale(2);
    turned->setRotation(90);
    root->addChild(turned);
    // Anchored at its lower-left corner: exactly [100, 140) × [100, 120).
    Sprite* corner = Sprite::createWithTexture(testpics::solidTexture(40, 20, kBlue));
    corner->setAnchorPoint({0, 0});
    corner->setPosition(100, 100);
    // Blue has a red channel of 0, so this sprite adds nothing to the red pixel count at the end.
    root->addChild(corner);
    const Framebuffer fb = renderSceneToFramebuffer(root.get());

    struct Probe { const char* name; int x, y; Color4B expected; };
    // The turned sprite spans x 480 to 520 and y 260 to 340, so 482 and 337 fall just inside while
    // 523 and 343 fall just outside. The corner's ranges are half-open: 139 and 119 are its last
    // column and row, and y = 120 is already background. Uncovered pixels are opaque black.
    const Probe probes[] = {
        {"turned centre", 500, 300, kRed},       {"turned, near top", 500, 337, kRed},
        {"turned, near left", 482, 300, kRed},   {"beyond turned top", 500, 343, {0, 0, 0, 255}},
        {"beyond turned right", 523, 300, {0, 0, 0, 255}}, {"corner's first pixel", 100, 100, kBlue},
        {"corner's last pixel", 139, 119, kBlue}, {"left of corner", 99, 105, {0, 0, 0, 255}},
        {"above corner", 120, 120, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(atDesign(fb, p.x, p.y) == p.expected);
    }
    // Exactly the area: 40 × 80 (soft half-texel edges land on whole pixels here).
    EXPECT_EQ(testpics::countRed(fb), 40 * 80);
}

TEST(Sprite, GlobalZOrdersAcrossTheTreeAndTiesKeepTreeOrder) {
    testpics::PoolDrain drain;
    Ref<Node> root = Node::create();
    Sprite* red = Sprite::createWithTexture(testpics::solidTexture(50, 50, kRed));
    Sprite* blue = Sprite::createWithTexture(testpics::solidTexture(50, 50, kBlue));
    red->setPosition(300, 300);
    blue->setPosition(300, 300);
    root->addChild(red);
    root->addChild(blue);  // later in the tree: on top while global z is equal
    EXPECT_TRUE(atDesign(renderSceneToFramebuffer(root.get()), 300, 300) == kBlue);
    // Red now has 1 against blue's untouched value, which outranks blue's later place in the tree.
    red->setGlobalZOrder(1);
    EXPECT_TRUE(atDesign(renderSceneToFramebuffer(root.get()), 300, 300) == kRed);
    blue->setGlobalZOrder(2);
    EXPECT_TRUE(atDesign(renderSceneToFramebuffer(root.get()), 300, 300) == kBlue);
}

TEST(Sprite, SheetTurnedAboutTheVerticalAxis) {
    testpics::PoolDrain drain;
    // A page hinged on its left edge at the window centre, as the level book's sheets are.
    Ref<Node> root = Node::create();
    Sprite* sheet = Sprite::createWithTexture(testpics::solidTexture(300, 400, kRed));
    sheet->setAnchorPoint({0, 0.5f});
    sheet->setPosition(512, 384);
    root->addChild(sheet);

    // At a quarter turn the sheet is seen exactly from the side, so its projection has no width.
    sheet->setRotation3D({0, -90, 0, 0});
    EXPECT_EQ(testpics::countRed(renderSceneToFramebuffer(root.get())), 0) << "edge-on covers nothing";

    sheet->setRotation3D({0, -45, 0, 0});
    const Framebuffer fb = renderSceneToFramebuffer(root.get());
    // These start values survive only if no column has red; then left exceeds right, and the
    // assertion below stops the test before the two are used as columns.
    int left = fb.width, right = -1;
    for (int x = 0; x < fb.width; ++x)
        if (testpics::redHeightAtColumn(fb, x) > 0) { left = std::min(left, x); right = x; }
    ASSERT_LE(left, right);
    EXPECT_EQ(left, 512) << "the hinge stays on the window centre";
    // Measured one column in from each end, since the outermost columns may be only partly
    // covered.
    const int hinge = testpics::redHeightAtColumn(fb, left + 1), free = testpics::redHeightAtColumn(fb, right - 1);
    EXPECT_NEAR(hinge, 400, 2) << "the hinge edge lies in the z = 0 plane";
    // The free edge moved off the plane; the far one of the two edges looks shorter.
    const Vec4 freeEdge = sheet->getNodeToWorldTransform().apply({300, 200, 0, 1});
    // The point is the middle of the free edge in the sheet's own coordinates, 300 from the hinge.
    // A 45° turn moves it about 300 × sin 45° ≈ 212 off the plane. At z = 0 neither comparison
    // below would mean anything.
    ASSERT_NE(freeEdge.z, 0.0f);
    // Negative z is farther from the viewer and so looks shorter. The 20-pixel margin keeps
    // rounding from passing for perspective.
    if (freeEdge.z < 0) EXPECT_LT(free, hinge - 20);
    else EXPECT_GT(free, hinge + 20);
}

TEST(Sprite, EmptySpriteDrawsNothingUntilItGetsAPicture) {
    testpics::PoolDrain drain;
    Ref<Node> root = Node::create();
    Sprite* sprite = Sprite::create();
    sprite->setPosition(200, 200);
    root->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(testpics::countRed(renderSceneToFramebuffer(root.get())), 0);
    // The content size follows the new texture, so 30 × 10 at scale 1 gives the 300 red pixels
    // expected below.
    sprite->setTexture(testpics::solidTexture(30, 10, kRed));
    EXPECT_EQ(sprite->getContentSize(), (Size{30, 10}));
    EXPECT_EQ(testpics::countRed(renderSceneToFramebuffer(root.get())), 300);
}

TEST(Sprite, FramesFlipsColourAndOpacity) {
    testpics::PoolDrain drain;
    // Left half red, right half blue; the frame shows only the right half.
    std::vector<uint8_t> px(20 * 10 * 4);
    // i % 20 is the column, so columns 0 to 9 are red and 10 to 19 blue in each of the ten rows.
    for (int i = 0; i < 200; ++i) {
        const Color4B c = (i % 20) < 10 ? kRed : kBlue;
        px[i * 4] = c.r; px[i * 4 + 1] = c.g; px[i * 4 + 2] = c.b; px[i * 4 + 3] = 255;
    }
    Ref<Texture> texture = Texture::createWithPixels(20, 10, px, "halves");
    Ref<Node> root = Node::create();
    // The rectangle starts at column 10, so the sprite takes its size from the frame, 10 × 10, and
    // not from the 20 × 10 texture.
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(texture.get(), Rect(10, 0, 10, 10)));
    sprite->setPosition(100, 100);
    root->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 10}));
    EXPECT_TRUE(atDesign(renderSceneToFramebuffer(root.get()), 100, 100) == kBlue);

    Sprite* whole = Sprite::createWithTexture(texture.get());
    whole->setPosition(300, 100);
    whole->setFlippedX(true);  // red now on the right
    root->addChild(whole);
    Framebuffer fb = renderSceneToFramebuffer(root.get());
    // The sprite spans x 290 to 310, so 295 and 305 are the middles of its two halves.
    EXPECT_TRUE(atDesign(fb, 295, 100) == kBlue);
    EXPECT_TRUE(atDesign(fb, 305, 100) == kRed);

    whole->setColor({0, 255, 255});
    whole->setOpacity(128);
    fb = renderSceneToFramebuffer(root.get());
    const Color4B tinted = atDesign(fb, 295, 100);  // blue × cyan at half over black
    EXPECT_EQ(tinted.r, 0);
    // Blue 255 at opacity 128 of 255 over black leaves 128; the tolerance allows for rounding.
    EXPECT_NEAR(tinted.b, 128, 1);
    EXPECT_EQ(atDesign(fb, 305, 100).r, 0) << "red × cyan is black";
}

TEST(Sprite, RotatedAtlasFrameShowsUpright) {
    testpics::PoolDrain drain;
    // A 4 × 2 picture (left half red, right half blue) stored turned 90° clockwise: a 2 × 4
    // column with red on top.
    std::vector<uint8_t> px;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col) px.insert(px.end(), {uint8_t(row < 2 ? 255 : 0), 0, uint8_t(row < 2 ? 0 : 255), 255});
    Ref<Texture> texture = Texture::createWithPixels(2, 4, px, "column");
    Ref<Node> root = Node::create();
    // The rectangle gives the upright size, 4 × 2, although the texels occupy 2 × 4; the last
    // argument marks the frame as stored turned.
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(texture.get(), Rect(0, 0, 4, 2), true));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(50, 50);
    sprite->setScale(10);
    root->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), (Size{4, 2}));
    const Framebuffer fb = renderSceneToFramebuffer(root.get());
    // At scale 10 the sprite covers x 50 to 90 with the colour change at 70, so both probes stay
    // clear of any blending at that border.
    EXPECT_TRUE(atDesign(fb, 55, 60) == kRed);
    EXPECT_TRUE(atDesign(fb, 80, 60) == kBlue);
}

TEST(Sprite, AnimateAndProgressActionsDriveSpritesAndTimers) {
    testpics::PoolDrain drain;
    Ref<Texture> a = testpics::solidTexture(4, 4, kRed), b = testpics::solidTexture(6, 6, kBlue);
    Ref<Animation> animation = Animation::createWithSpriteFrames(
        {SpriteFrame::createWithTexture(a.get()), SpriteFrame::createWithTexture(b.get())}, 0.1f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
    Ref<Sprite> sprite = Sprite::create();
    Ref<Animate> animate = animation->createAnimate();
    // Stops the test here if no action was made, before it is dereferenced.
    ASSERT_TRUE(animate);
    animate->startWithTarget(sprite.get());
    // update takes the fraction of the action done, not seconds: with two equal frames, 0.25 falls
    // in the first half and 0.75 in the second.
    animate->update(0.25f);
    EXPECT_EQ(sprite->getTexture(), a.get());
    animate->update(0.75f);
    EXPECT_EQ(sprite->getTexture(), b.get());
    EXPECT_EQ(sprite->getContentSize(), (Size{6, 6}));

    Ref<ProgressTimer> timer = ProgressTimer::create(Sprite::createWithTexture(a.get()));
    Ref<ProgressFromTo> progress = ProgressFromTo::create(1.0f, 20, 80);
    progress->startWithTarget(timer.get());
    // Halfway from 20 to 80 is 20 + 0.5 × 60 = 50.
    progress->update(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
}

}  // namespace
}  // namespace zv
