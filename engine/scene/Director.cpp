/*
 * Steps the game one frame at a time and moves scenes in and out of the running slot. A requested
 * scene waits in m_nextScene until applyNextScene swaps it in, which happens directly when nothing
 * runs and otherwise once per frame after callbacks and actions. The swap handles plain scenes and
 * transitions on one path, deciding who exits, who enters and whether touches are held back. Game
 * time is kept here too and serves as the trace's clock.
 */
#include "engine/scene/Director.hpp"

#include <cstring>
#include <string>

#include "engine/actions/ActionManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Scheduler.hpp"

namespace zv {

namespace {
// What the trace calls a scene: its name, else its own type, else the type of its first child
// (the game puts one screen layer into a plain scene).
std::string describe(const Scene* scene) {
    if (!scene) return "none";
    if (!scene->getName().empty()) return scene->getName();
    if (std::strcmp(scene->typeName(), "Scene") != 0) return scene->typeName();
    const auto& children = scene->getChildren();
    return children.empty() ? "Scene" : children.front()->typeName();
}
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach the managers.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    Trace::instance().setClock([this] { return m_gameTime; });
}

void Director::runWithScene(Scene* scene) {
    assert(scene && !m_runningScene && "runWithScene: a scene already runs");
    if (!scene) return;
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    // The first scene takes the same path as a replacement, so hook, trace and enter calls behave
    // alike.
    m_nextScene = scene;
    applyNextScene();
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene: null scene");
    if (!scene) return;
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    m_nextScene = scene;
}

// The pending slot is emptied before any scene code runs, so a replaceScene made from onExit or
// onEnter stays queued for a later frame instead of being lost.
void Director::applyNextScene() {
    Ref<Scene> incoming = std::move(m_nextScene);
    m_nextScene.reset();
    // This reference keeps the old scene alive through its exit and cleanup, and after
    // m_runningScene is overwritten.
    Ref<Scene> outgoing = m_runningScene;
    if (incoming == outgoing.get()) return;

    const bool incomingIsTransition = incoming->isTransition();
    // When transition T from A to B hands over to B, the hook and trace already reported B as T
    // started, so they are skipped here.
    const bool endsTransition = outgoing && outgoing->isTransition() && outgoing->getInScene() == incoming.get();
    if (!endsTransition) {
        // If C replaces T halfway, the hook gets B and C, not T.
        Scene* realOutgoing = outgoing && outgoing->isTransition() ? outgoing->getInScene() : outgoing.get();
        Scene* realIncoming = incomingIsTransition ? incoming->getInScene() : incoming.get();
        if (m_replaceHook) m_replaceHook(realOutgoing, realIncoming);
        const std::string name = describe(realIncoming);
        Trace::instance().emit("scene", {TraceField("name", std::string_view(name)),
                                         TraceField("transition", incoming->transitionName()),
                                         TraceField("duration", incoming->transitionDuration())});
    }
    // A transition takes over the outgoing scene and ends it itself.
    if (outgoing && !incomingIsTransition) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
    }
    m_runningScene = incoming;
    // A scene coming out of its transition is already running, and a second onEnter would enter it
    // twice.
    if (!incoming->isRunning()) incoming->onEnter();
    if (!incomingIsTransition) incoming->onEnterTransitionDidFinish();
    updateTouchSuspension();
}

void Director::updateTouchSuspension() {
    const bool suspend = m_runningScene && m_runningScene->isTransition();
    // Acting only on a change keeps suspend and resume calls paired, even when one transition
    // replaces another.
    if (suspend == m_touchesSuspended) return;
    m_touchesSuspended = suspend;
    if (suspend) m_eventDispatcher->suspendTouches();
    else m_eventDispatcher->resumeTouches();
}

void Director::pause() { m_paused = true; }
void Director::resume() { m_paused = false; }

void Director::mainLoop(double dt) {
    m_gameTime += dt;
    ++m_frames;
    if (m_inputHook) m_inputHook();
    if (m_animating) {
        if (!m_paused) {
            const auto step = static_cast<float>(dt);
            m_scheduler->update(step);
            m_actionManager->update(step);
        }
        // Outside the pause check, so a scene requested while paused still comes in.
        if (m_nextScene) applyNextScene();
        if (m_drawHook) m_drawHook();
    }
    // Drained even when not animating, since the input hook has run and may have autoreleased
    // objects.
    AutoreleasePool::current().drain();
}

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame();
    if (m_runningScene) m_runningScene->visit(renderer, Mat4::identity(), true);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(width > 0.0f && height > 0.0f)) {
        log("DIRECTOR: design size %gx%g ignored", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    m_designSize = {width, height};
}

// With a 2048 × 1536 frame and a 1024 × 768 design, pixel (512, 384) gives (256, 576). An axis
// without a positive frame size uses scale 1.
Vec2 Director::frameToDesign(Vec2 pixel) const {
    const float sx = m_frameSize.width > 0.0f ? m_designSize.width / m_frameSize.width : 1.0f;
    const float sy = m_frameSize.height > 0.0f ? m_designSize.height / m_frameSize.height : 1.0f;
    return {pixel.x * sx, m_designSize.height - pixel.y * sy};
}

void Director::reset() {
    m_nextScene.reset();
    // The slot is cleared before onExit, so getRunningScene already returns null while the scene
    // ends.
    if (Ref<Scene> running = std::move(m_runningScene)) {
        m_runningScene.reset();
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllListeners();
    m_eventDispatcher->setEnabled(true);
    if (m_touchesSuspended) m_eventDispatcher->resumeTouches();
    m_touchesSuspended = false;
    m_replaceHook = nullptr;
    m_inputHook = nullptr;
    m_drawHook = nullptr;
    m_designSize = {1024.0f, 768.0f};
    m_frameSize = {1024.0f, 768.0f};
    m_interval = 1.0 / 60.0;
    m_paused = false;
    m_animating = true;
    AutoreleasePool::current().drain();
    m_gameTime = 0.0;
    m_frames = 0;
    Trace::instance().setClock([this] { return m_gameTime; });
}

}  // namespace zv
