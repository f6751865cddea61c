/*
 * Keeps the one installed view in a function-local static; each non-null install also replaces the
 * director's frame size with that view's.
 */
#include "engine/platform/View.hpp"

#include "engine/scene/Director.hpp"

namespace zv {

namespace {
std::unique_ptr<View>& slot() {
    static std::unique_ptr<View> view;
    return view;
}
}  // namespace

View* View::current() { return slot().get(); }

void View::install(std::unique_ptr<View> view) {
    slot() = std::move(view);
    if (slot()) Director::getInstance()->setFrameSize(slot()->frameSize().width, slot()->frameSize().height);
}

}  // namespace zv
