/*
 * Implements the scene tree: a parent holds a reference to each child, and geometry setters mark
 * two cached transforms stale, to be rebuilt on the next read. Adding a child to a running node
 * enters it at once, while removal runs exit, optional cleanup and detachment in that order.
 * Actions and timers live in the director's managers, keyed by node, and are paused or resumed as
 * the node enters, exits, pauses or resumes. Drawing starts in visit(), which passes each node's
 * world matrix down to its children.
 */
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.hpp"
#include "engine/actions/ActionManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Scheduler.hpp"

namespace zv {

namespace {
// Shared by all nodes and incremented before use, so no two children carry the same number and
// ties in local z always have a definite winner.
uint64_t g_orderOfArrival = 0;

Scheduler& scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager& actions() { return Director::getInstance()->getActionManager(); }
EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }

// Keeps the children alive while hooks run, which may add or remove children.
std::vector<Ref<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    node->init();
    node->autorelease();
    return node;
}

Node::~Node() {
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node, so its parent pointer must be cleared
        // before our reference is dropped.
        child->setParent(nullptr);
        child->release();
    }
    // Nothing may keep a pointer to a dead node, even one that was never cleaned up.
    Director* director = Director::getInstance();
    director->getActionManager().detachTarget(this);
    director->getScheduler().unscheduleAllForTarget(this);
    director->getEventDispatcher().removeListenersForTarget(this);
}

void Node::markTransformDirty() {
    // The 2-D transform and the 4x4 matrix are cached apart and each getter clears only its own
    // flag, so a change has to set both.
    m_transformDirty = true;
    m_matrixDirty = true;
}

void Node::setPosition(Vec2 position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 normalized) {
    m_anchor = normalized;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) { setScale(sx, m_scaleY); }
void Node::setScaleY(float sy) { setScale(m_scaleX, sy); }

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setRotation3D(Vec4 degrees) {
    m_rotationX3D = degrees.x;
    m_rotationY3D = degrees.y;
    m_rotation = degrees.z;
    // Only turns about X or Y need the full matrix path; z is stored in the same field as
    // setRotation() uses, and w is ignored.
    m_hasRotation3D = m_rotationX3D != 0.0f || m_rotationY3D != 0.0f;
    markTransformDirty();
}

Vec4 Node::getRotation3D() const { return {m_rotationX3D, m_rotationY3D, m_rotation, 0.0f}; }

void Node::setSkew(float skewXDegrees, float skewYDegrees) {
    m_skewX = skewXDegrees;
    m_skewY = skewYDegrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorForPosition = ignore;
    markTransformDirty();
}

void Node::setVisible(bool visible) { m_visible = visible; }

void Node::setOpacity(uint8_t opacity) { m_opacity = opacity; }

// Recurses upward until a parent does not cascade. The product is computed as int, so it cannot
// overflow a byte before the division, which rounds down: 128 under a displayed 128 gives 16384 /
// 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (!m_parent || !m_parent->m_cascadeOpacity) return m_opacity;
    return static_cast<uint8_t>(m_opacity * m_parent->getDisplayedOpacity() / 255);
}

void Node::setColor(Color3B color) { m_color = color; }

