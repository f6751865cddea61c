#include "engine/platform/android/SurfaceRenderer.hpp"

#include "engine/scene/Director.hpp"

namespace zv {

void SoftwareSurfaceRenderer::resize(int width, int height) {
    if (width == m_frame.width && height == m_frame.height) return;
    m_frame = Framebuffer(width, height);
}

void SoftwareSurfaceRenderer::drawRunningScene() {
    if (m_frame.width <= 0 || m_frame.height <= 0) return;
    // The design size may have been set after the surface (the launch fixes it): follow it.
    const Size design = Director::getInstance()->getWinSize();
    m_renderer.setViewProjection(Renderer::defaultProjection(design.width, design.height, m_frame.width, m_frame.height));
    // The frame keeps the previous picture (a new size or projection redraws it whole).
    Director::getInstance()->drawScene(m_renderer);
    m_renderer.render(m_frame, Redraw::changed, {0, 0, 0, 255});
    if (m_sink) m_sink(m_frame);
}

void SoftwareSurfaceRenderer::showAgain() {
    if (m_sink && m_frame.width > 0) m_sink(m_frame);
}

}  // namespace zv
