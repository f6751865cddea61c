#pragma once
// How the game's layer classes are made: `new`, `init()`, autorelease; a failed init gives null.
#include "engine/scene/Scene.hpp"

template <class T>
T* createLayer() {
    T* layer = new T();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

/// A new scene holding a new layer of type T (an empty scene when its init fails).
template <class T>
zv::Scene* createSceneWithLayer() {
    zv::Scene* scene = zv::Scene::create();
    if (T* layer = createLayer<T>()) scene->addChild(layer);
    return scene;
}
