/*
 * Draws part of a sprite's picture by building one command per draw that covers just the shown
 * share. The setters keep percentage and midpoint in range, and the drawing relies on that. draw()
 * then hands over to the bar or the radial path, which both work in fractions of the picture
 * (0..1, y up) and leave node positions and texture coordinates to vertexAt.
 */
#include "engine/render/ProgressTimer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.hpp"

namespace zv {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Clockwise angle from straight up of `p` seen from `c`, in [0, 2π).
float clockwiseAngle(Vec2 c, Vec2 p) {
    // atan2 takes x before y here, so zero is straight up and angles grow clockwise: a point
    // directly to the right gives π/2.
    float a = std::atan2(p.x - c.x, p.y - c.y);
    if (a < 0) a += kTwoPi;
    return a;
}
}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->autorelease();
    timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float percentage) {
    // std::clamp would let NaN through; infinities also become 0, not 100.
    m_percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    m_midpoint = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setColor(Color3B color) {
    Node::setColor(color);
    // Drawing reads the colour from the sprite, so it has to be passed on. A sprite set later
    // keeps its own colour until the next call.
    if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

Vertex ProgressTimer::vertexAt(Vec2 f, Color4B color) const {
    const Rect r = m_sprite->quadRect();
    const Vec2 uv = m_sprite->texCoordsAt(f);
    return {r.minX() + f.x * r.size.width, r.minY() + f.y * r.size.height, uv.x, uv.y, color};
}

void ProgressTimer::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    if (!m_sprite || !m_sprite->getTexture() || m_percentage <= 0.0f) return;
    const Color4B color(m_sprite->getColor(),
                        static_cast<uint8_t>((m_sprite->getOpacity() * getDisplayedOpacity() + 127) / 255));
    if (m_type == ProgressType::Bar) drawBar(renderer, nodeToWorld, color);
    else drawRadial(renderer, nodeToWorld, color);
}

void ProgressTimer::drawBar(Renderer& renderer, const Mat4& nodeToWorld, Color4B color) const {
    const float alpha = m_percentage / 100.0f;
    auto extent = [&](float mid, float rate, float& lo, float& hi) {
        // f is the share of the axis shown. At 40 % with rate 1 and mid 0.25, f = 0.4 and the
        // range is 0.15 to 0.55.
        const float f = 1.0f - std::clamp(rate, 0.0f, 1.0f) * (1.0f - alpha);
        lo = mid * (1.0f - f);
        hi = lo + f;
    };
    float x0, x1, y0, y1;
    extent(m_midpoint.x, m_barChangeRate.x, x0, x1);
    extent(m_midpoint.y, m_barChangeRate.y, y0, y1);
    if (x1 <= x0 || y1 <= y0) return;
    DrawCommand cmd;
    cmd.texture = m_sprite->getTexture();
    cmd.vertices = {vertexAt({x0, y0}, color), vertexAt({x1, y0}, color), vertexAt({x0, y1}, color),
                    vertexAt({x1, y1}, color)};
    // With one colour throughout, this index order is what the rasterizer's isPictureQuad
    // recognises; another order goes to its triangle lists.
    cmd.indices = {0, 1, 2, 2, 1, 3};
    cmd.transform = nodeToWorld;
    cmd.blend = m_sprite->getBlendFunc();
    cmd.globalZ = getGlobalZOrder();
    renderer.submit(std::move(cmd));
}

void ProgressTimer::drawRadial(Renderer& renderer, const Mat4& nodeToWorld, Color4B color) const {
    if (m_percentage >= 100.0f) {
        DrawCommand cmd = m_sprite->makeDrawCommand(nodeToWorld);
        for (Vertex& v : cmd.vertices) v.color = color;
        cmd.globalZ = getGlobalZOrder();
        renderer.submit(std::move(cmd));
        return;
    }
    // Worked out clockwise; a reversed sweep is the mirror image about the midpoint's vertical.
    const auto mirror = [this](Vec2 p) { return m_reverse ? Vec2{1.0f - p.x, p.y} : p; };
    const Vec2 c = mirror(m_midpoint);
    const float sweep = m_percentage / 100.0f * kTwoPi;
    std::vector<Vec2> fan = {c, {c.x, 1.0f}};
    // Clockwise from the top right, so the fan's points stay sorted by angle. A corner at angle 0
    // adds nothing to the starting edge.
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (const Vec2& k : corners) {
        const float a = clockwiseAngle(c, k);
        if (a > 0.0f && a < sweep) fan.push_back(k);
    }
    const Vec2 d{std::sin(sweep), std::cos(sweep)};
    float t = 1e9f;
    // The nearest side the ray meets ends the sweep; near-zero components are skipped to avoid
    // dividing by them. From the centre at 25 %, t = 0.5 and the end is (1, 0.5).
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    fan.push_back({std::clamp(c.x + t * d.x, 0.0f, 1.0f), std::clamp(c.y + t * d.y, 0.0f, 1.0f)});

    DrawCommand cmd;
    cmd.texture = m_sprite->getTexture();
    // Mirroring again undoes the flip applied to the midpoint.
    for (const Vec2& p : fan) cmd.vertices.push_back(vertexAt(mirror(p), color));
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        cmd.indices.insert(cmd.indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    cmd.transform = nodeToWorld;
    cmd.blend = m_sprite->getBlendFunc();
    cmd.globalZ = getGlobalZOrder();
    renderer.submit(std::move(cmd));
}

}  // namespace zv
