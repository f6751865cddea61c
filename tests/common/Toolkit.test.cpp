// The node factories, effects, sound cues and small helpers of the toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/Common.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/Label.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

class ToolkitTest : public GameFixture {
protected:
    Layer* layer = nullptr;
    // The layer is put into a running scene, because actions started on its children move on only
    // while they are running.
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        runScene(scene);
    }
};

TEST_F(ToolkitTest, ScreenFitFactorsFollowTheDesignSize) {
    struct Case { const char* name; float w, h, sx, sy, u; };
    const Case cases[] = {
        {"the game's design space", 1024, 768, 1.0f, 1.0f, 1.0f},
        {"twice as large", 2048, 1536, 2.0f, 2.0f, 2.0f},
        {"wider landscape", 1536, 768, 1.5f, 1.0f, 1.25f},
        {"portrait", 768, 1024, 1.0f, 1.0f, 1.0f},
        {"square counts as portrait for y", 1024, 1024, 1.0f, 1.0f, 1.0f},
    };
    // The reference is 1024 x 768, turned round for portrait. For 1536 x 768, x gives 1536 / 1024
    // = 1.5, y gives 768 / 768 = 1, and the uniform factor is their mean, 1.25. The square case
    // divides its height by 1024; by the landscape 768 it would give 1.33.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness().director().setDesignResolutionSize(c.w, c.h);
        EXPECT_FLOAT_EQ(screenFitX(), c.sx);
        EXPECT_FLOAT_EQ(screenFitY(), c.sy);
        EXPECT_FLOAT_EQ(screenFitU(), c.u);
    }
}

TEST_F(ToolkitTest, OnlyLayerChildrenTakeTheScreenFitButLabelsAlwaysDo) {
    // The two factors differ, so swapping them, or applying them where they don't belong, shows up
    // in the checks below.
    harness().director().setDesignResolutionSize(1536, 768);  // sx 1.5, sy 1
    Sprite* onLayer = createSprite(layer, "Level.png", {100, 200}, 3);
    // The overload with separate coordinates takes no order here and leaves the sprite at z-order
    // 0.
    Sprite* onSprite = createSprite(onLayer, "Level.png", 10.0f, 20.0f);
    Label* label = createLabel(onSprite, "Hi", "arialbd_0.ttf", 5, 6, 30, Color3B::white(), 7);

    EXPECT_EQ(onLayer->getParent(), layer);
    EXPECT_EQ(onLayer->getLocalZOrder(), 3);
    EXPECT_EQ(onLayer->getPosition(), (Vec2{100, 200}));
    EXPECT_FLOAT_EQ(onLayer->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(onLayer->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(onSprite->getScaleX(), 1.0f);
    EXPECT_EQ(onSprite->getLocalZOrder(), 0);

    EXPECT_EQ(label->getParent(), onSprite);
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getTag(), 7);
    EXPECT_EQ(label->getAnchorPoint(), (Vec2{0.5f, 0.7f}));
    // The label's parent is a sprite, which would leave a child sprite at 1.0, yet the label still
    // gets the 1.5.
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.5f);
}

TEST_F(ToolkitTest, TapEffectPopsAndSettlesAtTheUniformFactor) {
    // The scale that the sprite starts with is not kept. All three starts end at the uniform
    // factor, which is 1.0 at the default design size.
    for (float start : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(start);
        Sprite* sprite = createSprite(layer, "Level.png", {300, 300});
        sprite->setScale(start);
        TapEffect(sprite);
        float peak = 0.0f;
        // The largest scale falls in the middle of the effect, so it is sampled on each frame. The
        // 24 frames also have to outlast the effect, as the last check wants no action left.
        for (int i = 0; i < 24; ++i) {
            frames(1);
            peak = std::max(peak, sprite->getScaleX());
        }
        EXPECT_GT(peak, 1.05f);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ToolkitTest, SecondPulseCapturesTheFirstPulsesProgress) {
    Sprite* sprite = createSprite(layer, "Level.png", {300, 300});
    ScaleInOutEffect(sprite);
    // The pulse rises by 0.1 over 0.5 s, so after 0.25 s the scale is about 1.05.
    advance(0.25);  // half way up the first pulse
    const float captured = sprite->getScaleX();
    ASSERT_NEAR(captured, 1.05f, 0.01f);
    ScaleInOutEffect(sprite);
    // The second call adds its pulse to the first and does not replace it, so both write the scale
    // in each frame.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 2u);
    EXPECT_NE(sprite->getActionByTag(kPulseEffectTag), nullptr);

    // The later pulse is applied last each frame, so the node swings around the captured scale.
    float low = 10.0f, high = 0.0f;
    // The start values lie outside the possible range, so the first sample replaces both. The loop
    // is long enough for a whole swing, from about 1.05 up to 1.15 and back.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        low = std::min(low, sprite->getScaleX());
        high = std::max(high, sprite->getScaleX());
    }
    EXPECT_NEAR(low, captured, 0.01f);
    EXPECT_NEAR(high, captured + 0.1f, 0.01f);
}

