#pragma once
// Level 40, second scene: the ring-finding game in the bowl of milk, seen from above. First the
// player readies the bowl (drops the ring in, adds the kanku from the spoon, stirs), then chooses
// to play as the bride or the groom and searches the bowl with that hand while the computer moves
// the other one. The computer finds the ring after its 70th move unless the player has searched
// 950 moves first; then a random bit decides which hand comes up with it. A win shows Done (the
// photo and the level-complete popup); a loss shows a result panel with Level and Replay.
//
// Tool states are opacities: the ring 255 may be picked up, 254 is dragged, 253 is in the bowl;
// the spoon 150 not yet / used, 255 may be picked up, 254 dragged; the milk surface 255 may be
// stirred (once stirring is allowed), 254 is being stirred, 253 is stirred; a hand 255 may be
// picked up, 254 searches, 253 the contest is over.
#include <array>
#include <cstdint>

#include "common/ActivityLayer.hpp"
#include "core/SceneFactory.hpp"

namespace zv {
class ActionInterval;
class ProgressTimer;
class Sprite;
}  // namespace zv

class RingFinding2 : public ActivityLayer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<RingFinding2>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "RingFinding2"; }

    /// Where the scene is: preparing the bowl, choosing a side, searching, or finished.
    enum class Phase { Preparing, Choosing, Searching, Won, Lost };

    /// Side values: who the player is.
    static constexpr int kNoSide = 0;
    static constexpr int kBride = 1;
    static constexpr int kGroom = 2;

    /// The rules of the contest.
    static constexpr int kComputerMovesToWin = 70;
    static constexpr int kSearchMovesToFind = 950;
    static constexpr int kSearchHintMoves = 10;
    static constexpr float kComputerMoveTime = 0.8f;
    static constexpr int kStirMoves = 140;
    /// A picked-up hand counts as touched this far outside its picture.
    static constexpr float kHandReach = 80.0f;

    bool onTouchesBegan(const zv::Touch& touch) override;
    void onTouchesMoved(const zv::Touch& touch) override;
    void onTouchesEnded(const zv::Touch& touch) override;

    /// Shows the stirring hand again (3 s after the stirring stops).
    void IdleMixHandIndication();
    /// The scene's own touch listener on or off (the overlay keeps its own).
    void Touch_Enable();
    void Touch_Disable();
    /// The side choice, 2 s after the stirring is finished.
    void OpenPopup();
    /// One computer move.
    void cpuAction();
    /// The result panel of a loss.
    void OpenResult();

    // For tests and tours.
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] int side() const { return m_side; }
    [[nodiscard]] int moveCount() const { return m_moves; }
    [[nodiscard]] int computerMoves() const { return m_computerMoves; }
    [[nodiscard]] bool computerWon() const { return m_computerWon; }
    [[nodiscard]] bool resultOpen() const { return m_resultOpen; }
    [[nodiscard]] bool popupOpen() const { return m_popupOpen; }
    [[nodiscard]] bool stirringAllowed() const { return m_stirringAllowed; }
    [[nodiscard]] zv::Sprite* ring() const { return m_ring; }
    [[nodiscard]] zv::Sprite* spoon() const { return m_spoon; }
    [[nodiscard]] zv::Sprite* kankuSpoon() const { return m_kankuSpoon; }
    [[nodiscard]] zv::Sprite* kankuBowl() const { return m_kankuBowl; }
    [[nodiscard]] zv::Sprite* milkSurface() const { return m_milkSurface; }
    [[nodiscard]] zv::Sprite* brideHand() const { return m_brideHand; }
    [[nodiscard]] zv::Sprite* groomHand() const { return m_groomHand; }
    [[nodiscard]] zv::Sprite* playerHand() const;
    [[nodiscard]] zv::Sprite* computerHand() const;
    [[nodiscard]] zv::Sprite* pointerHand() const { return m_pointerHand; }
    [[nodiscard]] zv::Sprite* roundMarker() const { return m_roundMarker; }
    [[nodiscard]] zv::Sprite* stirHand() const { return m_stirHand; }
    [[nodiscard]] zv::Sprite* searchHint() const { return m_searchHint; }
    [[nodiscard]] zv::Sprite* progressFrame() const { return m_progressFrame; }
    [[nodiscard]] zv::ProgressTimer* progressBar() const { return m_progressBar; }
    [[nodiscard]] zv::Sprite* bridePicture() const { return m_choice[2]; }
    [[nodiscard]] zv::Sprite* groomPicture() const { return m_choice[3]; }
    [[nodiscard]] zv::Sprite* levelButton() const { return m_result[2]; }
    [[nodiscard]] zv::Sprite* replayButton() const { return m_result[3]; }
    [[nodiscard]] zv::Sprite* done() const { return doneButton(); }
    /// The computer's target point `index` (0..7) for the hand of `side`.
    [[nodiscard]] zv::Vec2 computerTarget(int side, int index) const;

