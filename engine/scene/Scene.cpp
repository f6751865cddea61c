/*
 * Prepares a tree root whose size and centre pivot are set in the constructor, before init() runs.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/Director.hpp"

namespace zv {

Scene::Scene() {
    setContentSize(Director::getInstance()->getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->init();
    scene->autorelease();
    return scene;
}

}  // namespace zv
