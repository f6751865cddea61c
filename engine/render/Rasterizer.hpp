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
    bool operator==(const ClipRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

/// Where an opaque picture drawn later hides what lies below it: a convex polygon in pixels whose
/// pixel centres (within `clip`) the picture replaces with fully opaque texels whatever lies
/// below. Kept a texel inside the picture's frame, so the filter's taps are all opaque there.
struct Occluder {
    double x[4] = {}, y[4] = {};
    ClipRect clip;
    /// A rectangle of pixels it hides wholly (as hides() says), as large as is easily found;
    /// empty when there is none. Set by occluderOf.
    ClipRect box;
    /// The pixels [x0, x1) of row y it hides (x1 <= x0 when none).
    void rowCover(int y, int& x0, int& x1) const;
    /// True when every pixel of `r` is among those it hides: `r` lies within `clip` and its
    /// pixel centres inside the polygon (an empty `r` is hidden). Conservative: a centre closer
    /// to an edge than rounding could blur counts as outside.
    [[nodiscard]] bool hides(const ClipRect& r) const;
};

/// Four corners, the two triangles {0,1,2, 2,1,3} and one colour: what every renderer draws as
/// a transformed picture rather than as a triangle list.
bool isPictureQuad(const DrawCommand& command);
/// Blends under which a zero source pixel leaves the target as it is.
bool leavesTargetOnZero(const BlendFunc& blend);
/// `clip` cut to `command`'s scissor rectangle (world space on the z = 0 plane), in pixels
/// rounded as every renderer rounds it; empty for an empty scissor.
ClipRect scissorClip(const DrawCommand& command, const Mat4& worldToPixels, ClipRect clip);

/// A picture quad's node-to-texel map and the texel frame its corners span.
struct QuadTexels {
    double nodeToTexel[2][3] = {};  ///< texel = M · (node x, node y, 1)
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< the frame, rounded and clamped to the texture
};
/// False when the four corners of a textured picture quad do not make one parallelogram in both
/// position and texture space, or the quad is degenerate.
bool quadTexelsOf(const DrawCommand& command, QuadTexels& out);

/// The occluder of `command` drawn within `clip`: true for an opaque picture quad with the normal
/// blend at full opacity, in front of the eye.
bool occluderOf(const DrawCommand& command, const Mat4& worldToPixels, ClipRect clip, Occluder& out);

/// Pixels that later commands hide while the next drawCommand calls run (null or empty: none).
/// Picture quads skip them (pixels hidden by a later opaque picture never show); the pixels
/// drawn elsewhere are the same as without them.
void setHiddenBy(const Occluder* const* occluders, int count);

/// Draws `command` into `target`: node space goes through `worldToPixels * command.transform`,
/// nothing outside `clip` changes. Whole-texture quads and sprite-frame quads are sampled like a
/// transformed picture (bilinear, transparent outside the frame, so their edges are smooth);
/// other triangle lists are filled with the top-left rule and clamp-to-edge sampling.
/// Returns the pixels of the rows it drew (what the frame statistics call "covered").
uint64_t drawCommand(const DrawCommand& command, const Mat4& worldToPixels, Framebuffer& target, ClipRect clip);

}  // namespace zv::raster
