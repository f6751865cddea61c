#pragma once
// Boots scenes headless in-process and drives them: game time, touches, keys, node lookup.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Trace.hpp"
#include "engine/math/Vec2.hpp"
#include "engine/platform/headless/HeadlessClock.hpp"
#include "engine/render/Framebuffer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"

namespace zv {

/// A headless game session for tests. Construction resets the director (no scene, no timers,
/// no listeners, game time 0) and clears the trace; destruction resets it again. Game time moves
/// only through advance*; input is dispatched at once, between frames.
class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Runs `scene` (the first scene, or a replacement that takes effect in the next frame).
    Scene* run(Scene* scene);
    /// Builds T with T::createScene() when it has one, else T::create(); a layer is put into a
    /// new scene. Returns the scene.
    template <class T>
    Scene* runScene();

    /// One frame of 1/60 s.
    void step() { advanceFrames(1); }
    void advanceFrames(uint64_t frames);
    /// As many frames as cover `seconds` (rounded to the nearest frame).
    void advanceSeconds(double seconds);
    /// Steps frames until `condition` holds or `maxSeconds` pass; true when it held.
    bool advanceUntil(const std::function<bool()>& condition, double maxSeconds);

    // Input, in design coordinates (origin bottom-left, y up).
    void touchDown(Vec2 at, int id = 0);
    void touchMove(Vec2 at, int id = 0);
    void touchUp(Vec2 at, int id = 0);
    void touchCancel(Vec2 at, int id = 0);
    /// Down and up at `at`, with `holdFrames` frames in between.
    void tap(Vec2 at, uint64_t holdFrames = 0);
    /// Down at `from`, `steps` moves along the line (one frame apart), up at `to`.
    void drag(Vec2 from, Vec2 to, int steps = 10, uint64_t framesPerStep = 1);
    void pressKey(int keyCode);    ///< Down and up.
    void pressBack();              ///< The back key (code 6).

    // Lookup in the running scene (a transition's incoming scene included), depth first in
    // drawing order; null when nothing matches.
    [[nodiscard]] Node* find(const std::function<bool(Node*)>& predicate) const;
    [[nodiscard]] std::vector<Node*> findAll(const std::function<bool(Node*)>& predicate) const;
    [[nodiscard]] Node* findByName(const std::string& name) const;
    [[nodiscard]] Node* findByTag(int tag) const;
    [[nodiscard]] Node* findByType(const std::string& typeName) const;
    template <class T>
    [[nodiscard]] T* findOf() const {
        return dynamic_cast<T*>(find([](Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }
    /// Where a node's content centre lies in design coordinates (for tapping it).
    [[nodiscard]] static Vec2 centreOf(const Node* node);

    [[nodiscard]] Scene* runningScene() const { return Director::getInstance()->getRunningScene(); }
    [[nodiscard]] Director& director() const { return *Director::getInstance(); }
    [[nodiscard]] Trace& trace() const { return Trace::instance(); }
    [[nodiscard]] double time() const { return Director::getInstance()->getGameTime(); }
    [[nodiscard]] const HeadlessClock& clock() const { return m_clock; }

    // Rendering happens only on request, so long scenes test fast.
    /// Draws the running scene into a new 1024 × 768 frame.
    [[nodiscard]] Framebuffer renderFrame() const;
    /// Draws the running scene and writes it to `path` as an RGB PNG; false on failure.
    bool savePng(const std::string& path) const;

private:
    HeadlessClock m_clock;
};

namespace detail {
template <class T>
concept HasCreateScene = requires { T::createScene(); };
}  // namespace detail

template <class T>
Scene* Harness::runScene() {
    if constexpr (detail::HasCreateScene<T>) {
        return run(T::createScene());
    } else if constexpr (std::is_base_of_v<Scene, T>) {
        return run(T::create());
    } else {
        Scene* scene = Scene::create();
        if (Node* node = T::create()) scene->addChild(node);
        return run(scene);
    }
}

}  // namespace zv
