#pragma once
// Shows the software renderer's pictures on a GL surface: each frame is uploaded into one
// texture and drawn over the whole surface with OpenGL ES 2.0, which every Android device has.
#include <cstdint>

namespace zv {

struct Framebuffer;

/// Draws into whatever framebuffer is bound (the window surface's on a device), over a viewport
/// of the picture's size. Its GL objects belong to the context that was current at its first
/// picture; when another context is current (the old one was lost with its surface), they are
/// made afresh there. Without a current context it draws nothing.
class GlesFrameSink {
public:
    GlesFrameSink() = default;
    ~GlesFrameSink();
    GlesFrameSink(const GlesFrameSink&) = delete;
    GlesFrameSink& operator=(const GlesFrameSink&) = delete;

    /// Uploads `frame` (premultiplied RGBA, top row first) and draws it; false when nothing was
    /// drawn (no context, a shader that would not build).
    bool present(const Framebuffer& frame);
    /// The context of its objects was lost: make them afresh at the next picture, wherever.
    void newContext() {
        forget();
        m_context = nullptr;
    }

private:
    bool prepare();
    void forget();

    void* m_context = nullptr;  // the EGL context the objects below live in
    uint32_t m_program = 0, m_texture = 0, m_buffer = 0;
    int m_position = -1, m_texcoord = -1, m_sampler = -1;
    int m_textureWidth = 0, m_textureHeight = 0;
};

}  // namespace zv
