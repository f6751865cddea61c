#pragma once
// The base of scene transitions: shows the outgoing and the incoming scene for a while, then
// hands over to the incoming one.
#include "engine/scene/Scene.hpp"

namespace zv {

/// A transition from the scene running when it is created (the outgoing scene) to `inScene`.
/// Run it with Director::replaceScene. While it runs, the director suspends touches; the
/// outgoing scene keeps running, the incoming one is entered at the start, and both are drawn
/// (incoming above outgoing by default) below the transition's own children, so a subclass
/// animates the hand-over with actions on nodes it adds (a mask, a colour cover) and on the
/// two scenes, then calls finish(). The director then ends the outgoing scene and calls
/// onEnterTransitionDidFinish on the incoming one.
///
/// Interruption: a transition replaced before it finishes ends at once. A plain scene that
/// replaces it ends both of its scenes; a new transition takes the interrupted one's incoming
/// scene as its outgoing scene.
///
/// A subclass overrides onEnter (calling the base first) to set the scenes up and start its
/// actions, and transitionName() to name its kind in the trace.
class TransitionScene : public Scene {
public:
    /// Global z for what a transition draws over both scenes, above any node of a scene.
    static constexpr float kOverlayGlobalZ = 1.0e9f;

    ~TransitionScene() override;
    [[nodiscard]] const char* typeName() const override { return "TransitionScene"; }

    [[nodiscard]] bool isTransition() const override { return true; }
    [[nodiscard]] Scene* getInScene() const override { return m_inScene.get(); }
    /// The outgoing scene (null when nothing ran before).
    [[nodiscard]] Scene* getOutScene() const { return m_outScene.get(); }
    /// Seconds; the length subclasses give their animation.
    [[nodiscard]] float getDuration() const { return m_duration; }
    [[nodiscard]] float transitionDuration() const override { return m_duration; }
    /// The kind the trace reports ("fade" for TransitionFade); every subclass names its own.
    [[nodiscard]] const char* transitionName() const override = 0;

    /// Ends the transition: the director replaces it with the incoming scene (in this frame's
    /// replacement step). Does nothing when called again, when the transition no longer runs,
    /// or when another scene request of this frame is already pending (that one wins).
    void finish();
    /// True once finish() has been called.
    [[nodiscard]] bool isFinished() const { return m_finished; }
    /// Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    /// Which scene is drawn above the other; default true (incoming on top).
    void setInSceneOnTop(bool onTop) { m_inSceneOnTop = onTop; }
    [[nodiscard]] bool isInSceneOnTop() const { return m_inSceneOnTop; }

    /// Enters the incoming scene (and ends an interrupted transition it replaces). Call first.
    void onEnter() override;
    /// Ends the outgoing scene; hands the incoming one over (restoring its visibility, position,
    /// scale and rotation) or, when interrupted, ends it too.
    void onExit() override;
    /// Draws the two scenes between the transition's negative-z and other children.
    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;

protected:
    TransitionScene() = default;
    /// Second construction step for subclasses: captures the outgoing scene from the director.
    /// `inScene` must not be null; a negative duration counts as 0. False on a null scene.
    bool initWithDuration(float duration, Scene* inScene);

private:
    void handOverInScene();

    Ref<Scene> m_inScene;
    Ref<Scene> m_outScene;
    float m_duration = 0.0f;
    bool m_finished = false;
    bool m_inSceneOnTop = true;
    bool m_handOver = false;     // finish() asked the director for the incoming scene
    bool m_keepInScene = false;  // a newer transition took the incoming scene over
    float m_inScaleX = 1.0f;     // the incoming scene's scale when the transition began (a
    float m_inScaleY = 1.0f;     // replacement may give it its own), restored at the hand-over
};

}  // namespace zv
