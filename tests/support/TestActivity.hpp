#pragma once
// A small stand-in activity for tests of the shared overlay and popups: a background, the
// overlay buttons placed as the house entry places them, a sprite on a slow move and a timer,
// so a test can see whether the scene below a popup stands still.
#include "app/Globals.hpp"
#include "app/SceneFactory.hpp"
#include "common/CapturePhoto.hpp"
#include "common/CommonBotton.hpp"
#include "common/NodeFactories.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"

class TestActivity : public zv::Layer {
public:
    static constexpr float kMoveSeconds = 6.0f;
    static constexpr float kTimerSeconds = 3.0f;
    static constexpr zv::Vec2 kWalkerFrom{200.0f, 300.0f};
    static constexpr zv::Vec2 kWalkerTo{800.0f, 300.0f};

    bool init() override {
        const zv::Size win = zv::Director::getInstance()->getWinSize();
        background = createSprite(this, "GrahPraweshBG.png", {win.width / 2, win.height / 2});
        walker = createSprite(this, "Common_Indication_Round.png", kWalkerFrom, 5);
        walker->runAction(zv::MoveTo::create(kMoveSeconds, kWalkerTo));
        scheduleOnce([this](float) { timerFired = true; }, kTimerSeconds, "timer");

        overlay = CommonBotton::create();
        addChild(overlay, CommonBotton::kZOrder, CommonBotton::kTag);
        overlay->levelButton()->setPosition(60.0f - static_cast<float>(I5_Width), win.height - 70.0f);
        overlay->skipButton()->setPosition(win.width - 80.0f + static_cast<float>(I5_Width), win.height - 90.0f);

        zv::Director::getInstance()->getEventDispatcher().addKeyListener(
            this, {.onKeyReleased = [this](int) { ++backKeys; }});
        return true;
    }
    [[nodiscard]] const char* typeName() const override { return "TestActivity"; }

    /// The activity's photo: the overlay stays out of the picture.
    void CapturePhoto() { capturePhoto(this, {overlay}); }

    zv::Sprite* background = nullptr;
    zv::Sprite* walker = nullptr;
    CommonBotton* overlay = nullptr;
    bool timerFired = false;
    int backKeys = 0;
};
