/*
 * Shows a picture stretched to the window and, after a one-second timer started in init, goes to
 * the home screen by way of the navigation functions.
 */
#include "app/SplashScreen.hpp"

#include "core/SceneFactory.hpp"
#include "bridge/demoClass.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "core/Navigation.hpp"

namespace {
constexpr float kSplashSeconds = 1.0f;
}

zv::Scene* SplashScreen::createScene() { return createSceneWithLayer<SplashScreen>(); }

bool SplashScreen::init() {
    if (!zv::Layer::init()) return false;
    demoClass::OmbrelPromotion_HideMoreButton();
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    zv::Sprite* splash = zv::Sprite::create("Splash.png");
    splash->setPosition(win.width / 2, win.height / 2);
    // The divisors follow the orientation: 1024 × 768 and 768 × 1024 windows both give a scale of
    // 1 on each axis.
    splash->setScaleX(win.width / (win.width < win.height ? 768.0f : 1024.0f));
    splash->setScaleY(win.height / (win.width > win.height ? 768.0f : 1024.0f));
    addChild(splash);
    scheduleOnce([this](float dt) { RunMyScene(dt); }, kSplashSeconds, "RunMyScene");
    return true;
}

void SplashScreen::RunMyScene(float) { goToHome(); }
