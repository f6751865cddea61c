#pragma once
// The prank game on the shared game fixture, laid out as after launch (wide screen, inset 120),
// with the moves a player makes: past the first rules, a photo, a kiss, a sweet.
#include <gtest/gtest.h>

#include "engine/render/ProgressTimer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "rituals/reception/GameOver_Prank.hpp"
#include "rituals/reception/Prank_view.hpp"
#include "tests/support/GameFixture.hpp"

class PrankFixture : public GameFixture {
protected:
    Prank_view* game = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        isIphone5 = true;
        I5_Width = 120;
        RunningLevel = 41;
    }

    static bool enginePaused() { return zv::Director::getInstance()->isPaused(); }

    Prank_view* start() {
        game = runLayer<Prank_view>();
        return game;
    }
    /// Past the first rules panel, with the busy time after OK over.
    void startPlaying() {
        start();
        advance(1.5);
        ASSERT_TRUE(enginePaused());
        tapNode(game->okButton());
        advance(2.1);
        ASSERT_FALSE(game->isBusy());
    }
    void waitFor(const std::function<bool()>& condition, double maxSeconds = 60.0) {
        ASSERT_TRUE(harness().advanceUntil(condition, maxSeconds));
    }
    [[nodiscard]] bool cameraArmed() const { return game->cameraButton()->getOpacity() == 255; }
    [[nodiscard]] zv::Node* gameOver() const { return game->getChildByTag(GameOver_Prank::kTag); }
    [[nodiscard]] float x(Prank_view::Walker w) const { return game->walker(w)->getPosition().x; }
    /// The camera tap, the photo 3 s later (the engine paused), and its close.
    void photograph() {
        tapNode(game->cameraButton());
        advance(3.1);
        ASSERT_TRUE(enginePaused());
        ASSERT_NE(game->photoCloseButton(), nullptr);
        tapNode(game->photoCloseButton());
        ASSERT_FALSE(enginePaused());
    }
    /// Plays well: kisses and sweets while nobody watches, a photo of every wave, until `done`.
    void playUntil(const std::function<bool()>& done, double maxSeconds) {
        const double until = harness().time() + maxSeconds;
        while (!done() && harness().time() < until) {
            if (cameraArmed() && !game->isBusy()) photograph();
            if (game->isSafe() && game->heartFill()->getPercentage() < 100 && !game->isBusy())
                tapNode(game->heartButton());
            if (game->isSafe() && game->ladooFill()->getPercentage() < 100 && !game->isBusy())
                tapNode(game->ladooButton());
            advance(0.1);
        }
        ASSERT_TRUE(done());
    }
};
