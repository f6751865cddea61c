/*
 * Collects sprite frames, then either passes them to an Animate action or looks one up by
 * progress. Each way of adding a frame goes through addSpriteFrame, which drops null, so the frame
 * list holds no null entries.
 */
#include "engine/render/Animation.hpp"

#include <algorithm>

#include "engine/actions/Animate.hpp"
#include "engine/render/SpriteFrameCache.hpp"

namespace zv {

Animation* Animation::create(float delayPerUnit, unsigned loops) {
    auto* a = new Animation();
    a->m_delay = delayPerUnit;
    a->m_loops = loops;
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create(delayPerUnit, loops);
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) m_frames.emplace_back(frame);
}

bool Animation::addSpriteFrameWithFile(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    addSpriteFrame(frame);
    return frame != nullptr;
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::create(texture, rect));
}

Animate* Animation::createAnimate() const {
    // The action gets its own list of references, so frames added to the animation later do not
    // reach it.
    std::vector<Ref<RefCounted>> frames(m_frames.begin(), m_frames.end());
    return Animate::create(std::move(frames), m_delay, {}, m_restoreOriginal, m_loops);
}

SpriteFrame* Animation::frameAt(float t) const {
    if (m_frames.empty()) return nullptr;
    const auto n = static_cast<float>(m_frames.size());
    // The clamp keeps the end of the pass in range: with 4 frames, t = 0.5 gives index 2, and t =
    // 1 gives 4, held to 3.
    const auto i = static_cast<size_t>(std::clamp(t * n, 0.0f, n - 1.0f));
    return m_frames[i].get();
}

}  // namespace zv
