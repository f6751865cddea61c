#include "engine/platform/android/GlSurfaceRenderer.hpp"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include "engine/base/Log.hpp"
#include "engine/render/gl/GlRenderer.hpp"
#include "engine/scene/Director.hpp"

namespace zv {

GlSurfaceRenderer::GlSurfaceRenderer() = default;

GlSurfaceRenderer::~GlSurfaceRenderer() {
    if (m_gl && eglGetCurrentContext() != m_context) abandon();
}

// Lets go of a backend whose context is gone. Its names may already mean other objects in the
// current context, so it is destroyed with no context current and its GL calls go nowhere.
void GlSurfaceRenderer::abandon() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface draw = eglGetCurrentSurface(EGL_DRAW), read = eglGetCurrentSurface(EGL_READ);
    EGLContext current = eglGetCurrentContext();
    if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    m_gl.reset();
    m_context = nullptr;
    m_purged = true;  // its uploads kept the last frame's textures alive
    if (display != EGL_NO_DISPLAY) eglMakeCurrent(display, draw, read, current);
}

void GlSurfaceRenderer::newContext() {
    if (m_gl) abandon();
}

void GlSurfaceRenderer::resize(int width, int height) {
    m_width = width;
    m_height = height;
}

bool GlSurfaceRenderer::ready() {
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) return false;
    if (context != m_context && m_gl) abandon();  // made current elsewhere without being told
    if (!m_gl) {
        m_context = context;
        m_gl = std::make_unique<gl::GlRenderer>();
        if (!m_gl->valid()) log("ANDROID: the GPU backend did not start: %s", m_gl->error().c_str());
    }
    return m_gl->valid();
}

void GlSurfaceRenderer::draw() {
    glDisable(GL_SCISSOR_TEST);  // the clear covers the whole surface
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_gl->draw(m_renderer, m_width, m_height, /*bottomUp=*/true);
}

void GlSurfaceRenderer::drawRunningScene() {
    if (m_width <= 0 || m_height <= 0) return;
    const bool drawing = ready();
    const Size design = Director::getInstance()->getWinSize();
    m_renderer.setViewProjection(Renderer::defaultProjection(design.width, design.height, m_width, m_height));
    Director::getInstance()->drawScene(m_renderer);
    m_hasFrame = true;
    m_purged = !drawing;  // commands not drawn have nothing uploaded to keep their textures
    if (drawing) draw();
}

// The last frame's commands borrow their textures, which the backend keeps alive while they are
// uploaded; after a purge, the scene is visited again instead.
void GlSurfaceRenderer::showAgain() {
    if (!m_hasFrame || m_width <= 0 || !ready()) return;
    if (m_purged) drawRunningScene();
    else draw();
}

void GlSurfaceRenderer::lowMemory() {
    if (m_gl && eglGetCurrentContext() == m_context) m_gl->purgeTextures();
    m_purged = true;
}

}  // namespace zv
