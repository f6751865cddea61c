#pragma once
// Zero-duration actions that switch a skeleton's animation on track 1 at a point of a sequence.
// The skeleton is borrowed: it must outlive the action (it is normally the action's own node or
// a sibling that goes with the same scene).
#include <string>

#include "engine/actions/Action.hpp"

namespace zv { class SkeletonAnimation; }

/// Sets the named animation on track 1 (replacing what runs there) when stepped.
class SetAnimation : public zv::ActionInterval {
public:
    static SetAnimation* create(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    ~SetAnimation() override;
    void startWithTarget(zv::Node* target) override;
    void update(float t) override;
    bool initWithAniamtion(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    [[nodiscard]] SetAnimation* clone() const override { return create(m_skeleton, m_name, m_loop); }
    [[nodiscard]] SetAnimation* reverse() const override { return clone(); }
    [[nodiscard]] std::string description() const override { return "SetAnimation"; }

private:
    SetAnimation() = default;
    zv::SkeletonAnimation* m_skeleton = nullptr;
    std::string m_name;
    bool m_loop = false;
    bool m_done = false;
};

/// Queues the named animation on track 1 after the current one (no extra delay) when stepped.
class AddAnimation : public zv::ActionInterval {
public:
    static AddAnimation* create(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    ~AddAnimation() override;
    void startWithTarget(zv::Node* target) override;
    void update(float t) override;
    bool initWithAniamtion(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    [[nodiscard]] AddAnimation* clone() const override { return create(m_skeleton, m_name, m_loop); }
    [[nodiscard]] AddAnimation* reverse() const override { return clone(); }
    [[nodiscard]] std::string description() const override { return "AddAnimation"; }

private:
    AddAnimation() = default;
    zv::SkeletonAnimation* m_skeleton = nullptr;
    std::string m_name;
    bool m_loop = false;
    bool m_done = false;
};
