/*
 * Drives the director in real time through two hooks that the constructor installs, one polling
 * the window's events and one drawing. run() paces runFrame() against the performance counter. On
 * the GPU path the picture stays off-screen and m_frameOnGpu makes frame() read it back on demand;
 * on the software path m_frame already holds it.
 */
#include "engine/platform/desktop/DesktopLoop.hpp"

#include <SDL.h>

#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/scene/Director.hpp"
#ifdef ZV_DESKTOP_GL
#include "engine/render/gl/GlRenderer.hpp"
#endif

namespace zv {

namespace {
// Further behind than this and the loop starts afresh from now.
constexpr double kMaxLagSeconds = 0.25;

double secondsNow() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }
}  // namespace

DesktopLoop::DesktopLoop(SdlWindow& window) : m_window(window) {
    Director* director = Director::getInstance();
    const Size design = director->getWinSize();
    const int width = static_cast<int>(design.width), height = static_cast<int>(design.height);
    m_frame = Framebuffer(width, height);
    m_renderer.setViewProjection(Renderer::defaultProjection(design.width, design.height, width, height));
    director->setInputHook([this] { m_window.pollEvents(); });
    director->setDrawHook([this] { draw(); });
}

// The hooks capture this, so they must be cleared before the loop goes, or the shared director
// would call a destroyed object.
DesktopLoop::~DesktopLoop() {
    Director* director = Director::getInstance();
    director->setInputHook(nullptr);
    director->setDrawHook(nullptr);
}

void DesktopLoop::draw() {
#ifdef ZV_DESKTOP_GL
    if (gl::GlRenderer* gpu = m_window.gpu()) {
        // Drawn at the design size like the software frame, then stretched over the window.
        Director::getInstance()->drawScene(m_renderer);
        gpu->drawOffscreen(m_renderer, m_frame.width, m_frame.height, {0, 0, 0, 255}, false);
        m_window.presentGpuFrame();
        m_frameOnGpu = true;
        m_renderer.forgetPreviousFrame();  // frame() may read the GPU's picture into m_frame
        return;
    }
#endif
    // The frame keeps the previous picture: only what changed since is drawn again.
    Director::getInstance()->drawScene(m_renderer);
    m_renderer.render(m_frame, Redraw::changed, {0, 0, 0, 255});
    m_window.present(m_frame);
}

const Framebuffer& DesktopLoop::frame() const {
#ifdef ZV_DESKTOP_GL
    // A failed read leaves the flag set, so the next call tries again.
    if (m_frameOnGpu && m_window.gpu() && m_window.gpu()->readOffscreen(m_frame)) m_frameOnGpu = false;
#endif
    return m_frame;
}

void DesktopLoop::runFrame() { Director::getInstance()->mainLoop(Director::getInstance()->getAnimationInterval()); }

uint64_t DesktopLoop::run(double maxSeconds) {
    const double interval = Director::getInstance()->getAnimationInterval();
    const double start = secondsNow();
    double next = start;
    uint64_t frames = 0;
    while (!m_window.shouldQuit()) {
        const double now = secondsNow();
        if (maxSeconds > 0.0 && now - start >= maxSeconds) break;
        if (now < next) {
            // Cut to whole milliseconds: 16.7 ms sleeps 16, and the last fraction passes in
            // zero-length delays.
            SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
            continue;
        }
        runFrame();
        ++frames;
        next += interval;
        // Small lags are made up, since next moves by a fixed step. At 1/60 s, a 0.1 s frame
        // leaves it 0.083 s behind and the next frames run without waiting; a 0.4 s frame exceeds
        // the limit and the lost time is dropped.
        if (secondsNow() - next > kMaxLagSeconds) next = secondsNow();
    }
    return frames;
}

}  // namespace zv
