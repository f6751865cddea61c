#pragma once
// A node that shows part of a sprite's picture: a growing bar or a clockwise sweep.
#include "engine/actions/ProgressTarget.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

enum class ProgressType {
    Radial,  ///< A sweep about the midpoint, clockwise from 12 o'clock.
    Bar,     ///< A rectangle growing from the midpoint along the bar change rate.
};

/// Shows `percentage` (0..100) of its sprite's picture. It takes the sprite's size, colour and
/// opacity and draws in its own place (the sprite's position is ignored); anchor (0.5, 0.5).
class ProgressTimer : public Node, public ProgressTarget {
public:
    /// Autoreleased; retains `sprite` (null shows nothing until setSprite).
    static ProgressTimer* create(Sprite* sprite);

    void setSprite(Sprite* sprite);  ///< Retains; takes its content size.
    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }
    void setType(ProgressType type) { m_type = type; }  ///< Default Radial.
    [[nodiscard]] ProgressType getType() const { return m_type; }
    /// Clamped to 0..100; default 0 (nothing shown). ProgressTo / ProgressFromTo drive it.
    void setPercentage(float percentage) override;
    [[nodiscard]] float getPercentage() const override { return m_percentage; }
    /// Radial: the sweep's centre; bar: where the bar grows from. Fractions of the picture
    /// (0..1, y up), default (0.5, 0.5).
    void setMidpoint(Vec2 midpoint);
    [[nodiscard]] Vec2 getMidpoint() const { return m_midpoint; }
    /// Bar only: how much each axis grows with the percentage (0 = always full), default (1, 1).
    /// (1, 0) with midpoint (0, y) is a horizontal bar filling left to right.
    void setBarChangeRate(Vec2 rate) { m_barChangeRate = rate; }
    [[nodiscard]] Vec2 getBarChangeRate() const { return m_barChangeRate; }
    /// Radial only: sweep counter-clockwise instead; default off.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return m_reverse; }

    /// Also tints / fades the sprite.
    void setColor(Color3B color) override;
    void setOpacity(uint8_t opacity) override;

    void draw(Renderer& renderer, const Mat4& nodeToWorld) override;
    [[nodiscard]] const char* typeName() const override { return "ProgressTimer"; }

protected:
    ProgressTimer();

private:
    void drawBar(Renderer& renderer, const Mat4& nodeToWorld, Color4B color) const;
    void drawRadial(Renderer& renderer, const Mat4& nodeToWorld, Color4B color) const;
    [[nodiscard]] Vertex vertexAt(Vec2 fraction, Color4B color) const;

    Ref<Sprite> m_sprite;
    ProgressType m_type = ProgressType::Radial;
    float m_percentage = 0.0f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.0f, 1.0f};
    bool m_reverse = false;
};

}  // namespace zv
