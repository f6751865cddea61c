/*
 * Builds autoreleased frames over a texture; the whole-texture factory goes through the general
 * one, which turns down a null texture and settles the untrimmed size.
 */
#include "engine/render/SpriteFrame.hpp"

namespace zv {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
    : m_texture(texture), m_rect(rect), m_rotated(rotated), m_offset(offset), m_originalSize(originalSize) {}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return create(texture, Rect({0, 0}, size), false, {}, size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) return nullptr;
    // One unusable side replaces both: {0, 40} over a 32 × 16 rect becomes 32 × 16.
    if (originalSize.width <= 0 || originalSize.height <= 0) originalSize = rect.size;
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

}  // namespace zv
