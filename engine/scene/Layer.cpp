/*
 * Builds a node whose size is read from the director once, at construction, and not refreshed here
 * afterwards.
 */
#include "engine/scene/Layer.hpp"

#include "engine/scene/Director.hpp"

namespace zv {

Layer::Layer() {
    setContentSize(Director::getInstance()->getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

}  // namespace zv
