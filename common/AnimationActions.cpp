/*
 * Lets a sequence of actions change or queue a skeleton's animation at the step where it is
 * reached. create stores the skeleton, name and loop flag; startWithTarget arms the action, and
 * the next update makes the one call to the skeleton. The node the action runs on is not touched,
 * only the stored skeleton is, and with a null one the step does nothing.
 */
#include "common/AnimationActions.hpp"

#include "engine/skeleton/SkeletonAnimation.hpp"

namespace {
constexpr int kAnimationTrack = 1;
}

SetAnimation* SetAnimation::create(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    auto* action = new SetAnimation();
    action->initWithAniamtion(skeleton, name, loop);
    action->autorelease();
    return action;
}

SetAnimation::~SetAnimation() = default;

bool SetAnimation::initWithAniamtion(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    // Zero length: the sequence goes on at once and does not wait for the animation to play.
    initWithDuration(0.0f);
    m_skeleton = skeleton;
    m_name = name;
    m_loop = loop;
    return true;
}

void SetAnimation::startWithTarget(zv::Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = false;
}

void SetAnimation::update(float) {
    // Once per start: a repeat restarts us, and each restart sets the animation afresh.
    if (m_done || !m_skeleton) return;
    m_done = true;
    m_skeleton->setAnimation(kAnimationTrack, m_name, m_loop);
}

AddAnimation* AddAnimation::create(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    auto* action = new AddAnimation();
    action->initWithAniamtion(skeleton, name, loop);
    action->autorelease();
    return action;
}

AddAnimation::~AddAnimation() = default;

bool AddAnimation::initWithAniamtion(zv::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    initWithDuration(0.0f);
    m_skeleton = skeleton;
    m_name = name;
    m_loop = loop;
    return true;
}

void AddAnimation::startWithTarget(zv::Node* target) {
    ActionInterval::startWithTarget(target);
    // Without this reset a repeated sequence would queue the animation on its first pass only.
    m_done = false;
}

void AddAnimation::update(float) {
    if (m_done || !m_skeleton) return;
    m_done = true;
    m_skeleton->addAnimation(kAnimationTrack, m_name, m_loop, 0.0f);
}
