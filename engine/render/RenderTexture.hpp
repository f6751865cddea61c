#pragma once
// An off-screen target: visit nodes into it, then read the picture back or save it.
#include <string>

#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

/// A width × height picture (one pixel per design unit; world (0, 0) at its lower-left corner)
/// that nodes are drawn into with the screen's perspective. Starts transparent black. As a node
/// it shows its picture centred on its position, like a sprite.
class RenderTexture : public Node {
public:
    /// Autoreleased; null (with a log line) for a non-positive size.
    static RenderTexture* create(int width, int height);

    /// Starts collecting draws; visit nodes with visit(node) or into renderer().
    void begin();
    /// begin() after clearing to `color` (straight alpha).
    void beginWithClear(Color4B color);
    /// Draws `node` and its subtree as the screen would (its parent's transform applies).
    void visit(Node* node);
    using Node::visit;
    /// The renderer that collects this target's draws between begin and end.
    [[nodiscard]] Renderer& renderer() { return m_renderer; }
    /// Ends collecting and draws everything collected into the picture now.
    void end();
    /// Fills the picture with `color` (straight alpha).
    void clear(Color4B color);

    /// The picture, premultiplied, top row first (upright).
    [[nodiscard]] const Framebuffer& getFramebuffer() const { return m_framebuffer; }
    /// A copy of the picture, upright.
    [[nodiscard]] Framebuffer newImage() const { return m_framebuffer; }
    /// The picture as a texture (a snapshot taken at the last end or clear).
    [[nodiscard]] Texture* getTexture();
    /// Writes the picture as a PNG to the writable directory plus `fileName`, replacing an earlier
    /// file; RGB without alpha unless `withAlpha`. Reports a `file` event {name, bytes}.
    bool saveToFile(const std::string& fileName, bool withAlpha = false);

    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;
    [[nodiscard]] const char* typeName() const override { return "RenderTexture"; }

protected:
    RenderTexture(int width, int height);

private:
    Framebuffer m_framebuffer;
    Renderer m_renderer;
    Ref<Texture> m_texture;
    bool m_collecting = false;
};

}  // namespace zv
