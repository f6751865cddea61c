#pragma once
// A frame animation: sprite frames shown one after another, each for the same delay.
#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/SpriteFrame.hpp"

namespace zv {

class Animate;

class Animation : public RefCounted {
public:
    /// An empty animation (add frames before running it). Autoreleased.
    static Animation* create(float delayPerUnit = 0.0f, unsigned loops = 1);
    /// Shows `frames` in order, each for `delayPerUnit` seconds, `loops` times. Null frames are
    /// skipped. Autoreleased.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);  ///< Retains; null is ignored.
    /// Adds the picture file (or named frame) `name`; false with a log line when missing.
    bool addSpriteFrameWithFile(const std::string& name);
    void addSpriteFrameWithTexture(Texture* texture, const Rect& rect);

    [[nodiscard]] const std::vector<Ref<SpriteFrame>>& getFrames() const { return m_frames; }
    [[nodiscard]] float getDelayPerUnit() const { return m_delay; }
    void setDelayPerUnit(float seconds) { m_delay = seconds; }
    [[nodiscard]] unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    /// Seconds of one pass: frames × delay.
    [[nodiscard]] float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }
    /// Whether the sprite gets its previous picture back when the animation ends; default off.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginal = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return m_restoreOriginal; }
    /// An Animate action that shows these frames on a sprite; null when there are none.
    [[nodiscard]] Animate* createAnimate() const;
    /// The frame showing at `t` (0..1 of one pass); null when empty.
    [[nodiscard]] SpriteFrame* frameAt(float t) const;

private:
    Animation() = default;
    std::vector<Ref<SpriteFrame>> m_frames;
    float m_delay = 0.0f;
    unsigned m_loops = 1;
    bool m_restoreOriginal = false;
};

}  // namespace zv
