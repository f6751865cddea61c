/*
 * Checks where the content of a scroll view comes to rest after jumps, drags, flicks and timed
 * glides, and how the view shares a touch with the buttons inside it. Most checks read the inner
 * container's y, which runs from -130 at the top bound to 0 at the bottom bound, so scrolling down
 * the column raises it. Frames are stepped by hand because finger speed, bounces and glides depend
 * on the time between moves.
 */
#include "engine/ui/ScrollView.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.hpp"

namespace zv {
namespace {

using testing::UiFixture;
using ui::ScrollView;
using ui::TouchEventType;

using ScrollViewTest = UiFixture;

// x 905 lies inside the view but beside the icons (which span x 920..980).
constexpr float kBeside = 905.0f;

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsToEachBound) {
    EXPECT_FLOAT_EQ(innerY(), kTop);
    // The first icon sits 52 below the top of the 630 high content, at 578 inside it: 150 - 130 +
    // 578 = 598.
    EXPECT_FLOAT_EQ(Harness::centreOf(buttons[0]).y, 598.0f);
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(innerY(), kTop);

    ScrollView* strip = ScrollView::create();
    strip->setDirection(ScrollView::Direction::Horizontal);
    strip->setContentSize({500, 150});
    strip->setInnerContainerSize({60 + 134 * 5, 100});
    EXPECT_EQ(strip->getInnerContainerSize().height, 150.0f) << "never smaller than the view";
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 0.0f) << "shows the left end first";
    strip->jumpToRight();
    // The content is 60 + 134 * 5 = 730 wide in a view of 500, so the right bound is x = -230.
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 500.0f - 730.0f);
    strip->jumpToLeft();
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, 0.0f);
}

TEST_F(ScrollViewTest, DragMovesTheContentByTheFingersDistance) {
    h.touchDown({kBeside, 300});
    for (float y : {305.0f, 320.0f, 350.0f}) {
        h.step();
        h.touchMove({kBeside, y});
    }
    EXPECT_TRUE(view->isDragging());
    // The finger rose 50 in three moves and the content went from -130 to -80: none of the
    // distance is lost to the drag threshold.
    EXPECT_FLOAT_EQ(innerY(), kTop + 50.0f);
    h.advanceFrames(20);  // held still: no flick on release
    h.touchUp({kBeside, 350});
    h.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(innerY(), kTop + 50.0f);

    // Sideways movement does not scroll a vertical view.
    h.touchDown({kBeside, 300});
    h.touchMove({kBeside + 60, 300});
    h.touchUp({kBeside + 60, 300});
    EXPECT_FLOAT_EQ(innerY(), kTop + 50.0f);
}

