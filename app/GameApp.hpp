#pragma once
// The application object: start-up, background and foreground.
#include "engine/platform/Application.hpp"

class GameApp : public zv::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