Color3B Node::getDisplayedColor() const {
    if (!m_parent || !m_parent->m_cascadeColor) return m_color;
    const Color3B p = m_parent->getDisplayedColor();
    return {static_cast<uint8_t>(m_color.r * p.r / 255), static_cast<uint8_t>(m_color.g * p.g / 255),
            static_cast<uint8_t>(m_color.b * p.b / 255)};
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild: null child");
    assert(child != this && !child->m_parent && "addChild: the child already has a parent");
    // Repeats the asserted conditions because asserts vanish when NDEBUG is defined; a refused
    // child is neither retained nor changed by this overload.
    if (!child || child == this || child->m_parent) {
        log("NODE: addChild refused (%s)", !child ? "null child" : "child already has a parent");
        return;
    }
    // This reference is given back by removeChild() or by the destructor.
    child->retain();
    child->m_localZ = localZOrder;
    child->m_orderOfArrival = ++g_orderOfArrival;
    child->setParent(this);
    m_children.push_back(child);
    m_childrenDirty = true;
    // Runs last, so the child's hooks already see their parent and their place in the child list.
    if (m_running) {
        child->onEnter();
        // The parent may already be past its transition.
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so that its onEnter() can already read the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Keep the child alive through its exit and cleanup hooks.
    Ref<Node> keep(child);
    // Both hooks run while the parent pointer is still set, so they can reach the parent; the
    // earlier iterator is not reused, since a hook that changes the list would invalidate it.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The hooks may have rearranged our children.
    const auto at = std::find(m_children.begin(), m_children.end(), child);
    // If a hook already removed the child, that nested call also released it, and going on would
    // release it twice.
    if (at == m_children.end() || child->m_parent != this) return;
    child->setParent(nullptr);
    m_children.erase(at);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Walks a copy because removeChild() erases from the live list; a child that a hook has
    // already taken away fails the parent check there and is skipped.
    for (const Ref<Node>& child : snapshot(m_children)) removeChild(child.get(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// Among duplicates the first in the current list order wins, and that order can change when the
// list is next sorted. Searching for -1 finds the first child that was never given a tag.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

// With three children at z 0 numbered 1, 2 and 3, setting the first to 0 again renumbers it 4, so
// it now draws after the other two.
void Node::setLocalZOrder(int z) {
    m_localZ = z;
    // A reordered node goes last among its equals, as if it had just been added.
    m_orderOfArrival = ++g_orderOfArrival;
    if (m_parent) m_parent->m_childrenDirty = true;
}

// Sorting is put off until the order is read, so a run of additions costs one sort. Arrival
// numbers are unique among children, so the unstable std::sort still gives one definite order.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_localZ != b->m_localZ ? a->m_localZ < b->m_localZ : a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

Scene* Node::getScene() const {
    if (!m_running) return nullptr;
    const Node* node = this;
    while (node->m_parent) node = node->m_parent;
    // Null as well when the topmost ancestor is not a Scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setManagersPaused(bool paused) {
    if (paused) {
        scheduler().pauseTarget(this);
        actions().pauseTarget(this);
    } else {
        scheduler().resumeTarget(this);
        actions().resumeTarget(this);
    }
}

void Node::onEnter() {
    // Set before the children are visited: a child added by a hook during the loop is then entered
    // by addChild(), and the running check keeps it from being entered again here.
    m_running = true;
    // A node paused by its own pause() stays held in the managers even though it is now running.
    if (!m_paused) setManagersPaused(false);
    for (const Ref<Node>& child : snapshot(m_children))
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (const Ref<Node>& child : snapshot(m_children))
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Timers and actions are only paused here, not dropped, so a node removed without cleanup
    // picks them up again when it next enters.
    setManagersPaused(true);
    // Cleared before the children exit, so a child added by one of their hooks is not entered into
    // a tree that is leaving.
    m_running = false;
    for (const Ref<Node>& child : snapshot(m_children))
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    events().removeListenersForTarget(this);
    for (const Ref<Node>& child : snapshot(m_children))
        if (child->m_parent == this) child->cleanup();
}

void Node::pause() {
    m_paused = true;
    setManagersPaused(true);
}

void Node::resume() {
    m_paused = false;
    // Outside a running scene only the flag changes; onEnter() then resumes the managers later.
    if (m_running) setManagersPaused(false);
}

AffineTransform Node::getNodeToParentTransform() const {
    if (!m_transformDirty) return m_localTransform;
    const Vec2 ap = getAnchorPointInPoints();
    // Both cases yield where the anchor lands in the parent. For size 100x50, anchor (0.5, 0.5)
    // and position (200, 100), the anchor lands at (200, 100), or at (250, 125) when the position
    // names the corner.
    const Vec2 origin = m_ignoreAnchorForPosition ? m_position + ap : m_position;
    AffineTransform t = AffineTransform::translation(origin.x, origin.y);
    // Negated because the stored angle is clockwise and the helper turns counter-clockwise.
    if (m_rotation != 0.0f) t = t * AffineTransform::rotationCcw(-m_rotation);
    if (m_skewX != 0.0f || m_skewY != 0.0f) {
        constexpr float kDeg = 3.14159265358979f / 180.0f;
        t = t * AffineTransform{1, std::tan(m_skewY * kDeg), std::tan(m_skewX * kDeg), 1, 0, 0};
    }
    // The rightmost factor acts first: the anchor moves to the origin, then come scale, skew,
    // rotation and the move into the parent. With the figures above, no flag and scale 2, corner
    // (0, 0) goes to (-50, -25), (-100, -50) and finally (100, 50).
    t = t * AffineTransform::scaling(m_scaleX, m_scaleY) * AffineTransform::translation(-ap.x, -ap.y);
    m_localTransform = t;
    m_transformDirty = false;
    return t;
}

const Mat4& Node::getNodeToParentMatrix() const {
    // The returned reference points at the cache, so its contents change when the matrix is
    // rebuilt; copy it to keep a value.
    if (!m_matrixDirty) return m_localMatrix;
    if (!m_hasRotation3D) {
        m_localMatrix = Mat4::fromAffine(getNodeToParentTransform());
    } else {
        // Same pieces as the 2-D transform, with the turns about X and Y around the anchor.
        const Vec2 ap = getAnchorPointInPoints();
        const Vec2 origin = m_ignoreAnchorForPosition ? m_position + ap : m_position;
        // Leaves out the move to the origin point, because the X and Y turns must be applied while
        // the anchor still sits at (0, 0).
        AffineTransform inner = AffineTransform::rotationCcw(-m_rotation);
        if (m_skewX != 0.0f || m_skewY != 0.0f) {
            constexpr float kDeg = 3.14159265358979f / 180.0f;
            inner = inner * AffineTransform{1, std::tan(m_skewY * kDeg), std::tan(m_skewX * kDeg), 1, 0, 0};
        }
        inner = inner * AffineTransform::scaling(m_scaleX, m_scaleY) * AffineTransform::translation(-ap.x, -ap.y);
        m_localMatrix = Mat4::translation(origin.x, origin.y, 0.0f) * Mat4::rotationX(m_rotationX3D) *
                        Mat4::rotationY(m_rotationY3D) * Mat4::fromAffine(inner);
    }
    m_matrixDirty = false;
    return m_localMatrix;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentMatrix();
    // Each ancestor multiplies from the left, so a grandchild ends up as root * parent * child,
    // with the root's own transform included.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentMatrix() * t;
    return t;
}

AffineTransform Node::getNodeToWorldAffine() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    const Mat4 world = getNodeToWorldTransform();
    // A flat matrix is inverted in 2-D; one with an X or Y turn needs the full 4x4 inverse.
    if (world.isAffine2D()) return world.toAffine().inverted().apply(worldPoint);
    return world.inverted().applyPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().applyPoint(nodePoint);
}

Rect Node::getBoundingBox() const {
    const Rect content{0.0f, 0.0f, m_contentSize.width, m_contentSize.height};
    return boxUnderTransform(content);
}

Rect Node::boxUnderTransform(const Rect& nodeRect) const {
    // Uses the 2-D transform, so turns about X and Y do not alter the box.
    const AffineTransform t = getNodeToParentTransform();
    // Squashed flat (one scale axis 0, possibly rotated): the box of a line would still have
    // area, yet nothing shows, so nothing may be hit.
    if (t.determinant() == 0.0f) return {t.apply(nodeRect.origin), {0.0f, 0.0f}};
    return t.apply(nodeRect);
}

Action* Node::runAction(Action* action) {
    assert(action && "runAction: null action");
    if (!action) return nullptr;
    // Passing heldStill() tells the manager whether the node is paused or outside a running scene
    // at this moment; later changes reach it through setManagersPaused().
    actions().addAction(action, this, heldStill());
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, heldStill(), key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduler().scheduleOnce(std::move(callback), this, delay, heldStill(), key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare pointer to this node, which is why the destructor must unschedule
    // it. The call is virtual, so a subclass's update() runs.
    scheduler().scheduleUpdate(this, priority, heldStill(), [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::visit(Renderer& renderer, const Mat4& parentToWorld, bool parentVisible) {
    // Returning here skips the children too, so hiding a node hides its whole subtree.
    if (!parentVisible || !m_visible) return;
    const Mat4 toWorld = parentToWorld * getNodeToParentMatrix();
    // Must come before the loops, since the first one stops at the first child whose z is not
    // negative and the second carries on from the same index. Children at -1, 0 and 2 give the
    // order -1, this node, 0, 2.
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i) m_children[i]->visit(renderer, toWorld, true);
    draw(renderer, toWorld);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, toWorld, true);
}

}  // namespace zv
