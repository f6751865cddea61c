#include "engine/platform/android/AndroidGlue.hpp"

#include <cmath>

#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/View.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"

namespace zv {

namespace {
GlueCommand touch(TouchPhase phase, TouchPoint p) {
    GlueCommand c;
    c.kind = GlueCommand::Kind::Touch;
    c.phase = phase;
    c.id = p.id;
    c.x = p.x;
    c.y = p.y;
    return c;
}

GlueCommand bare(GlueCommand::Kind kind) {
    GlueCommand c;
    c.kind = kind;
    return c;
}

// Surface pixels (origin top-left, y down) to design units, multiplying before dividing so that
// the surface's centre and edges land exactly.
Vec2 surfaceToDesign(float x, float y) {
    const Director* director = Director::getInstance();
    const Size frame = director->getFrameSize(), design = director->getWinSize();
    const float dx = frame.width > 0.0f ? x * design.width / frame.width : x;
    const float dy = frame.height > 0.0f ? y * design.height / frame.height : y;
    return {dx, design.height - dy};
}

bool runsAtOnceOnTheEngineThread(GlueCommand::Kind kind) {
    return kind != GlueCommand::Kind::Touch && kind != GlueCommand::Kind::Key;
}
}  // namespace

AndroidGlue::AndroidGlue() : m_surface(std::make_unique<SoftwareSurfaceRenderer>()) {}

AndroidGlue::~AndroidGlue() {
    if (!m_hooksInstalled) return;
    Director* director = Director::getInstance();
    director->setInputHook(nullptr);
    director->setDrawHook(nullptr);
}

AndroidGlue& AndroidGlue::instance() {
    // Never destroyed: the director it unhooks from may already be gone when the process ends.
    static AndroidGlue* glue = new AndroidGlue();
    return *glue;
}

void AndroidGlue::adopt(std::unique_ptr<Application> app) {
    m_app = std::move(app);
    if (m_app) m_app->initGLContextAttrs();
}

void AndroidGlue::setSurfaceRenderer(std::unique_ptr<SurfaceRenderer> renderer) {
    m_surface = renderer ? std::move(renderer) : std::make_unique<SoftwareSurfaceRenderer>();
    if (m_width > 0) m_surface->resize(m_width, m_height);
}

// --- any thread ---

void AndroidGlue::enqueue(GlueCommand command) {
    const GlueCommand::Kind kind = command.kind;
    if (!m_queue.push(std::move(command))) return;  // a move beyond the queue's bound
    // Input always waits for the next frame's input phase; a lifecycle call made on the engine's
    // own thread acts now, after whatever was queued before it.
    if (runsAtOnceOnTheEngineThread(kind) && m_queue.onEngineThread()) drainQueue();
}

void AndroidGlue::setPaths(std::string assetRoot, std::string writableDirectory) {
    GlueCommand c = bare(GlueCommand::Kind::Paths);
    c.first = std::move(assetRoot);
    c.second = std::move(writableDirectory);
    enqueue(std::move(c));
}

void AndroidGlue::touchesBegan(TouchPoint point) { enqueue(touch(TouchPhase::Began, point)); }

void AndroidGlue::touchesMoved(const std::vector<TouchPoint>& points) {
    for (const TouchPoint& p : points) enqueue(touch(TouchPhase::Moved, p));
}

void AndroidGlue::touchesEnded(TouchPoint point) { enqueue(touch(TouchPhase::Ended, point)); }

void AndroidGlue::touchesCancelled(const std::vector<TouchPoint>& points) {
    for (const TouchPoint& p : points) enqueue(touch(TouchPhase::Cancelled, p));
}

bool AndroidGlue::keyDown(int androidKeyCode) {
    if (androidKeyCode != kAndroidKeyBack) return false;
    GlueCommand c = bare(GlueCommand::Kind::Key);
    c.id = kKeyBack;
    c.pressed = true;
    enqueue(std::move(c));
    return true;
}

bool AndroidGlue::keyUp(int androidKeyCode) {
    if (androidKeyCode != kAndroidKeyBack) return false;
    GlueCommand c = bare(GlueCommand::Kind::Key);
    c.id = kKeyBack;
    c.pressed = false;
    enqueue(std::move(c));
    return true;
}

void AndroidGlue::pause() { enqueue(bare(GlueCommand::Kind::Pause)); }
void AndroidGlue::resume() { enqueue(bare(GlueCommand::Kind::Resume)); }
void AndroidGlue::lowMemory() { enqueue(bare(GlueCommand::Kind::LowMemory)); }

// --- the engine's thread ---

void AndroidGlue::drainQueue() {
    if (m_draining) return;  // a command that leads back here: the loop below takes what it queued
    m_draining = true;
    while (std::optional<GlueCommand> command = m_queue.pop()) apply(*command);
    m_draining = false;
}

void AndroidGlue::apply(const GlueCommand& command) {
    switch (command.kind) {
        case GlueCommand::Kind::Touch: applyTouch(command); break;
        case GlueCommand::Kind::Key: applyKey(command); break;
        case GlueCommand::Kind::Pause: applyPause(); break;
        case GlueCommand::Kind::Resume: applyResume(); break;
        case GlueCommand::Kind::LowMemory: {
            const size_t held = TextureCache::instance().size();
            TextureCache::instance().removeAllTextures();
            m_surface->lowMemory();
            log("ANDROID: low memory, %zu cached textures let go", held);
            break;
        }
        case GlueCommand::Kind::Paths: {
            FileUtils& files = FileUtils::instance();
            if (!command.first.empty()) files.setAssetRoot(command.first);
            if (!command.second.empty()) files.setWritablePath(command.second);
            UserDefault::instance().reload();  // the store lives in the writable folder
            break;
        }
    }
}

// Only the first finger down drives the single-touch listeners: another finger is ignored from
// its begin to its end, and stays ignored when the first one lifts before it.
void AndroidGlue::applyTouch(const GlueCommand& command) {
    Director* director = Director::getInstance();
    const Vec2 at = surfaceToDesign(command.x, command.y);
    if (command.phase == TouchPhase::Began) {
        if (m_primary || m_background) return;
        m_primary = command.id;
        m_primaryAt = at;
        director->getEventDispatcher().dispatchTouch(TouchPhase::Began, command.id, at);
        return;
    }
    if (!m_primary || *m_primary != command.id) return;
    m_primaryAt = at;
    if (command.phase != TouchPhase::Moved) m_primary.reset();
    director->getEventDispatcher().dispatchTouch(command.phase, command.id, at);
}

void AndroidGlue::applyKey(const GlueCommand& command) {
    if (command.pressed && m_backDown) return;  // the key's auto-repeat
    m_backDown = command.pressed;
    Director::getInstance()->getEventDispatcher().dispatchKey(command.id, command.pressed);
}

void AndroidGlue::cancelPrimary() {
    if (!m_primary) return;
    const int id = *m_primary;
    m_primary.reset();
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Cancelled, id, m_primaryAt);
}

