#pragma once
// The first scene: the splash picture for one second, then the home screen.
#include "engine/scene/Layer.hpp"

namespace zv { class Scene; }

class SplashScreen : public zv::Layer {
public:
    static zv::Scene* createScene();
    bool init();
    /// Leaves the splash for the home screen (scheduled once after 1.0 s).
    void RunMyScene(float dt);
    [[nodiscard]] const char* typeName() const override { return "SplashScreen"; }
};
