#pragma once
// A small stand-in activity for tests of the shared overlay and popups: the activity frame with a
// background and the overlay buttons placed as the house entry places them, a sprite on a slow
// move and a timer, so a test can see whether the scene below a popup stands still.
#include "common/ActivityLayer.hpp"
#include "common/CommonBotton.hpp"
#include "common/NodeFactories.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"

class TestActivity : public ActivityLayer {
public:
    static constexpr float kMoveSeconds = 6.0f;
    static constexpr float kTimerSeconds = 3.0f;
    static constexpr zv::Vec2 kWalkerFrom{200.0f, 300.0f};
    static constexpr zv::Vec2 kWalkerTo{800.0f, 300.0f};

    bool init() override {
        const zv::Size win = zv::Director::getInstance()->getWinSize();
        if (!initActivity({.screenName = "Zorvelle : TestActivity",
                           .background = "GrahPraweshBG.png",
                           .levelButton = {leftEdgeX(60.0f), win.height - 70.0f},
                           .skipButton = {rightEdgeX(80.0f), win.height - 90.0f},
                           .squeeze = false}))
            return false;
        walker = createSprite(this, "Common_Indication_Round.png", kWalkerFrom, 5);
        walker->runAction(zv::MoveTo::create(kMoveSeconds, kWalkerTo));
        scheduleOnce([this](float) { timerFired = true; }, kTimerSeconds, "timer");
        EnableKeyBack();
        return true;
    }
    [[nodiscard]] const char* typeName() const override { return "TestActivity"; }
    void onKeyReleased(int) override { ++backKeys; }

    zv::Sprite* walker = nullptr;
    bool timerFired = false;
    int backKeys = 0;
};
