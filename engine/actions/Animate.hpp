#pragma once
// Animate: frame-by-frame animation.
#include <functional>
#include <vector>

#include "engine/actions/Action.hpp"

namespace zv {

/// Shows a list of frames one after another, `delayPerFrame` s each (`loops` times over).
/// Frames reach the node through `setter` when given, else through the node's
/// AnimationFrameTarget interface; the engine never looks inside a frame.
class Animate : public ActionInterval {
public:
    using FrameSetter = std::function<void(Node* target, RefCounted* frame)>;

    /// Null when `frames` is empty.
    static Animate* create(std::vector<Ref<RefCounted>> frames, float delayPerFrame, FrameSetter setter = {},
                           bool restoreOriginalFrame = false, unsigned loops = 1);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] Animate* clone() const override;
    /// The frames in reverse order.
    [[nodiscard]] Animate* reverse() const override;
    [[nodiscard]] std::string description() const override { return "Animate"; }
    /// The index of the frame shown last, or -1 before the first.
    [[nodiscard]] int getCurrentFrameIndex() const { return m_shown; }
    [[nodiscard]] const std::vector<Ref<RefCounted>>& getFrames() const { return m_frames; }

private:
    void show(RefCounted* frame);

    std::vector<Ref<RefCounted>> m_frames;
    float m_delay = 0.0f;
    FrameSetter m_setter;
    bool m_restore = false;
    unsigned m_loops = 1;
    int m_shown = -1;
    Ref<RefCounted> m_original;
};

}  // namespace zv
