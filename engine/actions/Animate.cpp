/*
 * Plays a list of frames by turning progress into a frame position. create sets a duration that
 * covers every loop, update picks the frame, and show hands it to the setter or, without one, to
 * the node. stop puts back the frame noted at start when restoring was asked for.
 */
#include "engine/actions/Animate.hpp"

#include <algorithm>
#include <cmath>

#include "engine/actions/AnimationFrameTarget.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Node.hpp"

namespace zv {

Animate* Animate::create(std::vector<Ref<RefCounted>> frames, float delayPerFrame, FrameSetter setter,
                         bool restoreOriginalFrame, unsigned loops) {
    if (frames.empty()) {
        log("ACTIONS: Animate without frames");
        return nullptr;
    }
    auto* animate = makeAutoreleased<Animate>();
    animate->m_loops = std::max(1u, loops);
    animate->initWithDuration(std::max(0.0f, delayPerFrame) * static_cast<float>(frames.size() * animate->m_loops));
    animate->m_frames = std::move(frames);
    animate->m_delay = delayPerFrame;
    animate->m_setter = std::move(setter);
    animate->m_restore = restoreOriginalFrame;
    return animate;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shown = -1;
    // A reused action must not restore the frame noted in an earlier run.
    m_original.reset();
    if (m_restore)
        if (auto* frameTarget = dynamic_cast<AnimationFrameTarget*>(target)) m_original = frameTarget->getAnimationFrame();
}

void Animate::show(RefCounted* frame) {
    if (m_setter) {
        m_setter(m_target, frame);
    } else if (auto* frameTarget = dynamic_cast<AnimationFrameTarget*>(m_target)) {
        frameTarget->setAnimationFrame(frame);
    }
}

void Animate::update(float t) {
    if (!m_target) return;
    // Positions run across all loops: 4 frames looped twice give 8, so t = 0.7 is position 5,
    // which is frame 1. At t = 1 the floor gives 8, and the clamp keeps it at 7, the last frame.
    const size_t total = m_frames.size() * m_loops;
    const auto at = static_cast<size_t>(std::clamp(std::floor(t * static_cast<float>(total)), 0.0f,
                                                   static_cast<float>(total - 1)));
    const int index = static_cast<int>(at % m_frames.size());
    // Sets a frame only when the position changes, not on every update.
    if (static_cast<int>(at) == m_shown) return;
    m_shown = static_cast<int>(at);
    show(m_frames[static_cast<size_t>(index)].get());
}

void Animate::stop() {
    if (m_restore && m_original && m_target) show(m_original.get());
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(m_frames, m_delay, m_setter, m_restore, m_loops); }

Animate* Animate::reverse() const {
    std::vector<Ref<RefCounted>> frames(m_frames.rbegin(), m_frames.rend());
    return create(std::move(frames), m_delay, m_setter, m_restore, m_loops);
}

}  // namespace zv
