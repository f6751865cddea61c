#pragma once
// The desktop window: shows the engine's frames and turns mouse, keys and window events into
// the engine's touches, back key and lifecycle calls.
#include <functional>
#include <memory>
#include <cstdint>
#include <string>

#include "engine/math/Size.hpp"
#include "engine/math/Vec2.hpp"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace zv {

struct Framebuffer;
namespace gl {
class GlRenderer;
}

/// How the window opens.
struct SdlWindowConfig {
    std::string title = "Zorvelle";
    int width = 1280;   ///< Window pixels.
    int height = 720;
    bool resizable = true;
    bool hidden = false;  ///< For tests: create the window without showing it.
    /// Draw with the GPU backend when the window gets an OpenGL ES 2 context (and the backend is
    /// built); otherwise, or when false, with the rasterizer.
    bool gpu = true;
};

/// An SDL2 window that shows each Framebuffer stretched to its whole client area in each
/// direction (exact fit) through a streaming texture. Events reach the engine as follows:
/// the left mouse button is the one finger (EventDispatcher::dispatchTouch with id 0 at the
/// design point under the cursor); Escape and Backspace are the back key (kKeyBack: pressed on
/// key down, released on key up; auto-repeat ignored); focus lost or minimised calls
/// onEnterBackground, focus regained or restored calls onEnterForeground (each once per
/// change); closing the window sets the quit flag. The director's frame size follows the
/// window's size.
class SdlWindow {
public:
    /// Opens the window (initialising SDL's video); null with a log line when SDL cannot
    /// (no display, no video driver).
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const SdlWindowConfig& config = {});
    /// Destroys texture, renderer and window, and shuts SDL down once nothing else uses it.
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// The application's lifecycle calls; either may be empty.
    void setLifecycleCallbacks(std::function<void()> onEnterBackground, std::function<void()> onEnterForeground);
    /// Handles every pending SDL event (the director's input hook calls this).
    void pollEvents();
    /// Handles one event as pollEvents would.
    void handleEvent(const SDL_Event& event);
    /// Shows `frame` (premultiplied RGBA, top row first) stretched over the window.
    void present(const Framebuffer& frame);
    /// The GPU backend when the window draws with it (it is then also the renderers' backend,
    /// so render textures and photos are drawn on the GPU too); null on the software path.
    [[nodiscard]] gl::GlRenderer* gpu() const { return m_gpu; }
    /// Shows the GPU backend's off-screen frame stretched over the window.
    void presentGpuFrame();

    /// True once the window was closed (or requestQuit was called).
    [[nodiscard]] bool shouldQuit() const { return m_quit; }
    void requestQuit() { m_quit = true; }
    /// True between a background and the next foreground call.
    [[nodiscard]] bool isInBackground() const { return m_background; }
    /// The client area in window pixels.
    [[nodiscard]] Size windowSize() const;
    /// Window pixels (origin top-left, y down) to design units (origin bottom-left, y up).
    [[nodiscard]] Vec2 windowToDesign(Vec2 pixel) const;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : m_window(window), m_renderer(renderer) {}
    static std::unique_ptr<SdlWindow> openWithGpu(const SdlWindowConfig& config, uint32_t flags);
    void syncFrameSize();
    void enterBackground();
    void enterForeground();
    void releaseMouse(bool cancelled, Vec2 pixel);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    void* m_glContext = nullptr;  // SDL_GLContext of the GPU path
    gl::GlRenderer* m_gpu = nullptr;  // owned; only where the GPU backend is built
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    std::function<void()> m_onBackground;
    std::function<void()> m_onForeground;
    bool m_quit = false;
    bool m_background = false;
    bool m_mouseDown = false;
    Vec2 m_lastMouse;
};

}  // namespace zv
