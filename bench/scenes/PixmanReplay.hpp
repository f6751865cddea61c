#pragma once
// The same recorded draw list through pixman, as the yardstick for our rasterizer: picture quads
// as transformed (affine or projective) bilinear composites of the frame's texels, triangle lists
// as pixman triangles over the page with the triangle's affine map (clamped at the page's edge),
// scissors as clip regions, blends as pixman operators. Tinted pictures are tinted once up front
// and perspective ones fitted affinely on bands of rows (16.16 cannot hold their maps). Per-vertex colours of triangle lists are
// not applied (pixman has no textured, coloured triangles), which only flatters pixman.
#include <map>
#include <memory>
#include <cstdint>
#include <tuple>
#include <vector>

#include "bench/scenes/SceneCapture.hpp"
#include "engine/render/Framebuffer.hpp"

union pixman_image;

namespace zv::bench {

class PixmanReplay {
public:
    explicit PixmanReplay(const CapturedFrame& frame);
    ~PixmanReplay();
    PixmanReplay(const PixmanReplay&) = delete;
    PixmanReplay& operator=(const PixmanReplay&) = delete;

    /// Clears the frame and draws the whole list.
    void drawFrame();
    [[nodiscard]] const Framebuffer& frame() const { return m_frame; }

private:
    struct Op;
    pixman_image* imageOf(const Texture* texture, int x0, int y0, int x1, int y1);
    pixman_image* tintedImageOf(const Texture* texture, int x0, int y0, int x1, int y1, uint32_t premultipliedColour);
    void build(const CapturedFrame& frame);

    Framebuffer m_frame;
    pixman_image* m_dst = nullptr;
    std::map<std::tuple<const Texture*, int, int, int, int>, pixman_image*> m_images;
    struct Tinted {
        std::vector<uint32_t> pixels;
        pixman_image* image = nullptr;
    };
    std::map<std::tuple<const Texture*, int, int, int, int, uint32_t>, Tinted> m_tinted;
    std::vector<std::unique_ptr<Op>> m_ops;
};

}  // namespace zv::bench
