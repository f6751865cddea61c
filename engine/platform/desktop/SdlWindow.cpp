/*
 * Opens an SDL window on one of two drawing paths and translates its events for the engine. open()
 * tries OpenGL ES first if asked and falls back to an SDL renderer, so an open window has either
 * m_gpu or m_renderer, and each present function returns early on the other path. Events go
 * through handleEvent(), which keeps m_mouseDown and m_background so that touches and lifecycle
 * calls come in matched pairs. Positions pass through windowToDesign() before they are dispatched.
 */
#include "engine/platform/desktop/SdlWindow.hpp"

#include <SDL.h>

#include "engine/base/Log.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"
#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#ifdef ZV_DESKTOP_GL
#include <GLES2/gl2.h>

#include "engine/render/gl/GlRenderer.hpp"
#endif

namespace zv {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

EventDispatcher& events() { return Director::getInstance()->getEventDispatcher(); }

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlWindowConfig& config) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log("WINDOW: SDL video unavailable: %s", SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // A failed GPU attempt has destroyed its own window but leaves the SDL subsystems running,
    // because the software path below goes on with them.
    if (config.gpu)
        if (auto gpu = openWithGpu(config, flags)) return gpu;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, flags);
    if (!window) {
        log("WINDOW: cannot open a %dx%d window: %s", config.width, config.height, SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // Smooth stretching; the renderer falls back to software where there is no GPU.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // No vsync: the loop paces frames itself, at the game's fixed 60 per second.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        log("WINDOW: no SDL renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> result(new SdlWindow(window, renderer));
    result->syncFrameSize();
    return result;
}

// Returns null on any failure, after undoing its steps in reverse order. The attributes must be
// set before the window is created, since SDL picks the window's pixel format from them.
std::unique_ptr<SdlWindow> SdlWindow::openWithGpu(const SdlWindowConfig& config, uint32_t flags) {
#ifdef ZV_DESKTOP_GL
    // What every phone has: OpenGL ES 2.0. Without it the window opens on the software path.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height, flags | SDL_WINDOW_OPENGL);
    if (!window) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("WINDOW: no OpenGL ES 2 context (%s); drawing in software", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Creating the context also made it current, which the backend needs to make its GL objects.
    auto gpu = std::make_unique<gl::GlRenderer>();
    if (!gpu->valid()) {
        log("WINDOW: the GPU backend did not start (%s); drawing in software", gpu->error().c_str());
        // The backend goes before its context, while its GL objects can still be deleted.
        gpu.reset();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // No vsync: the loop paces frames itself, as on the software path.
    SDL_GL_SetSwapInterval(0);
    log("WINDOW: drawing with OpenGL ES: %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // There is no SDL renderer on this path, so present() does nothing for this window.
    std::unique_ptr<SdlWindow> result(new SdlWindow(window, nullptr));
    result->m_glContext = context;
    result->m_gpu = gpu.release();
    Renderer::setBackend(result->m_gpu);
    result->syncFrameSize();
    return result;
#else
    (void)config;
    (void)flags;
    return nullptr;
#endif
}

void SdlWindow::presentGpuFrame() {
#ifdef ZV_DESKTOP_GL
    if (!m_gpu) return;
    int w = 0, h = 0;
    // The drawable can have more pixels than the window has units on a high-density display, so
    // windowSize() would not do here: a 1280x720 window may need 2560x1440.
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    m_gpu->showOffscreen(w, h);
    SDL_GL_SwapWindow(m_window);
#endif
}

// Tears down from the dependent object to the one it depends on: texture, GPU backend and context
// or SDL renderer, then the window. The subsystem quit balances the init in open().
SdlWindow::~SdlWindow() {
    if (m_mouseDown) SDL_CaptureMouse(SDL_FALSE);
    if (m_texture) SDL_DestroyTexture(m_texture);
#ifdef ZV_DESKTOP_GL
    if (m_gpu) {
        delete m_gpu;  // lets go of the renderers' backend and its GL objects, context still current
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_glContext));
    }
#endif
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(kSubsystems);
    // The audio device may still be open; SDL goes away with the last user.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindow::setLifecycleCallbacks(std::function<void()> onEnterBackground, std::function<void()> onEnterForeground) {
    m_onBackground = std::move(onEnterBackground);
    m_onForeground = std::move(onEnterForeground);
}

Size SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales each axis on its own, then flips y. With a 1280x720 window and a 960x640 design, pixel
// (320, 180) scales to (240, 160) and becomes (240, 480). An axis of zero length is left unscaled
// to avoid dividing by zero.
Vec2 SdlWindow::windowToDesign(Vec2 pixel) const {
    const Size window = windowSize();
    const Size design = Director::getInstance()->getWinSize();
    // Multiply before dividing so that the window's centre and edges land exactly.
    const float x = window.width > 0.0f ? pixel.x * design.width / window.width : pixel.x;
    const float y = window.height > 0.0f ? pixel.y * design.height / window.height : pixel.y;
    return {x, design.height - y};
}

// Uses window units rather than drawable pixels, the same units that mouse events come in.
void SdlWindow::syncFrameSize() {
    const Size size = windowSize();
    Director::getInstance()->setFrameSize(size.width, size.height);
}

void SdlWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_MOUSEBUTTONDOWN:
            // A second press while the button is held is ignored, so each Began is followed by one
            // Ended or Cancelled before the next.
            if (event.button.button != SDL_BUTTON_LEFT || m_mouseDown) break;
            m_mouseDown = true;
            m_lastMouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            // Keep the release coming even when it happens outside the window.
            SDL_CaptureMouse(SDL_TRUE);
            events().dispatchTouch(TouchPhase::Began, 0, windowToDesign(m_lastMouse));
            break;
        case SDL_MOUSEMOTION:
            // Hovering without the button is no touch.
            if (!m_mouseDown) break;
            m_lastMouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            events().dispatchTouch(TouchPhase::Moved, 0, windowToDesign(m_lastMouse));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a matching press is dropped, for example when going to the
            // background has already cancelled the touch.
            if (event.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
            releaseMouse(false, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_KEYDOWN:
            if (isBackKey(event.key.keysym.sym) && !event.key.repeat) events().dispatchKey(kKeyBack, true);
            break;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym)) events().dispatchKey(kKeyBack, false);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: syncFrameSize(); break;
                // Minimising can send both events; the m_background check lets only the first
                // through, and likewise on the way back.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
                default: break;
            }
            break;
        default: break;
    }
}

