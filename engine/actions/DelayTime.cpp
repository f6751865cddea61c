/*
 * Builds an autoreleased wait that has a duration and changes nothing.
 */
#include "engine/actions/DelayTime.hpp"

namespace zv {

DelayTime* DelayTime::create(float duration) {
    auto* action = makeAutoreleased<DelayTime>();
    action->initWithDuration(duration);
    return action;
}

}  // namespace zv
