/*
 * Drives the shared Director without a real event loop: a test puts a scene on, advances frames by
 * the harness clock, sends touches and keys to the event dispatcher, and looks up nodes in the
 * running scene. Input is dispatched at once, while time passes only in the advance calls and the
 * gestures built on them. Construction and destruction both reset the Director, so two harnesses
 * must not be alive together.
 */
#include "engine/testing/Harness.hpp"

#include "engine/render/FrameCapture.hpp"

#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"

namespace zv {

namespace {
EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Depth first, a parent before its children. With firstOnly, the test at the top also ends the
// loops of the callers once something is found. A null node, as with no running scene, adds
// nothing.
void collect(Node* node, const std::function<bool(Node*)>& predicate, std::vector<Node*>& out, bool firstOnly) {
    if (!node || (firstOnly && !out.empty())) return;
    if (predicate(node)) {
        out.push_back(node);
        if (firstOnly) return;
    }
    for (Node* child : node->getChildren()) collect(child, predicate, out, firstOnly);
}

std::vector<Node*> search(const std::function<bool(Node*)>& predicate, bool firstOnly) {
    std::vector<Node*> out;
    Scene* scene = Director::getInstance()->getRunningScene();
    collect(scene, predicate, out, firstOnly);
    // During a transition the running scene is the transition itself, so the incoming scene is
    // searched as well, after it.
    if (scene && scene->isTransition()) collect(scene->getInScene(), predicate, out, firstOnly);
    return out;
}
}  // namespace

Harness::Harness() {
    Director::getInstance()->reset();
    Trace::instance().clear();
}

Harness::~Harness() { Director::getInstance()->reset(); }

Scene* Harness::run(Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    return scene;
}

void Harness::advanceFrames(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) Director::getInstance()->mainLoop(m_clock.tick());
}

void Harness::advanceSeconds(double seconds) { advanceFrames(m_clock.framesFor(seconds)); }

// The condition is tested before each step and once after the last, so one that already holds
// costs no frames.
bool Harness::advanceUntil(const std::function<bool()>& condition, double maxSeconds) {
    const uint64_t limit = m_clock.framesFor(maxSeconds);
    for (uint64_t i = 0; i < limit; ++i) {
        if (condition()) return true;
        step();
    }
    return condition();
}

void Harness::touchDown(Vec2 at, int id) { dispatcher().dispatchTouch(TouchPhase::Began, id, at); }
void Harness::touchMove(Vec2 at, int id) { dispatcher().dispatchTouch(TouchPhase::Moved, id, at); }
void Harness::touchUp(Vec2 at, int id) { dispatcher().dispatchTouch(TouchPhase::Ended, id, at); }
void Harness::touchCancel(Vec2 at, int id) { dispatcher().dispatchTouch(TouchPhase::Cancelled, id, at); }

// With holdFrames 0, both events arrive with no frame between them.
void Harness::tap(Vec2 at, uint64_t holdFrames) {
    touchDown(at);
    advanceFrames(holdFrames);
    touchUp(at);
}

// Frames pass before each move. Four steps from x = 0 to x = 100 move to 25, 50, 75 and 100, so
// the release comes where the last move ended. With steps at 0 or below, only press and release
// are sent.
void Harness::drag(Vec2 from, Vec2 to, int steps, uint64_t framesPerStep) {
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        advanceFrames(framesPerStep);
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * k);
    }
    touchUp(to);
}

// Press and release reach the dispatcher with no frame between them.
void Harness::pressKey(int keyCode) {
    dispatcher().dispatchKey(keyCode, true);
    dispatcher().dispatchKey(keyCode, false);
}

void Harness::pressBack() { pressKey(kKeyBack); }

Node* Harness::find(const std::function<bool(Node*)>& predicate) const {
    const auto found = search(predicate, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> Harness::findAll(const std::function<bool(Node*)>& predicate) const {
    return search(predicate, false);
}

Node* Harness::findByName(const std::string& name) const {
    return find([&](Node* n) { return n->getName() == name; });
}

Node* Harness::findByTag(int tag) const {
    return find([&](Node* n) { return n->getTag() == tag; });
}

Node* Harness::findByType(const std::string& typeName) const {
    return find([&](Node* n) { return typeName == n->typeName(); });
}

// The middle is taken in the node's own space and then converted, so its place in the scene is
// accounted for.
Vec2 Harness::centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

Framebuffer Harness::renderFrame() const { return renderRunningScene(); }

// The zv:: prefix is needed because the member's name hides the free function.
bool Harness::savePng(const std::string& path) const { return zv::savePng(renderRunningScene(), path); }

}  // namespace zv