// The state is cleared before the dispatch, so a handler that leads back into this window finds
// the button already up.
void SdlWindow::releaseMouse(bool cancelled, Vec2 pixel) {
    m_mouseDown = false;
    SDL_CaptureMouse(SDL_FALSE);
    events().dispatchTouch(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, 0, windowToDesign(pixel));
}

// The touch is cancelled before the callback runs, so the application hears of the background with
// no finger down. The last known mouse position stands in, as window events carry none.
void SdlWindow::enterBackground() {
    if (m_background) return;
    m_background = true;
    // A finger cannot stay down across the app leaving the screen.
    if (m_mouseDown) releaseMouse(true, m_lastMouse);
    if (m_onBackground) m_onBackground();
}

void SdlWindow::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (m_onForeground) m_onForeground();
}

void SdlWindow::present(const Framebuffer& frame) {
    if (frame.width <= 0 || frame.height <= 0 || !m_renderer) return;
    // The texture is kept between frames and remade only when the frame's size changes.
    if (!m_texture || m_textureWidth != frame.width || m_textureHeight != frame.height) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        // RGBA32 names the byte order R, G, B, A, as the framebuffer stores it.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                      frame.height);
        // With m_texture null and the stored size unchanged, the next call tries again.
        if (!m_texture) {
            log("WINDOW: cannot make a %dx%d texture: %s", frame.width, frame.height, SDL_GetError());
            return;
        }
        // Premultiplied pixels over black are the colours themselves: copy, don't blend.
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_textureWidth = frame.width;
        m_textureHeight = frame.height;
    }
    // The pitch is the bytes in one row, four per pixel: 5120 for a frame 1280 wide.
    SDL_UpdateTexture(m_texture, nullptr, frame.pixels.data(), frame.width * 4);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    // Null rectangles mean the whole texture onto the whole target, which does the stretching.
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

}  // namespace zv
