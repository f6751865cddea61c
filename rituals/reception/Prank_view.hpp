#pragma once
// Level 41, second scene: the prank game on the stage the player decorated. Relatives walk in
// from the left in three waves and stand at the stage until the camera boy photographs them;
// while nobody watches, the heart makes the couple kiss and the ladoo makes them share sweets,
// each filling a meter. A tap while someone is coming or standing there is caught, and so is
// running out of the 300-s dial; both full meters bring Done, the level photo and the
// level-complete popup. The rules panel and the photo stop the whole engine while they are up.
#include <array>

#include "common/ActivityLayer.hpp"

namespace zv {
class Label;
class Layer;
class ProgressTimer;
class Scene;
class SkeletonAnimation;
class Sprite;
}  // namespace zv

class Prank_view : public ActivityLayer {
public:
    /// The relatives, in the order they are built.
    enum Walker { BoysSideFather, BoysSideMomPrank, GirlFather, BoysSideMom, DadaFlower, kWalkers };

    static zv::Scene* createScene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Prank_view"; }

    /// Starts the current wave: safe again, the buttons pulse, its relatives walk in.
    void Prank_method();
    /// The win check, then the warnings of the walkers of the current wave.
    void update(float dt) override;
    /// Sends the relatives of the current wave away (after their photo).
    void Prank_out_method();
    /// Done grows in and pulses.
    void check_view_done();
    /// The dial ran out: the time-up popup.
    void time_out();
    /// A caught tap: "Oops!", then the game-over popup.
    void level_fail();
    /// The framed photo, with the engine paused until its close button.
    void show_Photo();

    bool onTouchesBegan(const zv::Touch& touch) override;
    void onTouchesMoved(const zv::Touch& touch) override;
    void onTouchesEnded(const zv::Touch& touch) override;

    // ---- state, for the tests ----
    [[nodiscard]] int wave() const { return m_wave; }
    [[nodiscard]] bool isSafe() const { return m_safe; }
    [[nodiscard]] bool isGameActive() const { return m_gameActive; }
    [[nodiscard]] bool isCaught() const { return m_caught; }
    [[nodiscard]] bool isTimedOut() const { return m_timedOut; }
    [[nodiscard]] bool rulesShown() const { return m_rulesShown; }
    /// Between a camera tap and its photo.
    [[nodiscard]] bool photoWaiting() const;
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] bool isBuilt() const { return m_built; }
    /// How many warnings the walkers have given.
    [[nodiscard]] int warningsGiven() const { return m_warnings; }

    [[nodiscard]] zv::SkeletonAnimation* couple() const { return m_couple; }
    [[nodiscard]] zv::SkeletonAnimation* kissingCouple() const { return m_kissing; }
    [[nodiscard]] zv::SkeletonAnimation* walker(Walker w) const { return m_walkers[w]; }
    [[nodiscard]] zv::SkeletonAnimation* frontView(Walker w) const { return m_fronts[w]; }
    [[nodiscard]] zv::SkeletonAnimation* cameraBoy() const { return m_cameraBoy; }
    [[nodiscard]] zv::Sprite* heartButton() const { return m_heartButton; }
    [[nodiscard]] zv::Sprite* ladooButton() const { return m_ladooButton; }
    [[nodiscard]] zv::Sprite* cameraButton() const { return m_cameraButton; }
    [[nodiscard]] zv::Sprite* infoButton() const { return m_infoButton; }
    [[nodiscard]] zv::Sprite* timerButton() const { return m_timerButton; }
    [[nodiscard]] zv::ProgressTimer* timerDial() const { return m_dial; }
    [[nodiscard]] zv::ProgressTimer* heartFill() const { return m_heartFill; }
    [[nodiscard]] zv::ProgressTimer* ladooFill() const { return m_ladooFill; }
    [[nodiscard]] zv::Layer* rulesPanel() const { return m_rules; }
    [[nodiscard]] zv::Sprite* okButton() const { return m_ok; }
    [[nodiscard]] zv::Sprite* warningSign() const { return m_sign; }
    /// The newest photo frame and its close button, or null before the first photo.
    [[nodiscard]] zv::Sprite* photoFrame() const { return m_frame; }
    [[nodiscard]] zv::Sprite* photoCloseButton() const { return m_frameClose; }
    [[nodiscard]] zv::Sprite* done() const { return doneButton(); }

    /// The camera photo's file in the writable directory.
    static constexpr const char* kPhotoFile = "Phase4_Image_Save_value.png";

