// The hint layer's indicators: parked at first, restarted by a new show, parked by HideHint.
#include <gtest/gtest.h>

#include "common/HintAnimation.hpp"
#include "engine/render/Sprite.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

namespace {
// Any one of these is enough, because the hints vanish in different ways: HideHint makes the round
// marker transparent, while a finished slide parks its hand at (10000, 10000) with the visible
// flag on.
bool outOfSight(const Sprite* sprite) {
    const Vec2 p = sprite->getPosition();
    return !sprite->isVisible() || sprite->getOpacity() == 0 || p.x >= 10000.0f || p.y >= 10000.0f;
}
}  // namespace

class HintTest : public GameFixture {
protected:
    HintAnimation* hints = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        hints = runLayer<HintAnimation>();
    }
};

TEST_F(HintTest, NothingShowsUntilAskedAndHideHintParksEverything) {
    // Checked before any show call, so the indicators must start out parked and idle, not merely
    // end up so.
    for (Sprite* s : {hints->slideHand(), hints->roundMarker(), hints->tapHand(), hints->arrow()}) {
        EXPECT_TRUE(outOfSight(s));
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
    // All four indicators are started together, so one HideHint has to stop every one of them. The
    // second wait would reveal a leftover action bringing one back.
    hints->ShowTapHintHand({300, 300}, 0, 0.2f, 1.0f);
    hints->RoundHint({500, 500}, 0.0f);
    hints->OneWayHintAnimation(0, 100, 100, 400, 100, -1, 2);
    hints->ShowArrowHint({600, 600}, 0, 0, 1);
    advance(1.0);
    hints->HideHint();
    advance(1.0);
    for (Sprite* s : {hints->slideHand(), hints->roundMarker(), hints->tapHand(), hints->arrow()}) {
        EXPECT_TRUE(outOfSight(s));
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(hints->arrow()->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
}

TEST_F(HintTest, SecondTapHintMovesTheHandAndRestartsItsRhythm) {
    hints->ShowTapHintHand({200, 200}, 0, 0.2f, 1.0f);
    advance(0.8);
    // Comes while the first hint is still running. The hand must disappear at once and wait out
    // the new 0.2 s delay before showing.
    hints->ShowTapHintHand({600, 400}, -30, 0.2f, 0.7f);
    Sprite* hand = hints->tapHand();
    EXPECT_FALSE(hand->isVisible());
    advance(0.2);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), (Vec2{600, 400}));
    EXPECT_FLOAT_EQ(hand->getRotation(), -30.0f);
    EXPECT_NEAR(hand->getScaleX(), 0.7f, 0.02f);
    // Pressed in means 0.1 above the given scale: 0.7 + 0.1 = 0.8. Another 0.4 s later it is back
    // at 0.7; a cycle left over from the first call would swing around 1.0 instead.
    advance(0.3);  // the cycle starts again: pressed in
    EXPECT_NEAR(hand->getScaleX(), 0.8f, 0.02f);
    advance(0.4);
    EXPECT_NEAR(hand->getScaleX(), 0.7f, 0.02f);
}

TEST_F(HintTest, OneSlideJumpsBackReappearsAndParks) {
    hints->OneWayHintAnimation(0.5f, 100, 200, 400, 200, 1, 1);
    Sprite* hand = hints->slideHand();
    // The start x of 100 plus the shift gives 150; y is not shifted.
    EXPECT_EQ(hand->getPosition(), (Vec2{150, 200}));  // fingertip shift of 50
    advance(0.5);
    EXPECT_EQ(hand->getOpacity(), 255);
    // t = 1.5: the slide is over, and the hand is hidden while it jumps back to its start.
    advance(1.0);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), (Vec2{150, 200}));
    // t = 1.75: parked by position alone, with the visible flag on again and nothing left running.
    advance(0.25);
    EXPECT_EQ(hand->getPosition(), (Vec2{10000, 10000}));
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintTest, RoundHintFadesInAgainAfterHideHint) {
    hints->RoundHint({300, 300}, 0.5f);
    Sprite* marker = hints->roundMarker();
    advance(0.3);
    EXPECT_EQ(marker->getOpacity(), 0);  // pulsing already, still transparent
    EXPECT_LT(marker->getScaleX(), 1.0f);
    advance(0.3);
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_EQ(marker->getLocalZOrder(), 100000);
    // No frame passes before the next check, so the marker must turn transparent within the call
    // itself.
    hints->HideHint();
    EXPECT_EQ(marker->getOpacity(), 0);
    // With no delay the marker is opaque within 0.1 s, so the earlier hide must not hold it back.
    hints->RoundHint({700, 200}, 0.0f);
    advance(0.1);
    EXPECT_EQ(marker->getOpacity(), 255);
    EXPECT_EQ(marker->getPosition(), (Vec2{700, 200}));
}
