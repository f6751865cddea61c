/*
 * Scrolls by moving the inner container under a fixed window. Touches arrive from the view's own
 * listener or from a child Button through interceptChildTouch, and both routes share the same
 * tracking state, so one finger is followed at a time. A release may hand over to startAutoScroll,
 * which also serves the scrollTo methods and advances through a scheduled callback. A new touch
 * stops that motion before recording its starting offset. Drawing is the base class's visit,
 * wrapped in a scissor rectangle when clipping is on.
 */
#include "engine/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/ui/HitTest.hpp"

namespace zv::ui {

namespace {

// The same key schedules, finds and removes the glide callback, so the three uses must agree.
constexpr const char* kAutoScrollKey = "zv.ui.ScrollView.autoScroll";
// Release speed is measured over the last tenth of a second of the drag.
constexpr double kVelocityWindow = 0.1;
// A flick glides for this long, starting at the release speed (ease-out cubic starts at 3x).
constexpr float kGlideSeconds = 0.5f;
constexpr float kMinGlideSpeed = 100.0f;  // design units per second
// Past its bounds the content follows the finger at half speed, at most half a view far.
constexpr float kRubberBand = 0.5f;

// The slope at t = 0 is 3, which touchEnded relies on to match the release speed; at t = 0.5 the
// result is already 0.875.
float easeOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

double now() { return Director::getInstance()->getGameTime(); }

EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }

// Overscroll beyond [lo, hi] shrunk by the rubber band and capped at `cap`.
float rubberBand(float value, float lo, float hi, float cap) {
    // With hi = 0 and cap = 200, a value of 100 gives 50, while 500 would give 250 and is held at
    // 200.
    if (value > hi) return hi + std::min((value - hi) * kRubberBand, cap);
    if (value < lo) return lo - std::min((lo - value) * kRubberBand, cap);
    return value;
}

}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() { events().removeListener(m_listener); }

bool ScrollView::init() {
    m_inner = Node::create();
    // The qualified call is needed because this class's own addChild forwards to m_inner, which
    // would make the container its own child.
    Node::addChild(m_inner);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // A cleanup on the way out dropped the listener and any glide; a view that comes back
    // listens again and stands still.
    if (m_touchEnabled) setTouchEnabled(true);
    // The flag can outlive its scheduled callback; left set, isAutoScrolling would report a glide
    // that no longer runs.
    if (m_autoScrolling && !isScheduled(kAutoScrollKey)) m_autoScrolling = false;
}

void ScrollView::onExit() {
    Node::onExit();
    m_tracking = m_dragging = false;
}

void ScrollView::setDirection(Direction direction) { m_direction = direction; }

void ScrollView::setContentSize(Size viewSize) {
    Node::setContentSize(viewSize);
    // m_inner is null until init has created it.
    if (!m_inner) return;
    const Size inner = m_inner->getContentSize();
    // Growing only: enlarging the view can stretch the container, but shrinking the view leaves
    // the container's size alone.
    m_inner->setContentSize({std::max(inner.width, viewSize.width), std::max(inner.height, viewSize.height)});
    moveInner(clampOffset(m_inner->getPosition()));
}

void ScrollView::setInnerContainerSize(Size size) {
    const Size view = getContentSize();
    m_inner->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    stopAutoScroll();
    // The top is the lowest y: a view 400 high over content 1000 high starts at y = -600.
    moveInner({0.0f, minOffset().y});
}

Size ScrollView::getInnerContainerSize() const { return m_inner->getContentSize(); }

void ScrollView::setInnerContainerPosition(Vec2 position) {
    stopAutoScroll();
    moveInner(clampOffset(position));
}

Vec2 ScrollView::getInnerContainerPosition() const { return m_inner->getPosition(); }

void ScrollView::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    if (!enabled) {
        events().removeListener(m_listener);
        m_listener = {};
        // The removed listener will not deliver the finger's end, so tracking is dropped here;
        // otherwise touchBegan would refuse later fingers.
        m_tracking = m_dragging = false;
        return;
    }
    if (events().isListenerAlive(m_listener)) return;
    m_listener = events().addTouchListener(this, {
        .swallows = true,
        .onBegan = [this](const Touch& t) {
            return isShownInTree(*this) && containsWorldPoint(t.location) && touchBegan(t);
        },
        .onMoved = [this](const Touch& t) { touchMoved(t); },
        .onEnded = [this](const Touch& t) { touchEnded(t); },
        .onCancelled = [this](const Touch& t) { touchEnded(t); },
    });
}

