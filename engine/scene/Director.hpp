#pragma once
// The one director: runs the scenes, owns the frame loop and the per-frame services.
#include <functional>
#include <memory>

#include "engine/base/RefCounted.hpp"
#include "engine/math/Size.hpp"
#include "engine/math/Vec2.hpp"

namespace zv {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

/// How the design rectangle is fitted to the frame. Only exact fit (each axis stretched) is used.
enum class ResolutionPolicy { ExactFit };

/// Runs one scene at a time and steps the game. One frame (`mainLoop`) is, in order: input
/// (the platform's poll hook), per-frame updates and scheduled callbacks, actions, a pending
/// scene replacement, drawing (the draw hook), then the autorelease pool is drained.
class Director {
public:
    static Director* getInstance();

    /// Makes `scene` the running scene at once (enter); only when none runs yet.
    void runWithScene(Scene* scene);
    /// Replaces the running scene after the current frame's callbacks and actions (at once
    /// before the first frame when nothing runs). The last request of a frame wins.
    /// A transition scene (Scene::isTransition) takes over the outgoing scene: the director
    /// neither exits nor keeps it, so the transition must retain it and end it in its onExit.
    /// When the transition replaces itself with its incoming scene (already entered), the
    /// director calls onEnterTransitionDidFinish on that scene. Touches are suspended while a
    /// transition runs.
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return m_runningScene.get(); }
    /// The scene that replaces the running one at the end of this frame, or null.
    [[nodiscard]] Scene* getNextScene() const { return m_nextScene.get(); }
    /// Called on every replacement with the real outgoing and incoming scenes (a transition is
    /// looked through: its incoming scene is passed, once, when the transition starts).
    void setSceneReplaceHook(std::function<void(Scene* outgoing, Scene* incoming)> hook) {
        m_replaceHook = std::move(hook);
    }

    /// Stops callbacks and actions (touches still arrive); the frame loop and game time go on.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }
    /// Stops and restarts the whole frame loop (the app in the background): no updates, no drawing.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }

    /// One frame of `dt` seconds.
    void mainLoop(double dt);
    /// Visits the running scene into `renderer` (beginFrame, then the scene from the identity).
    void drawScene(Renderer& renderer);

    /// Design size; every scene and layer has it as content size. Default 1024 × 768.
    [[nodiscard]] Size getWinSize() const { return m_designSize; }
    [[nodiscard]] Size getVisibleSize() const { return m_designSize; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    /// The window or screen size in pixels. Default 1024 × 768.
    void setFrameSize(float widthPixels, float heightPixels) { m_frameSize = {widthPixels, heightPixels}; }
    [[nodiscard]] Size getFrameSize() const { return m_frameSize; }
    /// Frame pixels to design units (exact fit; pixel y down, design y up).
    [[nodiscard]] Vec2 frameToDesign(Vec2 pixel) const;
    void setAnimationInterval(double seconds) { m_interval = seconds > 0.0 ? seconds : 1.0 / 60.0; }
    [[nodiscard]] double getAnimationInterval() const { return m_interval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    [[nodiscard]] bool isDisplayStats() const { return m_displayStats; }

    /// Seconds of game time since start (the trace's clock).
    [[nodiscard]] double getGameTime() const { return m_gameTime; }
    [[nodiscard]] uint64_t getTotalFrames() const { return m_frames; }

    /// Platform hooks: `input` runs first in every frame, `draw` in the drawing phase.
    void setInputHook(std::function<void()> input) { m_inputHook = std::move(input); }
    void setDrawHook(std::function<void()> draw) { m_drawHook = std::move(draw); }

    [[nodiscard]] Scheduler& getScheduler() { return *m_scheduler; }
    [[nodiscard]] ActionManager& getActionManager() { return *m_actionManager; }
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }

    /// Ends the running scene and forgets every callback, action, listener, hook and the clock
    /// (tests start from here).
    void reset();

private:
    Director();
    void applyNextScene();
    void updateTouchSuspension();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    Ref<Scene> m_runningScene;
    Ref<Scene> m_nextScene;
    std::function<void(Scene*, Scene*)> m_replaceHook;
    std::function<void()> m_inputHook;
    std::function<void()> m_drawHook;
    Size m_designSize{1024.0f, 768.0f};
    Size m_frameSize{1024.0f, 768.0f};
    double m_interval = 1.0 / 60.0;
    double m_gameTime = 0.0;
    uint64_t m_frames = 0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_touchesSuspended = false;
};

}  // namespace zv