TEST_F(ToolkitTest, PressInOnceReturnsToTheStartScale) {
    Sprite* sprite = createSprite(layer, "Level.png", {300, 300});
    // Different scales on the two axes show that 0.1 is subtracted from each: 0.6 goes to 0.5 and
    // 0.8 to 0.7. A common scale would lose the shape of a sprite that is stretched on purpose.
    sprite->setScale(0.6f, 0.8f);
    ScaleInOutEffectOnce(sprite);
    advance(0.2);
    EXPECT_NEAR(sprite->getScaleX(), 0.5f, 1e-3f);
    EXPECT_NEAR(sprite->getScaleY(), 0.7f, 1e-3f);
    advance(0.2);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.8f);
}

TEST_F(ToolkitTest, ToolGoesHomeThenParksAndTheRestingToolReturns) {
    Sprite* dragged = createSprite(layer, "Level.png", {500, 500});
    Sprite* resting = createSprite(layer, "Level.png", {100, 100});
    resting->setVisible(false);
    // The dragged tool takes about a second and a half to reach the given position. Until then the
    // resting one stays hidden, so the player never sees the tool twice.
    ToolBackToPositionEffect(dragged, resting, {100, 100}, 0.5f);
    advance(1.4);
    EXPECT_FALSE(resting->isVisible());
    EXPECT_LT(dragged->getPosition().x, 110.0f);  // nearly home
    advance(0.15);
    // The dragged sprite is neither removed nor hidden. It is moved far off the screen, and the
    // resting sprite becomes visible in its place.
    EXPECT_EQ(dragged->getPosition(), (Vec2{200000, 200000}));
    EXPECT_TRUE(resting->isVisible());
}

TEST_F(ToolkitTest, AppreciationCutsRunningEffectsOtherCuesMix) {
    TapSound();
    TapButtonSound();
    // With no stop recorded so far, the one found below must come from the vocal cue.
    EXPECT_EQ(trace().count("effects-stop-all"), 0u);
    AppriciationVocal();
    const auto& events = trace().events();
    const auto stopAll = std::find_if(events.begin(), events.end(), [](const TraceEvent& e) { return e.kind == "effects-stop-all"; });
    ASSERT_NE(stopAll, events.end());
    // The search starts at the stop event, because the order matters: a stop that came after the
    // vocal would cut the vocal itself.
    const auto vocal = std::find_if(stopAll, events.end(), [](const TraceEvent& e) { return e.kind == "effect"; });
    ASSERT_NE(vocal, events.end());
    // Which vocal plays is not fixed, so the test asks for membership in this set and not for one
    // name.
    const std::set<std::string> vocals = {"awesome.mp3", "fantastic.mp3", "favourite.mp3", "good one.mp3",
                                          "gorgeous.mp3", "impressive.mp3", "love it.mp3", "lovely.mp3",
                                          "mind blowing.mp3", "so different.mp3", "super cool.mp3", "unique.mp3",
                                          "wonderful.mp3"};
    EXPECT_EQ(vocals.count(vocal->str("file")), 1u) << vocal->str("file");
    EXPECT_EQ(effectsPlayed().front(), "common tap.mp3");
    EXPECT_EQ(effectsPlayed()[1], "Other button.mp3");
}

// The two low bits give 0 to 3 and the file names count from 1. 5 is binary 101, its low bits are
// 01, so file 2 plays; 0x7FFFFFFE ends in 10 and gives file 3. High bits have no effect.
TEST_F(ToolkitTest, SparklePickedByTheTwoLowBits) {
    EXPECT_STREQ(sparkleFileFor(0), "tap sparkle 1.mp3");
    EXPECT_STREQ(sparkleFileFor(5), "tap sparkle 2.mp3");
    EXPECT_STREQ(sparkleFileFor(0x7FFFFFFEu), "tap sparkle 3.mp3");
    EXPECT_STREQ(sparkleFileFor(0xFFFFFFFFu), "tap sparkle 4.mp3");
}

