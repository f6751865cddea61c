#pragma once
// A picture region: a texture, the rectangle it occupies there, and the untrimmed size.
#include <string>

#include "engine/base/RefCounted.hpp"
#include "engine/math/Rect.hpp"
#include "engine/render/Texture.hpp"

namespace zv {

class SpriteFrame : public RefCounted {
public:
    /// The whole texture as one frame; null when `texture` is null. Autoreleased.
    static SpriteFrame* createWithTexture(Texture* texture);
    /// A region of `texture`. `rect` is in texels with origin at the texture's top-left corner,
    /// its size as drawn; when `rotated` the region is stored turned 90° clockwise in the
    /// texture (it then occupies rect.height × rect.width texels). `offset` moves the trimmed
    /// picture from the centre of `originalSize` (y up). Autoreleased; null without a texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});

    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    [[nodiscard]] Vec2 getOffset() const { return m_offset; }
    /// The size a sprite showing this frame takes (the untrimmed picture).
    [[nodiscard]] Size getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    Ref<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace zv
