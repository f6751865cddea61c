#pragma once
// The application object: start-up, background and foreground.
#include <functional>

#include "engine/platform/Application.hpp"

namespace zv { class Scene; }

class GameApp : public zv::Application {
public:
    GameApp() = default;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
    /// Writes the store's pending flush and makes later flushes immediate again.
    ~GameApp() override;
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

/// Development shortcut (the runner's --level): start-up builds its first scene with `make`
/// instead of the splash; an empty function restores the splash.
void setFirstSceneOverride(std::function<zv::Scene*()> make);