TEST_F(ScrollViewTest, OverscrollStopsAtTheBoundOrBouncesBack) {
    struct Case { const char* name; bool bounce; float during; };
    const Case cases[] = {{"bounce off", false, 0.0f}, {"bounce on: half the overshoot", true, 85.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends at the bottom bound, so the start position has to be restored.
        view->jumpToTop();
        view->setBounceEnabled(c.bounce);
        h.touchDown({kBeside, 200});
        h.step();
        h.touchMove({kBeside, 500});  // 300 up: 170 past the bottom bound
        EXPECT_FLOAT_EQ(innerY(), c.during);
        h.advanceFrames(20);
        h.touchUp({kBeside, 500});
        h.advanceSeconds(ScrollView::kBounceSeconds);
        h.step();
        EXPECT_FLOAT_EQ(innerY(), 0.0f);
        EXPECT_FALSE(view->isAutoScrolling());
    }
}

TEST_F(ScrollViewTest, AFlickGlidesOnWithinTheBounds) {
    h.touchDown({kBeside, 300});
    h.step();
    h.touchMove({kBeside, 315});
    h.step();
    h.touchMove({kBeside, 330});
    // Released with no frame after the last move: 15 units a frame at 60 frames a second is 900
    // units/s. The content is at -100 by then, so a glide of 150 would reach 50 and is cut at 0.
    h.touchUp({kBeside, 330});
    EXPECT_TRUE(view->isAutoScrolling());
    h.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(innerY(), 0.0f) << "900 units/s glides 150, clamped at the bottom bound";
}

TEST_F(ScrollViewTest, ScrollToTopGlidesOverTheGivenTime) {
    struct Case { const char* name; bool attenuated; float atHalf; };
    // Eased out: 1 - (1 - 0.5)^3 = 0.875 of the way at half time.
    const Case cases[] = {{"linear", false, kTop * 0.5f}, {"eased out", true, kTop * 0.875f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The glide covers the full way from 0 to -130: at half time the linear one is at -65, the
        // eased one at -113.75.
        view->jumpToBottom();
        view->scrollToTop(1.0f, c.attenuated);
        h.advanceSeconds(0.5);
        EXPECT_NEAR(innerY(), c.atHalf, 0.01f);
        EXPECT_TRUE(view->isAutoScrolling());
        h.advanceSeconds(0.5);
        EXPECT_FLOAT_EQ(innerY(), kTop);
        EXPECT_FALSE(view->isAutoScrolling());
    }
    view->scrollToBottom(0.0f, true);
    EXPECT_FLOAT_EQ(innerY(), 0.0f) << "no time jumps at once";
}

TEST_F(ScrollViewTest, ATouchStopsAGlide) {
    view->jumpToBottom();
    view->scrollToTop(1.0f, true);
    h.advanceSeconds(0.25);
    const float caught = innerY();
    h.touchDown({kBeside, 400});
    h.advanceSeconds(0.5);
    h.touchUp({kBeside, 400});
    // Eased out, a quarter of the time covers 1 - 0.75^3, about 0.58 of the way, so the content is
    // caught near -75. Neither the hold nor the release sends it on.
    EXPECT_FLOAT_EQ(innerY(), caught);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, ContentOutsideTheViewIsClippedAndCannotBePressed) {
    // At the top bound icon 4 spans world y 95..189 and is cut by the view's bottom edge (150).
    const Framebuffer frame = render();
    EXPECT_EQ(pixel(frame, {950, 160}), testing::kNormal);
    EXPECT_EQ(pixel(frame, {950, 120}), (Color4B{255, 255, 255, 255}));
    h.tap({950, 120});
    EXPECT_TRUE(events.empty());
    h.tap({950, 160});
    EXPECT_EQ(types(), (std::vector{TouchEventType::BEGAN, TouchEventType::ENDED}));
}

TEST_F(ScrollViewTest, DragStartedOnAButtonScrollsAndCancelsThePress) {
    const Vec2 icon = Harness::centreOf(buttons[1]);
    h.touchDown(icon);
    h.step();
    h.touchMove(icon + Vec2{0, 5});  // within the threshold: still a press
    EXPECT_TRUE(buttons[1]->isHighlighted());
    h.step();
    h.touchMove(icon + Vec2{0, 60});
    EXPECT_FALSE(buttons[1]->isHighlighted());
    EXPECT_FLOAT_EQ(innerY(), kTop + 60.0f);
    h.advanceFrames(20);
    // The icon rose 60 with the content, so the finger is still over its centre; even so, the
    // release adds no ENDED to the cancelled press.
    h.touchUp(icon + Vec2{0, 60});
    EXPECT_EQ(types(), (std::vector{TouchEventType::BEGAN, TouchEventType::MOVED, TouchEventType::CANCELED}));
}

TEST_F(ScrollViewTest, TouchOffLeavesTheViewStillButButtonsWork) {
    view->setTouchEnabled(false);
    h.drag({kBeside, 300}, {kBeside, 400});
    EXPECT_FLOAT_EQ(innerY(), kTop);
    const Vec2 icon = Harness::centreOf(buttons[0]);
    // The icon reaches 47 above its centre, so a finger 40 up is still on it and the press
    // finishes as ENDED, not CANCELED.
    h.drag(icon, icon + Vec2{0, 40}, 4);
    EXPECT_FLOAT_EQ(innerY(), kTop);
    EXPECT_EQ(events.back().type, TouchEventType::ENDED);
}

}  // namespace
}  // namespace zv
