#pragma once
// The GPU backend: draws a Renderer's commands with OpenGL ES 2.0 and gives the same pictures as
// the rasterizer within a step or two of rounding. Picture quads are sampled as the rasterizer
// samples them (bilinear, transparent outside the picture's frame, so their edges are smooth);
// triangle lists with clamp-to-edge; colours premultiplied; the blend pairs as GL blend factors;
// scissor rectangles as GL scissors; consecutive commands that share texture, blend and clip go
// out as one draw call.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/Framebuffer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

namespace zv::gl {

class GlRenderer : public RenderBackend {
public:
    /// Needs a current OpenGL ES 2 context (kept current for every later call); check valid().
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders did not build (error() says why); nothing is drawn then.
    [[nodiscard]] bool valid() const { return m_program != 0; }
    [[nodiscard]] const std::string& error() const { return m_error; }

    /// Draws `renderer`'s commands (ascending global z, stable) into the bound framebuffer of
    /// `width` × `height` pixels over what it holds. Pixel rows run top to bottom in the
    /// framebuffer's rows 0, 1, … unless `bottomUp` (a window: row 0 at the bottom).
    void draw(const Renderer& renderer, int width, int height, bool bottomUp = false);

    /// RenderBackend: `target`'s pixels go up into an off-screen picture, the commands are drawn
    /// over them and the result comes back into `target` (render-to-texture for the photos, the
    /// tests' pictures).
    bool render(const Renderer& renderer, Framebuffer& target) override;

    /// Draws into the off-screen picture of `width` × `height` cleared to `clear` (straight
    /// alpha), reading nothing back; with `wait`, returns once the GPU is done.
    bool drawOffscreen(const Renderer& renderer, int width, int height, Color4B clear, bool wait = true);
    /// Shows the off-screen picture stretched over the bound default framebuffer of `width` ×
    /// `height` (a window: row 0 at the bottom), smoothly, without blending.
    void showOffscreen(int width, int height);
    /// Copies the off-screen picture into `out` (resized to it); false when there is none.
    bool readOffscreen(Framebuffer& out);

    /// Forgets every uploaded texture (low memory, or the cache was purged).
    void purgeTextures();
    /// Textures currently uploaded.
    [[nodiscard]] size_t textureCount() const { return m_textures.size(); }
    /// Draw calls of the last draw().
    [[nodiscard]] size_t lastDrawCalls() const { return m_drawCalls; }
    /// Texture uploads so far.
    [[nodiscard]] uint64_t uploads() const { return m_uploads; }

    /// Vertex layout shared with the batcher: homogeneous clip position, texel coordinates, the
    /// frame clamp (min and max sample centres, far away for triangle lists), premultiplied colour.
    struct GpuVertex {
        float x, y, z, w;
        float s, t;
        float f0, f1, f2, f3;
        uint8_t r, g, b, a;
    };

private:
    struct Uploaded {
        unsigned id = 0;
        Ref<Texture> texture;  // keeps the pointer from being reused while uploaded
        uint64_t lastUsed = 0;
    };
    unsigned textureFor(const Texture* texture);
    void evictUnused();
    void flush();
    bool ensureTarget(int width, int height);

    unsigned m_program = 0;
    int m_uTexture = -1, m_uTexSize = -1;
    unsigned m_buffers[2] = {0, 0};
    unsigned m_white = 0;
    unsigned m_bound = 0;  // the texture the batch being built draws with
    int m_maxTextureSize = 0;
    std::unordered_map<const Texture*, Uploaded> m_textures;
    uint64_t m_frame = 0;
    uint64_t m_uploads = 0;
    size_t m_drawCalls = 0;
    std::string m_error;

    // The batch being built.
    std::vector<GpuVertex> m_vertices;
    std::vector<uint16_t> m_indices;

    // The off-screen picture of render().
    unsigned m_fbo = 0, m_fboTexture = 0;
    int m_fboWidth = 0, m_fboHeight = 0;
};

}  // namespace zv::gl
