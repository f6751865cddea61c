#pragma once
// The scene-graph element every visible thing derives from.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/math/Rect.hpp"

namespace zv {

class Action;
class Renderer;
class Scene;

/// A scene-graph element; retains its children. Its position is where its anchor point sits in
/// the parent's space; it scales and rotates (clockwise, degrees) about the anchor.
class Node : public RefCounted {
public:
    /// A new autoreleased plain node (anchor (0, 0), no content size).
    static Node* create();
    ~Node() override;
    /// Second construction step for subclasses' create(); false means the node is unusable.
    virtual bool init() { return true; }

    // Geometry
    void setPosition(Vec2 position);                ///< Overwrites; design units, default (0, 0).
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] Vec2 getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition({x, m_position.y}); }
    void setPositionY(float y) { setPosition({m_position.x, y}); }
    void setAnchorPoint(Vec2 normalized);           ///< (0, 0) lower-left .. (1, 1) upper-right.
    [[nodiscard]] Vec2 getAnchorPoint() const { return m_anchor; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size size);         ///< Untransformed size; default (0, 0).
    [[nodiscard]] Size getContentSize() const { return m_contentSize; }
    void setScale(float scale);                     ///< Both axes.
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    [[nodiscard]] float getScale() const { return m_scaleX; }  ///< X scale (equal axes assumed).
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    void setRotation(float degrees);                ///< Clockwise, default 0.
    [[nodiscard]] float getRotation() const { return m_rotation; }
    /// 3-D rotation in degrees about the X, Y and Z axes through the anchor (drawn through the
    /// default perspective); z is the same as the 2-D rotation.
    void setRotation3D(Vec4 degrees);
    [[nodiscard]] Vec4 getRotation3D() const;
    void setSkew(float skewXDegrees, float skewYDegrees);
    [[nodiscard]] float getSkewX() const { return m_skewX; }
    [[nodiscard]] float getSkewY() const { return m_skewY; }
    /// When on, the position names the lower-left corner rather than the anchor; scaling and
    /// rotation still happen about the anchor (layers and scenes). Default off.
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorForPosition; }

    // Appearance
    void setVisible(bool visible);
    [[nodiscard]] bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity);       ///< 0..255, default 255.
    [[nodiscard]] uint8_t getOpacity() const { return m_opacity; }
    /// Opacity multiplied by the parent's displayed opacity when the parent cascades.
    [[nodiscard]] uint8_t getDisplayedOpacity() const;
    /// When on, this node's displayed opacity multiplies into its children's. Default off.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(Color3B color);           ///< Tint, default white.
    [[nodiscard]] Color3B getColor() const { return m_color; }
    /// Colour multiplied by the parent's displayed colour when the parent cascades.
    [[nodiscard]] Color3B getDisplayedColor() const;
    /// When on, this node's displayed colour multiplies into its children's. Default off.
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Identity
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] const std::string& getName() const { return m_name; }
    /// Run-time type name for the harness's find-by-type ("Node", "Sprite", "Label", ...).
    [[nodiscard]] virtual const char* typeName() const { return "Node"; }

    // Hierarchy
    /// Retains `child` and adds it with the local z-order; the child must have no parent.
    void addChild(Node* child, int localZOrder = 0);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes and releases; with cleanup, stops the child's actions, callbacks and listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    [[nodiscard]] Node* getParent() const { return m_parent; }
    /// The children in drawing order (local z, then order of arrival).
    [[nodiscard]] const std::vector<Node*>& getChildren() const { sortChildrenIfNeeded(); return m_children; }
    [[nodiscard]] size_t getChildrenCount() const { return m_children.size(); }
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return m_localZ; }
    /// Global z: the frame's commands are drawn in ascending global z (stable), default 0.
    void setGlobalZOrder(float z) { m_globalZ = z; }
    [[nodiscard]] float getGlobalZOrder() const { return m_globalZ; }
    /// The scene this node is in while that scene is running, else null.
    [[nodiscard]] Scene* getScene() const;
    /// True between onEnter and onExit (the node is in the running scene).
    [[nodiscard]] bool isRunning() const { return m_running; }

    // Life cycle hooks (call the base when overriding)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Stops this node's actions, scheduled callbacks and touch/key listeners (recursively).
    virtual void cleanup();

    // Transforms
    /// Parent space from node space (2-D part; 3-D rotation is ignored here).
    [[nodiscard]] AffineTransform getNodeToParentTransform() const;
    /// Parent space from node space including the 3-D rotation.
    [[nodiscard]] const Mat4& getNodeToParentMatrix() const;
    /// Node space to world (design) space, including 3-D rotation of this node and its ancestors.
    [[nodiscard]] Mat4 getNodeToWorldTransform() const;
    [[nodiscard]] AffineTransform getNodeToWorldAffine() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The axis-aligned box, in the parent's space, of the content rect under the node's own
    /// transform; empty (and never hit) at scale 0. Nodes whose drawing is not described by a
    /// content rectangle (skeletons) override it with the box of what they draw.
    [[nodiscard]] virtual Rect getBoundingBox() const;

    // Actions
    /// Runs `action` on this node; retains it. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t getNumberOfRunningActions() const;

    // Scheduling (per-target callbacks; see Scheduler)
    /// Repeating callback every `interval` s (0 = every frame) after `delay`; `repeat` extra runs
    /// (kRepeatForever for endless). Scheduling a pending key again replaces it.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key);  ///< Every frame.
    /// One call after `delay` s; rescheduling a pending key replaces its delay.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    /// Drops every timer of this node and its per-frame update.
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    /// Calls update(dt) every frame, ordered by priority (lower first).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    /// Pauses / resumes this node's callbacks, actions and touch/key listeners. The pause is the
    /// node's own (not its children's) and survives leaving and re-entering the scene. A node
    /// that is not running is also held still, whatever this flag says.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }

    // Drawing
    /// Visits the subtree: children with negative z, this node's draw, the rest (stable order).
    virtual void visit(Renderer& renderer, const Mat4& parentToWorld, bool parentVisible = true);
    /// Emits this node's draw commands; `nodeToWorld` maps node space to world space.
    virtual void draw(Renderer& renderer, const Mat4& nodeToWorld) {}

protected:
    Node();
    /// The bounding box of `nodeRect` (node space) under the node's own transform, in the
    /// parent's space; empty when the transform squashes it flat.
    [[nodiscard]] Rect boxUnderTransform(const Rect& nodeRect) const;
    /// Marks the cached transforms stale (called by every geometry setter).
    void markTransformDirty();

private:
    void sortChildrenIfNeeded() const;
    void setParent(Node* parent) { m_parent = parent; }

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    float m_rotationX3D = 0.0f, m_rotationY3D = 0.0f;
    float m_skewX = 0.0f, m_skewY = 0.0f;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color;
    bool m_cascadeColor = false;
    int m_tag = -1;
    std::string m_name;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    int m_localZ = 0;
    uint64_t m_orderOfArrival = 0;
    float m_globalZ = 0.0f;
    bool m_running = false;
    bool m_paused = false;
    bool m_ignoreAnchorForPosition = false;
    bool m_hasRotation3D = false;
    mutable bool m_transformDirty = true;
    mutable bool m_matrixDirty = true;
    mutable AffineTransform m_localTransform;
    mutable Mat4 m_localMatrix;

    void setManagersPaused(bool paused);
    [[nodiscard]] bool heldStill() const { return m_paused || !m_running; }
};

/// Repeat count meaning "forever".
constexpr unsigned kRepeatForever = 4294967294u;

}  // namespace zv
