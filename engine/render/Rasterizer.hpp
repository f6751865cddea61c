#pragma once
// The software rasterizer behind Renderer: draws one command into a framebuffer.
#include <cstdint>

#include "engine/math/Mat4.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/render/Framebuffer.hpp"

namespace zv::raster {

/// A half-open pixel rectangle [x0, x1) × [y0, y1), rows top to bottom.
struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
};

/// Draws `command` into `target`: node space goes through `worldToPixels * command.transform`,
/// nothing outside `clip` changes. Whole-texture quads and sprite-frame quads are sampled like a
/// transformed picture (bilinear, transparent outside the frame, so their edges are smooth);
/// other triangle lists are filled with the top-left rule and clamp-to-edge sampling.
/// Returns the pixels of the rows it drew (what the frame statistics call "covered").
uint64_t drawCommand(const DrawCommand& command, const Mat4& worldToPixels, Framebuffer& target, ClipRect clip);

}  // namespace zv::raster
