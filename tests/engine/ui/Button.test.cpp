/*
 * Checks which events a button reports and which picture it shows while a simulated finger
 * presses, leaves and releases it. One button stands alone on the layer beside the fixture's
 * scroll view of icons, and both kinds append to the same event list, so a test clears that list
 * where earlier events would mix in. Pictures are told apart by drawing the scene and reading one
 * pixel of flat colour.
 */
#include "engine/ui/Button.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.hpp"

namespace zv {
namespace {

using testing::UiFixture;
using ui::Button;
using ui::TouchEventType;

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first: it registers the three pictures under the names used
        // here and creates the layer the button joins.
        UiFixture::SetUp();
        lone = Button::create("icon_normal.png", "icon_pressed.png", "icon_disabled.png");
        lone->setPosition(300, 300);  // spans x 270..330, y 253..347
        lone->setTag(42);
        lone->addTouchEventListener([this](RefCounted* sender, TouchEventType type) {
            events.push_back({sender, static_cast<Node*>(sender)->getTag(), type});
        });
        layer->addChild(lone);
    }
    Button* lone = nullptr;
};

TEST_F(ButtonTest, ATapReportsBeganThenEndedWithTheButtonAsSender) {
    EXPECT_EQ(lone->getContentSize().width, 60.0f);
    h.tap({310, 320});
    ASSERT_EQ(types(), (std::vector{TouchEventType::BEGAN, TouchEventType::ENDED}));
    EXPECT_EQ(events[1].sender, lone);
    EXPECT_EQ(events[1].tag, 42);

    // Inside a scroll view, a tap that wobbles less than the drag threshold is still a tap.
    events.clear();
    const Vec2 icon = Harness::centreOf(buttons[2]);
    h.drag(icon, icon + Vec2{3, -6}, 3);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, TouchEventType::ENDED);
    EXPECT_EQ(events.back().sender, buttons[2]);
    EXPECT_EQ(events.back().tag, 2);
    EXPECT_FLOAT_EQ(innerY(), kTop);
}

TEST_F(ButtonTest, ShowsThePressedPictureWhileHeld) {
    h.touchDown({300, 300});
    EXPECT_EQ(pixel(render(), {300, 300}), testing::kPressed);
    h.touchUp({300, 300});
    EXPECT_EQ(pixel(render(), {300, 300}), testing::kNormal);
}

TEST_F(ButtonTest, ReleasedOffTheButtonEndsAsCanceled) {
    struct Case { const char* name; Vec2 release; TouchEventType last; };
    const Case cases[] = {{"moved out and released", {400, 300}, TouchEventType::CANCELED},
                          {"moved out and back in", {305, 305}, TouchEventType::ENDED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        h.touchDown({300, 300});
        h.touchMove({400, 300});
        EXPECT_FALSE(lone->isHighlighted());
        h.touchMove(c.release);
        h.touchUp(c.release);
        // Leaving the button does not end the press: the move to x 400, past the right edge at
        // 330, still reports MOVED, and the release point decides the last event.
        EXPECT_EQ(types(), (std::vector{TouchEventType::BEGAN, TouchEventType::MOVED, TouchEventType::MOVED, c.last}));
    }
}

TEST_F(ButtonTest, ADisabledButtonIsSilentAndShowsItsDisabledPicture) {
    lone->setEnabled(false);
    h.tap({300, 300});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pixel(render(), {300, 300}), testing::kDisabled);

    // Disabled mid-press: the press ends without a word.
    lone->setEnabled(true);
    h.touchDown({300, 300});
    lone->setEnabled(false);
    h.touchUp({300, 300});
    EXPECT_EQ(types(), (std::vector{TouchEventType::BEGAN}));
}

TEST_F(ButtonTest, HiddenOrSquashedButtonsCannotBePressed) {
    lone->setVisible(false);
    h.tap({300, 300});
    // Shown again before it is squashed, so the second tap tests the zero scale alone.
    lone->setVisible(true);
    lone->setScale(0.0f);
    h.tap({300, 300});
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, RemovedMidPressItLetsTheViewGoAndWorksWhenAddedBack) {
    ui::Button* icon = buttons[0];
    // Held here because leaving the view can drop the last reference to the button, which is used
    // again below.
    Ref<ui::Button> keep(icon);
    const Vec2 at = Harness::centreOf(icon);
    h.touchDown(at);
    icon->removeFromParent();
    h.touchUp(at);
    h.drag({905, 300}, {905, 350}, 5);
    EXPECT_GT(innerY(), kTop) << "the view still answers a new finger";

    // The drag moved the content up; at the bottom bound this icon's centre would be at y 728,
    // above the view's top edge at 650.
    view->jumpToTop();
    view->addChild(icon);
    events.clear();
    h.tap(Harness::centreOf(icon));
    EXPECT_EQ(types(), (std::vector{TouchEventType::BEGAN, TouchEventType::ENDED}));
}

TEST_F(ButtonTest, DrawsWithItsOwnGlobalZ) {
    // A sprite at global z 10 over the button hides it unless the button's z is higher.
    Sprite* cover = Sprite::createWithTexture(testing::flatTexture(200, 200, {0, 0, 255, 255}));
    cover->setPosition(300, 300);
    cover->setGlobalZOrder(10);
    // Local z -1 puts the cover behind the button, so only its global z can bring it in front.
    layer->addChild(cover, -1);
    EXPECT_EQ(pixel(render(), {300, 300}), (Color4B{0, 0, 255, 255}));
    lone->setGlobalZOrder(5000);
    EXPECT_EQ(pixel(render(), {300, 300}), testing::kNormal);
}

}  // namespace
}  // namespace zv
