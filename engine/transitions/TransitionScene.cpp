#include "engine/transitions/TransitionScene.hpp"

#include <cassert>

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"

namespace zv {

namespace {

constexpr const char* kOrphanCheckKey = "zv.transition.orphanCheck";

// True when the director draws `scene`: as the running scene or as a side of a running transition.
bool shownByDirector(const Scene* scene) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (running == scene) return true;
    const auto* transition = dynamic_cast<const TransitionScene*>(running);
    return transition && (transition->getInScene() == scene || transition->getOutScene() == scene);
}

void endScene(Scene* scene) {
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
}

}  // namespace

TransitionScene::~TransitionScene() {
    // Dropped right after a hand-over that another request overruled: the incoming scene would
    // die without ever being told it left.
    Scene* in = m_inScene.get();
    if (in && m_handOver && in->isRunning() && !in->getParent() && !shownByDirector(in)) endScene(in);
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    assert(inScene && "a transition needs an incoming scene");
    if (!inScene) return false;
    if (!(duration >= 0.0f)) {
        log("TRANSITION: duration %g taken as 0", static_cast<double>(duration));
        duration = 0.0f;
    }
    m_duration = duration;
    m_inScene = inScene;
    Scene* running = Director::getInstance()->getRunningScene();
    if (running != inScene) m_outScene = running;
    return true;
}

void TransitionScene::onEnter() {
    m_inScaleX = m_inScene->getScaleX();
    m_inScaleY = m_inScene->getScaleY();
    // Replacing a transition that still runs: where it was going is where we come from.
    if (auto* previous = dynamic_cast<TransitionScene*>(m_outScene.get())) {
        Ref<Scene> keep = m_outScene;
        m_outScene = previous->getInScene();
        previous->m_keepInScene = true;
        previous->m_finished = true;
        if (previous->isRunning()) previous->onExit();
        previous->cleanup();
    }
    if (m_outScene.get() == m_inScene.get()) m_outScene.reset();
    Scene::onEnter();
    if (!m_inScene->isRunning()) m_inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (Ref<Scene> out = std::move(m_outScene)) {
        m_outScene.reset();
        endScene(out.get());
    }
    if (!m_handOver && !m_keepInScene) {
        // Replaced before the end by another scene: the incoming one never takes over.
        endScene(m_inScene.get());
        return;
    }
    handOverInScene();
}

void TransitionScene::handOverInScene() {
    Scene* in = m_inScene.get();
    in->setVisible(true);
    in->setPosition(0.0f, 0.0f);
    in->setScale(m_inScaleX, m_inScaleY);
    in->setRotation(0.0f);
    if (!m_handOver || !in->isRunning()) return;
    // A request made after finish() in the same frame wins over it and leaves the incoming
    // scene running unseen; end it then, one frame later, once the director has moved on.
    in->scheduleOnce(
        [in](float) {
            if (in->isRunning() && !in->getParent() && !shownByDirector(in)) endScene(in);
        },
        0.0f, kOrphanCheckKey);
}

void TransitionScene::finish() {
    if (m_finished) return;
    m_finished = true;
    Director* director = Director::getInstance();
    if (director->getRunningScene() != this || director->getNextScene()) return;
    m_handOver = true;
    director->replaceScene(m_inScene.get());
}

void TransitionScene::hideOutShowIn() {
    if (m_outScene) m_outScene->setVisible(false);
    m_inScene->setVisible(true);
}

void TransitionScene::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    Scene* below = m_inSceneOnTop ? m_outScene.get() : m_inScene.get();
    Scene* above = m_inSceneOnTop ? m_inScene.get() : m_outScene.get();
    if (below) below->visit(renderer, nodeToWorld, true);
    if (above) above->visit(renderer, nodeToWorld, true);
}

}  // namespace zv
