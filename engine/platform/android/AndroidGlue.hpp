#pragma once
// The engine's side of an Android activity with a GL surface. The JNI exports (AndroidJni.cpp)
// only convert Java values and call these plain functions, so all of it runs and is tested on
// the desktop too.
//
// Threads: the surface, frame and lifecycle calls come on the GL thread, which becomes the
// engine's thread; touches and keys may come on any thread and wait in a queue for the next
// frame's input phase. A lifecycle call from another thread waits there too. Nothing of the game
// runs on any other thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec2.hpp"
#include "engine/platform/android/FramePacer.hpp"
#include "engine/platform/android/GlueQueue.hpp"
#include "engine/platform/android/SurfaceRenderer.hpp"

namespace zv {

class Application;

/// Made by the game, once, when its library is loaded: the one application object.
std::unique_ptr<Application> createAndroidApplication();

/// Android's key code of the back key.
constexpr int kAndroidKeyBack = 4;

/// One pointer of a touch event, in surface pixels (origin top-left, y down).
struct TouchPoint {
    int id = 0;
    float x = 0, y = 0;
};

class AndroidGlue {
public:
    AndroidGlue();
    ~AndroidGlue();
    AndroidGlue(const AndroidGlue&) = delete;
    AndroidGlue& operator=(const AndroidGlue&) = delete;

    /// The glue of the loaded library (the JNI exports use this one).
    static AndroidGlue& instance();

    // --- at load, before any surface ---
    /// Takes the one application object and records the rendering context it asks for (the
    /// host reads it to choose its surface, before the engine's thread exists).
    void adopt(std::unique_ptr<Application> app);
    [[nodiscard]] Application* application() const { return m_app.get(); }
    /// Told the surface's pixel size before the launch and on every change of size: the game
    /// reports the screen's shape to itself as the host would.
    void setScreenShapeListener(std::function<void(int width, int height)> listener) {
        m_shapeListener = std::move(listener);
    }
    /// Replaces what draws each frame (the software renderer, by default with no sink).
    void setSurfaceRenderer(std::unique_ptr<SurfaceRenderer> renderer);
    [[nodiscard]] SurfaceRenderer& surfaceRenderer() { return *m_surface; }

    // --- any thread ---
    /// Where the asset package and the writable folder are; applied before the launch.
    void setPaths(std::string assetRoot, std::string writableDirectory);
    void touchesBegan(TouchPoint point);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(TouchPoint point);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    /// An Android key; true when the game takes it (only the back key), so the system keeps the
    /// others (volume, home).
    bool keyDown(int androidKeyCode);
    bool keyUp(int androidKeyCode);
    /// The activity leaves or comes back to the screen; each reaches the application once per
    /// change, and only after the launch.
    void pause();
    void resume();
    /// The system is short of memory: the texture cache lets go of its pictures.
    void lowMemory();

    // --- the engine's thread (the GL thread) ---
    /// The GL surface exists (again): its thread becomes the engine's thread. The first time,
    /// the game launches at this size.
    void surfaceCreated(int width, int height);
    /// The surface has a new size: the design is stretched over it in each direction.
    void surfaceChanged(int width, int height);
    /// One display frame shown at `frameTimeNanos` (monotonic): the game steps as many fixed
    /// intervals as are owed (often one, none or two at other refresh rates) and draws once.
    void drawFrame(int64_t frameTimeNanos);

    [[nodiscard]] bool isLaunched() const { return m_launched; }
    [[nodiscard]] bool isInBackground() const { return m_background; }
    /// The finger that drives the single-touch listeners, if one is down.
    [[nodiscard]] std::optional<int> primaryPointer() const { return m_primary; }
    /// Commands waiting for the engine's thread.
    [[nodiscard]] size_t waiting() const { return m_queue.size(); }

private:
    void enqueue(GlueCommand command);
    void drainQueue();
    void apply(const GlueCommand& command);
    void applyTouch(const GlueCommand& command);
    void applyKey(const GlueCommand& command);
    void applyPause();
    void applyResume();
    void takeEngineThread();
    void installHooks();
    void applySize(int width, int height);
    void cancelPrimary();

    std::unique_ptr<Application> m_app;
    std::function<void(int, int)> m_shapeListener;
    std::unique_ptr<SurfaceRenderer> m_surface;
    GlueQueue m_queue;
    FramePacer m_pacer;
    int m_width = 0, m_height = 0;
    bool m_launched = false;
    bool m_background = false;
    bool m_draining = false;
    bool m_drawThisStep = false;
    bool m_drewThisFrame = false;
    bool m_backDown = false;
    bool m_hooksInstalled = false;
    bool m_surfaceMade = false;
    std::optional<int> m_primary;
    Vec2 m_primaryAt;
};

}  // namespace zv
