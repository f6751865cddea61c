#pragma once
// A node that shows a picture: a texture, a region of it, or nothing yet.
#include <string>

#include "engine/actions/AnimationFrameTarget.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

/// Shows a texture region centred on its anchor, (0.5, 0.5) by default. Its content size is the
/// picture's untrimmed size. An empty sprite has no texture, zero size and draws nothing.
class Sprite : public Node, public AnimationFrameTarget {
public:
    /// An empty sprite (give it a picture later with setTexture or setSpriteFrame).
    static Sprite* create();
    /// The picture file `fileName`, through the texture cache. A missing or damaged file logs one
    /// line and gives an empty sprite, so a scene goes on without the picture.
    static Sprite* create(const std::string& fileName);
    /// The named frame of the sprite-frame cache (which falls back to a picture file of that
    /// name); an empty sprite with a log line when there is neither.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The whole of `texture` (null gives an empty sprite).
    static Sprite* createWithTexture(Texture* texture);

    /// Shows the whole of `texture` and takes its size; null empties the sprite. Retains it.
    void setTexture(Texture* texture);
    /// Loads `fileName` through the texture cache and shows it; false (picture unchanged) when
    /// it cannot be loaded.
    bool setTexture(const std::string& fileName);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    /// Shows the region `rect` (texels, origin top-left) of the current texture at that size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }
    /// Shows `frame` (texture, region, rotation, trim) and takes its original size.
    void setSpriteFrame(SpriteFrame* frame);
    /// The named frame; false (picture unchanged) when there is none.
    bool setSpriteFrame(const std::string& frameName);
    /// A new autoreleased frame describing what the sprite shows now (null when empty).
    [[nodiscard]] SpriteFrame* getSpriteFrame() const;
    /// True when the sprite shows exactly the texture region of `frame`.
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const;

    /// Animate's frames: a SpriteFrame is shown, anything else is ignored.
    void setAnimationFrame(RefCounted* frame) override;
    /// What the sprite shows now, as a new frame (Animate restores it when asked to).
    [[nodiscard]] RefCounted* getAnimationFrame() const override { return getSpriteFrame(); }

    /// Mirrors the picture about its vertical (x) or horizontal (y) centre line; default off.
    void setFlippedX(bool flipped) { m_flipX = flipped; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return m_flipX; }
    [[nodiscard]] bool isFlippedY() const { return m_flipY; }
    /// How the picture meets what lies below; premultiplied "normal" by default.
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }

    /// The quad this sprite would draw with `nodeToWorld` (also used by ProgressTimer).
    [[nodiscard]] DrawCommand makeDrawCommand(const Mat4& nodeToWorld) const;
    /// Texture coordinates of a point given as a fraction (0..1, y up) of the drawn region,
    /// taking rotation and flips into account.
    [[nodiscard]] Vec2 texCoordsAt(Vec2 fraction) const;
    /// The drawn region in node space (trim offset applied).
    [[nodiscard]] Rect quadRect() const;

    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;
    [[nodiscard]] const char* typeName() const override { return "Sprite"; }

protected:
    Sprite();

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend = BlendFunc::normal();
};

}  // namespace zv
