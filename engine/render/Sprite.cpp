/*
 * Turns a texture region into a textured quad and submits it to the renderer. The setters replace
 * the texture, region, rotation and trim offset together with the node's content size, because
 * quadRect and texCoordsAt combine them and a stale one would misplace the picture. At draw time
 * makeDrawCommand takes the position from quadRect and the texture coordinates from texCoordsAt.
 */
#include "engine/render/Sprite.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"

namespace zv {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

// The other factories come through here, so each sprite they return is autoreleased too.
Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = create();
    sprite->setTexture(TextureCache::instance().addImage(fileName));
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    if (frame) sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

// Clears the rotation and trim left by an earlier sprite frame, which do not apply to a whole
// texture. Flips and blend stay as set.
void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    m_rotated = false;
    m_offset = {};
    m_rect = texture ? Rect({0, 0}, texture->getContentSize()) : Rect();
    setContentSize(m_rect.size);
}

// Checks the load first, because passing null on would empty the sprite.
bool Sprite::setTexture(const std::string& fileName) {
    Texture* texture = TextureCache::instance().addImage(fileName);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    m_rotated = false;
    m_offset = {};
    setContentSize(rect.size);
}

// The content size is the untrimmed size and may exceed the region, so layout does not shift
// between frames trimmed differently.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_texture = frame->getTexture();
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    m_offset = frame->getOffset();
    setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setAnimationFrame(RefCounted* frame) {
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame)) setSpriteFrame(spriteFrame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::create(m_texture.get(), m_rect, m_rotated, m_offset, getContentSize());
}

// Trim offset and original size are not compared, so frames differing in those alone count as the
// same.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rotated;
}

// Centres the region in the content size, then shifts it by the trim offset: content width 100,
// region width 60 and offset 5 give x = 5 + 20 = 25.
Rect Sprite::quadRect() const {
    const Size size = getContentSize();
    return {m_offset.x + (size.width - m_rect.size.width) * 0.5f, m_offset.y + (size.height - m_rect.size.height) * 0.5f,
            m_rect.size.width, m_rect.size.height};
}

Vec2 Sprite::texCoordsAt(Vec2 f) const {
    if (!m_texture) return {};
    // Flips act on the picture's own axes, before the rotation is considered, so they work the
    // same for turned regions.
    if (m_flipX) f.x = 1.0f - f.x;
    if (m_flipY) f.y = 1.0f - f.y;
    const float tw = static_cast<float>(m_texture->width()), th = static_cast<float>(m_texture->height());
    const float x = m_rect.origin.x, y = m_rect.origin.y, w = m_rect.size.width, h = m_rect.size.height;
    // Texture rows run downwards while f.y runs up, hence 1 − f.y. For a turned region, w and h
    // remain the upright picture's size, so it covers h × w texels in the texture.
    if (!m_rotated) return {(x + f.x * w) / tw, (y + (1.0f - f.y) * h) / th};
    // Stored turned 90° clockwise: the picture's left edge is the region's top row, its bottom
    // edge the region's left column.
    return {(x + f.y * h) / tw, (y + f.x * w) / th};
}

DrawCommand Sprite::makeDrawCommand(const Mat4& nodeToWorld) const {
    const Rect r = quadRect();
    const Color4B color(getDisplayedColor(), getDisplayedOpacity());
    DrawCommand cmd = makeQuad(m_texture.get(), r, color, nodeToWorld, getGlobalZOrder(), m_blend);
    // Lower left, lower right, upper left, upper right; this must match the vertex order of
    // makeQuad, whose texture coordinates are overwritten here.
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 uv = texCoordsAt(corners[i]);
        cmd.vertices[static_cast<size_t>(i)].u = uv.x;
        cmd.vertices[static_cast<size_t>(i)].v = uv.y;
    }
    return cmd;
}

void Sprite::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    if (!m_texture || m_rect.empty()) return;
    renderer.submit(makeDrawCommand(nodeToWorld));
}

}  // namespace zv