protected:
    std::vector<zv::Node*> photoControls() const override;

private:
    void buildBowl();
    void buildIndicators();
    void buildProgress();

    // preparation
    bool pickUpRing(zv::Vec2 at);
    void dragRing(zv::Vec2 at);
    void ringInBowl();
    void returnRing();
    bool pickUpSpoon(zv::Vec2 at);
    void dragSpoon(zv::Vec2 at);
    void kankuInBowl();
    void returnSpoon();
    bool startStirring(zv::Vec2 at);
    void stir();
    void stirringDone();
    void lockTouches(float seconds);

    // side choice and contest
    bool chooseSide(zv::Vec2 at);
    void pickUpHand(zv::Vec2 at);
    void search(zv::Vec2 at);
    void ringFound();
    void computerFindsRing();
    void endContest(zv::Sprite* finder);
    /// One pass of the three searching pictures of `side`'s hand.
    [[nodiscard]] zv::ActionInterval* searchFrames(int side) const;
    void resultTouch(zv::Vec2 at);
    void leaveResult();
    /// True once per frame: at most one move counts per frame, whatever the touch rate.
    bool firstMoveThisFrame();

    Phase m_phase = Phase::Preparing;
    zv::Sprite* m_milkBowl = nullptr;
    zv::Sprite* m_milkSurface = nullptr;
    zv::Sprite* m_kankuBowl = nullptr;
    zv::Sprite* m_ringBox = nullptr;
    zv::Sprite* m_ring = nullptr;
    zv::Sprite* m_spoon = nullptr;
    zv::Sprite* m_kankuSpoon = nullptr;
    zv::Sprite* m_brideHand = nullptr;
    zv::Sprite* m_groomHand = nullptr;
    zv::Sprite* m_pointerHand = nullptr;
    zv::Sprite* m_roundMarker = nullptr;
    zv::Sprite* m_stirHand = nullptr;
    zv::Sprite* m_searchHint = nullptr;
    zv::Sprite* m_progressFrame = nullptr;
    zv::ProgressTimer* m_progressBar = nullptr;
    /// The side choice: dimmer, panel, bride picture, groom picture.
    std::array<zv::Sprite*, 4> m_choice{};
    /// The result panel: dimmer, panel, Level, Replay, Next, picture, message.
    std::array<zv::Sprite*, 7> m_result{};
    std::array<zv::Vec2, 8> m_brideTargets{};
    std::array<zv::Vec2, 8> m_groomTargets{};

    zv::Vec2 m_touch;
    int m_moves = 0;
    bool m_stirringAllowed = false;
    int m_side = kNoSide;
    bool m_popupOpen = false;
    bool m_resultOpen = false;
    bool m_computerWon = false;
    bool m_doneTapped = false;
    int m_computerMoves = 0;
    unsigned m_voiceId = 0;
    uint64_t m_lastCountedFrame = UINT64_MAX;
};