void AndroidGlue::applyPause() {
    if (m_background) return;
    m_background = true;
    if (!m_launched) return;  // the launch sends the game to the background itself
    // A finger cannot stay down while the app is off the screen.
    cancelPrimary();
    m_backDown = false;
    m_app->applicationDidEnterBackground();
    m_pacer.restart();
}

void AndroidGlue::applyResume() {
    if (!m_background) return;
    m_background = false;
    if (!m_launched) return;
    m_app->applicationWillEnterForeground();
    m_pacer.restart();  // the time away is not played back
}

void AndroidGlue::takeEngineThread() { m_queue.setEngineThread(std::this_thread::get_id()); }

void AndroidGlue::installHooks() {
    Director* director = Director::getInstance();
    director->setInputHook([this] { drainQueue(); });
    director->setDrawHook([this] {
        if (!m_drawThisStep) return;  // of several steps in one display frame, only the last draws
        m_surface->drawRunningScene();
        m_drewThisFrame = true;
    });
    m_hooksInstalled = true;
}

void AndroidGlue::applySize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("ANDROID: surface size %dx%d ignored", width, height);
        return;
    }
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    // The view carries the frame size; the director stretches the design over it (exact fit).
    const View* current = View::current();
    View::install(std::make_unique<View>(current ? current->name() : std::string("AndroidSurface"),
                                         Size{static_cast<float>(width), static_cast<float>(height)}));
    m_surface->resize(width, height);
    if (m_shapeListener) m_shapeListener(width, height);
}

void AndroidGlue::surfaceCreated(int width, int height) {
    takeEngineThread();
    installHooks();
    drainQueue();  // paths and lifecycle calls made before the surface existed
    if (m_surfaceMade) m_surface->newContext();  // the surface again: its context is a new one
    m_surfaceMade = true;
    applySize(width, height);
    if (m_launched || !m_app || m_width <= 0) return;  // a new context for a running game: go on
    m_launched = true;
    if (!m_app->applicationDidFinishLaunching()) log("ANDROID: the application did not start");
    m_pacer.setInterval(std::llround(Director::getInstance()->getAnimationInterval() * 1e9));
    m_pacer.restart();
    if (m_background) m_app->applicationDidEnterBackground();  // paused before its surface came
}

void AndroidGlue::surfaceChanged(int width, int height) {
    takeEngineThread();
    applySize(width, height);
    if (!m_launched && m_app && m_width > 0) surfaceCreated(width, height);
}

void AndroidGlue::drawFrame(int64_t frameTimeNanos) {
    if (!m_launched) {
        drainQueue();
        return;
    }
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    const int steps = m_pacer.stepsFor(frameTimeNanos);
    m_drewThisFrame = false;
    for (int i = 0; i < steps; ++i) {
        m_drawThisStep = i == steps - 1;
        director->mainLoop(interval);
        AudioEngine::instance().update(static_cast<float>(interval));
    }
    m_drawThisStep = false;
    // Every display frame shows a picture; one that owed no step (or a stopped loop) shows the last.
    if (!m_drewThisFrame) m_surface->showAgain();
}

}  // namespace zv
