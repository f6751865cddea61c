#include "engine/render/DrawCommand.hpp"

namespace zv {

DrawCommand makeQuad(const Texture* texture, const Rect& rect, Color4B color, const Mat4& transform,
                     float globalZ, BlendFunc blend) {
    DrawCommand cmd;
    cmd.texture = texture;
    // v = 0 is the texture's top row, which sits at the rect's top (y up).
    cmd.vertices = {{rect.minX(), rect.minY(), 0, 1, color},
                    {rect.maxX(), rect.minY(), 1, 1, color},
                    {rect.minX(), rect.maxY(), 0, 0, color},
                    {rect.maxX(), rect.maxY(), 1, 0, color}};
    cmd.indices = {0, 1, 2, 2, 1, 3};
    cmd.transform = transform;
    cmd.globalZ = globalZ;
    cmd.blend = blend;
    return cmd;
}

}  // namespace zv