Vec2 ScrollView::minOffset() const {
    const Size view = getContentSize();
    const Size inner = m_inner->getContentSize();
    // The cap at 0 keeps the lower bound from exceeding the upper one, as std::clamp in
    // clampOffset requires.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    const Vec2 lo = minOffset();
    return {std::clamp(offset.x, lo.x, 0.0f), std::clamp(offset.y, lo.y, 0.0f)};
}

// Removes movement on locked axes before the drag threshold and release speed are judged; with
// Direction::None the result stays zero, so no drag starts.
Vec2 ScrollView::axisMask(Vec2 delta) const {
    switch (m_direction) {
        case Direction::None: return {};
        case Direction::Vertical: return {0.0f, delta.y};
        case Direction::Horizontal: return {delta.x, 0.0f};
        case Direction::Both: return delta;
    }
    return {};
}

void ScrollView::moveInner(Vec2 offset) { m_inner->setPosition(offset); }

void ScrollView::jumpToTop() { setInnerContainerPosition({m_inner->getPosition().x, minOffset().y}); }
void ScrollView::jumpToBottom() { setInnerContainerPosition({m_inner->getPosition().x, 0.0f}); }
void ScrollView::jumpToLeft() { setInnerContainerPosition({0.0f, m_inner->getPosition().y}); }
void ScrollView::jumpToRight() { setInnerContainerPosition({minOffset().x, m_inner->getPosition().y}); }

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll({m_inner->getPosition().x, minOffset().y}, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll({m_inner->getPosition().x, 0.0f}, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    startAutoScroll({0.0f, m_inner->getPosition().y}, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    startAutoScroll({minOffset().x, m_inner->getPosition().y}, seconds, attenuated);
}

void ScrollView::startAutoScroll(Vec2 destination, float seconds, bool attenuated) {
    stopAutoScroll();
    // Written as a negation so that a NaN duration also jumps instead of starting a glide that
    // could not finish.
    if (!(seconds > 0.0f) || destination == m_inner->getPosition()) {
        moveInner(destination);
        return;
    }
    m_autoScrolling = true;
    m_autoFrom = m_inner->getPosition();
    m_autoTo = destination;
    m_autoSeconds = seconds;
    m_autoElapsed = 0.0;
    m_autoAttenuated = attenuated;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!m_autoScrolling) return;
    m_autoScrolling = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    m_autoElapsed += dt;
    // The tolerance lets a step that falls short only by rounding count as the last one.
    const bool done = m_autoElapsed + kActionTimeEpsilon >= m_autoSeconds;
    const float t = done ? 1.0f : static_cast<float>(m_autoElapsed / m_autoSeconds);
    const float p = m_autoAttenuated ? easeOutCubic(t) : t;
    // Positions are computed from the start point, so errors do not build up, and the last step
    // lands exactly on the target. Going from -600 to 0 with easing, half the time gives -75.
    moveInner(done ? m_autoTo : m_autoFrom + (m_autoTo - m_autoFrom) * p);
    if (done) stopAutoScroll();
}

bool ScrollView::containsWorldPoint(Vec2 worldPoint) const {
    return insideContent(*this, worldPoint) && insideClippingAncestors(*this, worldPoint);
}

bool ScrollView::interceptChildTouch(TouchPhase phase, const Touch& touch) {
    if (!m_touchEnabled) return false;
    switch (phase) {
        // The result is dropped: a fresh press is not yet a drag, so the child keeps it.
        case TouchPhase::Began: touchBegan(touch); return false;
        case TouchPhase::Moved: return touchMoved(touch);
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            // Read first, because touchEnded clears these flags.
            const bool wasDragging = m_dragging && m_tracking && touch.id == m_touchId;
            touchEnded(touch);
            return wasDragging;
        }
    }
    return false;
}

