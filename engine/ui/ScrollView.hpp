#pragma once
// A clipped view onto a larger inner container that the finger drags.
#include <deque>
#include <string>

#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Node.hpp"

namespace zv::ui {

/// Shows a window of size getContentSize() (the view, anchor (0, 0), positioned by its lower-left
/// corner) onto an inner container that holds the content. The inner container's position is
/// its lower-left corner in the view's space; it stays between "top" (its top edge on the view's
/// top, y = viewHeight - innerHeight) and "bottom" (y = 0), and between "left" (x = 0) and
/// "right" (x = viewWidth - innerWidth). Children added to the scroll view go to the container.
/// Touches inside the view are claimed (and swallowed); a move of more than
/// kDragThreshold along a scrolling axis starts a drag that moves the content with the finger,
/// also when the press began on a child Button (the button then reports CANCELED).
class ScrollView : public Node {
public:
    enum class Direction { None, Vertical, Horizontal, Both };

    /// Design units a finger may wander along a scrolling axis before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;
    /// Seconds a released overscroll takes to settle back inside the bounds.
    static constexpr float kBounceSeconds = 0.3f;

    /// A new autoreleased view: vertical, no size, bounce off, touch on, clipping on.
    static ScrollView* create();
    ~ScrollView() override;
    [[nodiscard]] const char* typeName() const override { return "ScrollView"; }

    void setDirection(Direction direction);  ///< Which axes the finger scrolls; default Vertical.
    [[nodiscard]] Direction getDirection() const { return m_direction; }
    /// The view size. The inner container grows to at least this size; its position is clamped.
    void setContentSize(Size viewSize) override;
    /// The content size, at least the view size in each axis. Shows the top-left of the content.
    void setInnerContainerSize(Size size);
    [[nodiscard]] Size getInnerContainerSize() const;
    /// The node that holds the content (borrowed; owned by the scroll view).
    [[nodiscard]] Node* getInnerContainer() const { return m_inner; }
    /// Moves the content at once, clamped to the bounds; stops any scrolling in progress.
    void setInnerContainerPosition(Vec2 position);
    [[nodiscard]] Vec2 getInnerContainerPosition() const;

    /// With bounce on, a drag may pull the content past its bounds (at half the finger's speed);
    /// it springs back on release. Off: the content stops at its bounds. Default off.
    void setBounceEnabled(bool enabled) { m_bounce = enabled; }
    [[nodiscard]] bool isBounceEnabled() const { return m_bounce; }
    /// Recorded only: this view draws no scroll bar. Default on.
    void setScrollBarEnabled(bool enabled) { m_scrollBar = enabled; }
    [[nodiscard]] bool isScrollBarEnabled() const { return m_scrollBar; }
    /// Off: the view ignores touches (child buttons still work, but do not scroll it). Default on.
    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    /// On: content is drawn only inside the view (the renderer's scissor), and child buttons
    /// outside it cannot be pressed. Default on.
    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return m_clipping; }

    /// Move the content to a bound at once (stopping any scrolling in progress).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// Glide to a bound over `seconds` (0 or less jumps); `attenuated` eases out (fast start,
    /// gentle stop), otherwise the speed is constant. A touch on the view stops the glide.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    /// True while the content glides by itself (scrollTo, bounce back or a flick).
    [[nodiscard]] bool isAutoScrolling() const { return m_autoScrolling; }
    /// True while a finger drags the content.
    [[nodiscard]] bool isDragging() const { return m_dragging; }

    /// Adds to the inner container (retains). The view's own children are not reachable here.
    void addChild(Node* child, int localZOrder = 0) { m_inner->addChild(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag) { m_inner->addChild(child, localZOrder, tag); }
    void addChild(Node* child, int localZOrder, const std::string& name) { m_inner->addChild(child, localZOrder, name); }

    /// A child widget passes its claimed touch on here, so that a press on it can still drag the
    /// view. Returns true once the touch has become a drag (the child should cancel its press).
    bool interceptChildTouch(TouchPhase phase, const Touch& touch);
    /// True when `worldPoint` lies inside the view (and inside every clipping scroll view above).
    [[nodiscard]] bool containsWorldPoint(Vec2 worldPoint) const;

    void visit(Renderer& renderer, const Mat4& parentToWorld, bool parentVisible = true) override;
    void onEnter() override;
    /// Forgets the finger that was down (its end will not come).
    void onExit() override;

protected:
    ScrollView();
    bool init() override;

private:
    struct Sample {
        double time;
        Vec2 point;
    };

    [[nodiscard]] Vec2 minOffset() const;
    [[nodiscard]] Vec2 clampOffset(Vec2 offset) const;
    [[nodiscard]] Vec2 axisMask(Vec2 delta) const;
    void moveInner(Vec2 offset);
    void startAutoScroll(Vec2 destination, float seconds, bool attenuated);
    void stopAutoScroll();
    void stepAutoScroll(float dt);
    bool touchBegan(const Touch& touch);
    bool touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    [[nodiscard]] Vec2 releaseVelocity(Vec2 releasePoint) const;

    Node* m_inner = nullptr;  // owned as a child
    Direction m_direction = Direction::Vertical;
    bool m_bounce = false;
    bool m_scrollBar = true;
    bool m_touchEnabled = true;
    bool m_clipping = true;
    ListenerId m_listener;

    // The finger, while one is down.
    bool m_tracking = false;
    int m_touchId = 0;
    bool m_dragging = false;
    Vec2 m_touchStart;    // view space
    Vec2 m_offsetStart;   // inner position at the press
    std::deque<Sample> m_samples;

    // Gliding by itself.
    bool m_autoScrolling = false;
    Vec2 m_autoFrom, m_autoTo;
    float m_autoSeconds = 0.0f;
    double m_autoElapsed = 0.0;
    bool m_autoAttenuated = false;
};

}  // namespace zv::ui
