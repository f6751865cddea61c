/*
 * Draws scene nodes into a pixel buffer of its own and hands the result on as a texture, a PNG or
 * a quad in another renderer. begin opens a collecting phase, visit queues commands in the private
 * renderer, and end rasterises them over whatever the buffer already holds, so content builds up
 * until clear. The texture is a lazy copy, dropped when end or clear changes the pixels.
 */
#include "engine/render/RenderTexture.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Image.hpp"

namespace zv {

namespace {
constexpr float kDesignW = 1024.0f, kDesignH = 768.0f;
}

// For a height of 200 the shift is 200 - 768 = -568: world y = 0, which the projection puts at row
// 768, lands at 200, the lower edge.
RenderTexture::RenderTexture(int width, int height) : m_framebuffer(width, height) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    // The screen's projection, shifted so the lower-left width × height of the world fills it.
    m_renderer.setViewProjection(Mat4::translation(0, static_cast<float>(height) - kDesignH, 0) *
                                 Renderer::defaultProjection(kDesignW, kDesignH, 1024, 768));
}

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("RENDER: render texture of %dx%d refused", width, height);
        return nullptr;
    }
    auto* rt = new RenderTexture(width, height);
    rt->autorelease();
    return rt;
}

void RenderTexture::begin() {
    m_renderer.beginFrame();
    m_collecting = true;
}

void RenderTexture::beginWithClear(Color4B color) {
    clear(color);
    begin();
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    if (!m_collecting) log("RENDER: visit outside begin/end ignored");
    if (!m_collecting) return;
    const Node* parent = node->getParent();
    node->visit(m_renderer, parent ? parent->getNodeToWorldTransform() : Mat4::identity(), true);
}

void RenderTexture::end() {
    if (!m_collecting) return;
    m_collecting = false;
    m_renderer.render(m_framebuffer);
    m_renderer.beginFrame();
    // Without this, getTexture would go on returning the picture as it was before these draws.
    m_texture.reset();
}

// Commands already queued since begin stay queued and are drawn over this colour at end.
void RenderTexture::clear(Color4B color) {
    m_framebuffer.clear(color);
    m_texture.reset();
}

Texture* RenderTexture::getTexture() {
    if (!m_texture)
        m_texture = Texture::createWithPixels(m_framebuffer.width, m_framebuffer.height, m_framebuffer.pixels,
                                              "RenderTexture");
    return m_texture.get();
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    // Draws still queued would be missing from the file; visits after this need a new begin.
    if (m_collecting) end();
    const std::string path = FileUtils::instance().getWritablePath() + fileName;
    const std::vector<uint8_t> bytes =
        encodePng(m_framebuffer.width, m_framebuffer.height, m_framebuffer.pixels.data(), withAlpha);
    if (bytes.empty() || !FileUtils::instance().writeFileAtomically(path, bytes)) {
        log("RENDER: %s: could not be written", path.c_str());
        return false;
    }
    return true;  // the write reported itself to the trace
}

void RenderTexture::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    Texture* texture = getTexture();
    if (!texture) return;
    renderer.submit(makeQuad(texture, Rect({0, 0}, getContentSize()), Color4B(getDisplayedColor(), getDisplayedOpacity()),
                             nodeToWorld, getGlobalZOrder()));
}

}  // namespace zv