bool ScrollView::touchBegan(const Touch& touch) {
    if (m_tracking) return false;  // one finger at a time
    stopAutoScroll();
    m_tracking = true;
    m_dragging = false;
    m_touchId = touch.id;
    // Kept in the view's space, which stays put while the container moves; measured in the
    // container's space, the drag would feed back on itself.
    m_touchStart = convertToNodeSpace(touch.location);
    m_offsetStart = m_inner->getPosition();
    m_samples.clear();
    m_samples.push_back({now(), m_touchStart});
    return true;
}

bool ScrollView::touchMoved(const Touch& touch) {
    if (!m_tracking || touch.id != m_touchId) return false;
    const Vec2 point = convertToNodeSpace(touch.location);
    const Vec2 delta = axisMask(point - m_touchStart);
    // Each axis is judged alone: with both axes free, a move of (8, 8) is still a press. Once set,
    // the drag lasts even if the finger returns to its start.
    if (!m_dragging && std::max(std::abs(delta.x), std::abs(delta.y)) > kDragThreshold) m_dragging = true;
    if (!m_dragging) return false;

    // The content keeps the finger's full distance from the press, so it stays under the finger.
    const Vec2 raw = m_offsetStart + delta;
    Vec2 offset = clampOffset(raw);
    if (m_bounce) {
        const Vec2 lo = minOffset();
        const Size view = getContentSize();
        offset = {rubberBand(raw.x, lo.x, 0.0f, view.width * 0.5f), rubberBand(raw.y, lo.y, 0.0f, view.height * 0.5f)};
    }
    moveInner(offset);

    const double t = now();
    m_samples.push_back({t, point});
    while (m_samples.size() > 2 && t - m_samples.front().time > kVelocityWindow) m_samples.pop_front();
    return true;
}

// Averages from the oldest usable sample in the window to the release point: 40 units in 0.05 s is
// 800 per second. A finger that rested longer than the window leaves no usable sample and gives
// zero. The dt > 0 test avoids dividing by zero when events share a game time.
Vec2 ScrollView::releaseVelocity(Vec2 releasePoint) const {
    const double t = now();
    for (const Sample& s : m_samples) {
        const double dt = t - s.time;
        if (dt <= kVelocityWindow && dt > 0.0) return axisMask(releasePoint - s.point) / static_cast<float>(dt);
    }
    return {};
}

void ScrollView::touchEnded(const Touch& touch) {
    if (!m_tracking || touch.id != m_touchId) return;
    const bool wasDragging = m_dragging;
    m_tracking = m_dragging = false;
    if (!wasDragging) return;

    const Vec2 here = m_inner->getPosition();
    const Vec2 inside = clampOffset(here);
    // Settling back inside the bounds takes precedence over a flick, so overscrolled content does
    // not glide further out.
    if (inside != here) {
        startAutoScroll(inside, kBounceSeconds, true);
        return;
    }
    const Vec2 velocity = releaseVelocity(convertToNodeSpace(touch.location));
    if (velocity.length() < kMinGlideSpeed) return;
    // The cubic starts at three times its average speed, so the distance is speed times duration
    // over 3: at 600 units per second, 600 * 0.5 / 3 = 100 units, cut short at a bound.
    startAutoScroll(clampOffset(here + velocity * (kGlideSeconds / 3.0f)), kGlideSeconds, true);
}

void ScrollView::visit(Renderer& renderer, const Mat4& parentToWorld, bool parentVisible) {
    if (!parentVisible || !isVisible()) return;
    if (!m_clipping) {
        Node::visit(renderer, parentToWorld, parentVisible);
        return;
    }
    // The view's rectangle in world space (axis-aligned; a rotated view clips to its bounds).
    const Mat4 toWorld = parentToWorld * getNodeToParentMatrix();
    const Size size = getContentSize();
    // All four corners are needed because rotation can make any of them the extreme: a 100x100
    // view turned 45 degrees has bounds about 141 wide.
    const Vec2 corners[4] = {toWorld.applyPoint({0.0f, 0.0f}), toWorld.applyPoint({size.width, 0.0f}),
                             toWorld.applyPoint({0.0f, size.height}), toWorld.applyPoint({size.width, size.height})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // Each push needs its pop after the children are drawn; the early returns above happen before
    // the push, so the pair stays balanced.
    renderer.pushScissor(Rect(lo, Size{hi.x - lo.x, hi.y - lo.y}));
    Node::visit(renderer, parentToWorld, parentVisible);
    renderer.popScissor();
}

}  // namespace zv::ui