// The function needs no scene, so this test does without the fixture.
TEST(FormattedString, FillsOneIntegerAndNothingElse) {
    struct Case { const char* format; int value; const char* expected; };
    const Case cases[] = {
        {"Level_%d_Unlocked", 40, "Level_40_Unlocked"},
        {"%03d", 7, "007"},
        {"100%% done at %i", 5, "100% done at 5"},
        {"SpineDataIndexNumber_%d", -3, "SpineDataIndexNumber_-3"},
        {"%s", 1, "%s"},            // a text conversion would read memory: left as written
        {"%d and %d", 3, "3 and %d"},
        {"trailing %", 2, "trailing %"},
    };
    // The value goes into the first integer conversion, with its width and zero padding, and later
    // ones are copied as written. Thus "%d and %d" with 3 gives "3 and %d". A doubled percent sign
    // becomes one, and a single one at the end stays.
    for (const Case& c : cases) EXPECT_EQ(getFormatedString(c.format, c.value), c.expected) << c.format;
}

TEST_F(ToolkitTest, IntersectUsesTheBoundingBoxOnlyForDirectChildren) {
    Sprite* panel = createSprite(layer, "Complete_Popup.png", {512, 384});
    panel->setScale(2.0f);
    Sprite* child = createSprite(layer, "Level.png", {100, 100});
    child->setScale(2.0f);
    // At scale 2 the box reaches one full content width from the centre, so a point at 0.9 of the
    // width is a hit. Without the scale it would end at 0.5.
    const Size size = child->getContentSize();
    // Direct child: the scaled box counts.
    EXPECT_TRUE(isObjectIntersect({100 + size.width * 0.9f, 100}, child, layer));
    // Grandchild: the unscaled content box around its position in the area's space.
    Sprite* grand = createSprite(panel, "Level.png", {0, 0});
    // If this scale counted, the box would reach at least 1.5 widths, and the point at 0.6 below
    // would wrongly be a hit.
    grand->setScale(3.0f);
    // The panel is moved and scaled, so the grandchild's origin goes through world space to reach
    // the layer's coordinates.
    const Vec2 at = layer->convertToNodeSpace(panel->convertToWorldSpace({0, 0}));
    EXPECT_TRUE(isObjectIntersect(at + Vec2{size.width * 0.4f, 0}, grand, layer));
    EXPECT_FALSE(isObjectIntersect(at + Vec2{size.width * 0.6f, 0}, grand, layer));
}

TEST_F(ToolkitTest, CountersInTheStoreAreFlushedAtOnce) {
    IncrementItem("Plays");
    IncrementItem("Plays");
    DecrementItem("Plays");
    EXPECT_EQ(GetValueForKey("Plays"), 1);
    // A counter that was never written reads as 0, so the first increment needs no set-up.
    EXPECT_EQ(GetValueForKey("Never"), 0);
    // Two increments and one decrement make three flushes, one for each change.
    EXPECT_EQ(trace().count("flush"), 3u);
    // The counter has to come back from the store with the same value, which is why each change is
    // flushed and not left for later.
    UserDefault::instance().reload();
    EXPECT_EQ(GetValueForKey("Plays"), 1);
}

TEST_F(ToolkitTest, ParticleFactoryHonoursItsFlags) {
    // The two calls pass opposite flags, so the second system must come out inactive and without
    // automatic removal, the reverse of the first.
    ParticleSystem* running = AddParticle(layer, "PhaseCompleted.plist", {10, 20}, false, true, 100);
    ParticleSystem* stopped = AddParticle(layer, "ToolCompleted.plist", {30, 40}, true, false, 5);
    ASSERT_NE(running, nullptr);
    ASSERT_NE(stopped, nullptr);
    EXPECT_TRUE(running->isActive());
    EXPECT_TRUE(running->isAutoRemoveOnFinish());
    EXPECT_EQ(running->getLocalZOrder(), 100);
    EXPECT_EQ(running->getPosition(), (Vec2{10, 20}));
    EXPECT_FALSE(stopped->isActive());
    EXPECT_FALSE(stopped->isAutoRemoveOnFinish());
    // A missing description gives null and not an empty system, so callers have to check the
    // result before using it.
    EXPECT_EQ(AddParticle(layer, "Missing.plist", {0, 0}, false, false, 0), nullptr);
}
