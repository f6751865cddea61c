#pragma once
// What nodes hand to the renderer each frame: textured quads and triangle lists in the node's
// own space, with the node-to-world transform (3-D capable) and a global z for ordering.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/math/Rect.hpp"

namespace zv {

class Texture;

/// Blend factors with the usual graphics-API enum values (the particle files store these).
enum BlendFactor : uint32_t {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcColor = 0x0300,
    kBlendOneMinusSrcColor = 0x0301,
    kBlendSrcAlpha = 0x0302,
    kBlendOneMinusSrcAlpha = 0x0303,
    kBlendDstAlpha = 0x0304,
    kBlendOneMinusDstAlpha = 0x0305,
    kBlendDstColor = 0x0306,
    kBlendOneMinusDstColor = 0x0307,
};

/// Source and destination factors applied to premultiplied colours.
struct BlendFunc {
    uint32_t src = kBlendOne;
    uint32_t dst = kBlendOneMinusSrcAlpha;
    static constexpr BlendFunc normal() { return {kBlendOne, kBlendOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kBlendOne, kBlendOne}; }  // premultiplied "add"
    static constexpr BlendFunc multiply() { return {kBlendDstColor, kBlendOneMinusSrcAlpha}; }
    static constexpr BlendFunc screen() { return {kBlendOne, kBlendOneMinusSrcColor}; }
};
constexpr bool operator==(BlendFunc a, BlendFunc b) { return a.src == b.src && a.dst == b.dst; }

/// A vertex in the node's space. (u, v) in [0, 1] over the texture, v = 0 at its top row.
/// `color` multiplies the texel; straight alpha (the renderer premultiplies).
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

/// A list of triangles sharing one texture, transform and blend. A quad is 4 vertices
/// (bottom-left, bottom-right, top-left, top-right) with indices {0,1,2, 2,1,3}.
struct DrawCommand {
    const Texture* texture = nullptr;  ///< Borrowed for the frame; null draws flat `color`.
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    Mat4 transform;                    ///< Node space to world (design) space.
    BlendFunc blend;
    float globalZ = 0.0f;              ///< Commands draw in ascending global z, stable.
    std::optional<Rect> scissor;       ///< World-space clip rectangle; filled in by the renderer.
};

/// Builds the four vertices and six indices of a quad covering `rect` with the whole texture.
DrawCommand makeQuad(const Texture* texture, const Rect& rect, Color4B color, const Mat4& transform,
                     float globalZ, BlendFunc blend = BlendFunc::normal());

}  // namespace zv
