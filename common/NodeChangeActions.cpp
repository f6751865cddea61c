/*
 * Three actions share one pattern: create stores an unsigned value through init with zero
 * duration, and startWithTarget converts it and writes it to the node.
 */
#include "common/NodeChangeActions.hpp"

#include "engine/scene/Node.hpp"

namespace {
// Hands the new action to the autorelease pool, so a caller that neither runs nor retains it loses
// it.
template <class T>
T* createWith(T* action, uint32_t value) {
    action->init(value);
    action->autorelease();
    return action;
}
}  // namespace

TagChange* TagChange::create(uint32_t tag) { return createWith(new TagChange(), tag); }
TagChange::~TagChange() = default;
bool TagChange::init(uint32_t tag) {
    m_value = tag;
    return initWithDuration(0.0f);
}
void TagChange::startWithTarget(zv::Node* target) {
    ActionInterval::startWithTarget(target);
    // A tag of -1 is stored as 4294967295 and turns back into -1 here.
    target->setTag(static_cast<int>(m_value));
}

ZorderGlobal* ZorderGlobal::create(uint32_t z) { return createWith(new ZorderGlobal(), z); }
ZorderGlobal::~ZorderGlobal() = default;
bool ZorderGlobal::init(uint32_t z) {
    m_value = z;
    return initWithDuration(0.0f);
}
void ZorderGlobal::startWithTarget(zv::Node* target) {
    ActionInterval::startWithTarget(target);
    // A float holds whole numbers exactly only up to 16777216; above that, neighbouring orders can
    // become equal.
    target->setGlobalZOrder(static_cast<float>(m_value));
}

ZorderLocal* ZorderLocal::create(uint32_t z) { return createWith(new ZorderLocal(), z); }
ZorderLocal::~ZorderLocal() = default;
bool ZorderLocal::init(uint32_t z) {
    m_value = z;
    return initWithDuration(0.0f);
}
void ZorderLocal::startWithTarget(zv::Node* target) {
    ActionInterval::startWithTarget(target);
    target->setLocalZOrder(static_cast<int>(m_value));
}
