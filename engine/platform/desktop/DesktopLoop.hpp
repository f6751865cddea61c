#pragma once
// Runs the director in real time in a desktop window.
#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"

namespace zv {

class SdlWindow;

/// Steps Director::mainLoop at 60 frames per real second (each frame advances game time by the
/// director's fixed interval), with the window's events polled in the director's input hook and
/// each drawn frame rendered into a design-sized Framebuffer and presented. A loop that falls
/// behind drops the lost time rather than hurrying to catch up.
class DesktopLoop {
public:
    /// Borrows `window` for the loop's lifetime.
    explicit DesktopLoop(SdlWindow& window);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    /// Runs frames until the window asks to quit, or until `maxSeconds` of real time have passed
    /// when it is positive. Returns the number of frames run.
    uint64_t run(double maxSeconds = 0.0);
    /// One frame now, without pacing.
    void runFrame();
    /// The last frame drawn (read back from the GPU on demand when the window draws with it).
    [[nodiscard]] const Framebuffer& frame() const;

private:
    void draw();

    SdlWindow& m_window;
    Renderer m_renderer;
    mutable Framebuffer m_frame;
    mutable bool m_frameOnGpu = false;  // the last frame lives on the GPU only
};

}  // namespace zv