protected:
    /// The level photo leaves out the overlay, Done and the hint hand.
    std::vector<zv::Node*> photoControls() const override;

private:
    bool buildFigures();
    void buildControls();
    void buildMeter(zv::Sprite*& meter, zv::ProgressTimer*& fill, const char* picture, zv::Vec2 at, zv::Vec2 fillAt);
    void buildRules();
    void startDial();
    void restoreCoupleIdle();
    void pulseButtons();
    void setSafe(bool safe);
    void warn();
    void arrive(Walker w);
    void armCamera();
    void walkOut(Walker w);

    void openRules(float pauseAfter);
    void closeRules();
    void closePhoto();
    void takePhoto();
    void kiss();
    void shareSweet();
    void caught(zv::Node* lock);
    /// Drops a photo and a pause that are still to come, so that no pause can freeze the
    /// game-over popup's delays.
    void cancelPendingPauses();
    void pauseUnlessClosed(float after, bool (Prank_view::*stillOpen)() const);
    [[nodiscard]] bool rulesStillShown() const { return m_rulesShown; }
    [[nodiscard]] bool hits(const zv::Node* node, zv::Vec2 layerPoint) const;
    [[nodiscard]] bool okHit(zv::Vec2 layerPoint) const;

    bool m_built = false;
    int m_wave = 1;
    bool m_safe = false;
    bool m_gameActive = true;
    bool m_caught = false;
    bool m_timedOut = false;
    bool m_rulesShown = true;
    std::array<bool, kWalkers> m_warned{};
    int m_warnings = 0;
    float m_heartTarget = 0.0f;
    float m_ladooTarget = 0.0f;
    float m_prankSeconds = 0.0f;
    zv::Vec2 m_location;

    zv::SkeletonAnimation* m_couple = nullptr;
    zv::SkeletonAnimation* m_kissing = nullptr;
    std::array<zv::SkeletonAnimation*, kWalkers> m_walkers{};
    std::array<zv::SkeletonAnimation*, kWalkers> m_fronts{};
    zv::SkeletonAnimation* m_cameraBoy = nullptr;

    zv::Sprite* m_timerButton = nullptr;
    zv::ProgressTimer* m_dial = nullptr;
    zv::Sprite* m_ladooButton = nullptr;
    zv::Sprite* m_ladooMeter = nullptr;
    zv::ProgressTimer* m_ladooFill = nullptr;
    zv::Sprite* m_heartButton = nullptr;
    zv::Sprite* m_heartMeter = nullptr;
    zv::ProgressTimer* m_heartFill = nullptr;
    zv::Sprite* m_cameraButton = nullptr;
    zv::Sprite* m_infoButton = nullptr;
    std::array<zv::Sprite*, 2> m_watching{};  // the "someone is looking" badges on heart and ladoo
    zv::Sprite* m_sign = nullptr;
    zv::Sprite* m_band = nullptr;
    zv::Sprite* m_oops = nullptr;
    zv::Layer* m_rules = nullptr;
    zv::Sprite* m_ok = nullptr;
    zv::Sprite* m_frame = nullptr;
    zv::Sprite* m_frameClose = nullptr;
    zv::Sprite* m_frameBackdrop = nullptr;

    // Idle timers: busy while their delay runs.
    zv::Node* m_sceneBusy = nullptr;
    zv::Node* m_heartCooldown = nullptr;
    zv::Node* m_infoCooldown = nullptr;
};
