#pragma once
// Level 38, the bride's farewell: the bride walks in and cries, then eight relatives come to her in
// turn; for each one the child taps the blinking hand to bring them to her, apply the tilak, hug
// and let them take leave. After the mother has gone, Done saves the photo and the level is over.
#include <array>
#include <cstdint>

#include "common/ActivityLayer.hpp"
#include "core/SceneFactory.hpp"

namespace zv {
class SkeletonAnimation;
class Sprite;
}  // namespace zv

class VidayView : public ActivityLayer {
public:
    /// The step of the current relative's ritual; the values are the ones the design counts with
    /// (4 and 6 are never reached).
    enum class Phase : int {
        BeforeEntrance = 0,  ///< before the bride has walked in (and nothing is due)
        Arrived = 1,         ///< the relative stands at the left: tap brings them to the bride
        TilakDue = 2,        ///< beside the bride: tap applies the tilak
        HugDue = 3,          ///< tilak done: tap starts the hug and the crying
        Hugging = 5,         ///< tap ends the crying
        ReadyToLeave = 7,    ///< tap lets the relative take leave and walk off
    };

    /// Relatives in the order of their turns, 1 (brother) to 8 (mother).
    static constexpr int kFirstRelative = 1;
    static constexpr int kLastRelative = 8;
    /// The counter's values after the mother has left: one instant, then for good.
    static constexpr int kAfterLast = 9;
    static constexpr int kLevelComplete = 10;
    /// The hand's tag while it answers taps; LevelRedirect gives it kHandRetired.
    static constexpr int kHandLive = 1;
    static constexpr int kHandRetired = 2;

    /// A scene holding a new farewell (empty when a skeleton could not be loaded; the level book
    /// is then on its way).
    static zv::Scene* createScene() { return createSceneWithLayer<VidayView>(); }
    /// Builds the stage; false when a skeleton of the scene cannot be loaded (after LevelRedirect).
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "VidayView"; }

    /// The bride's entrance, 1 s after init.
    void Start_Vocal();
    /// The current relative walks in from the left.
    void CharacterEntry();
    /// Shows the hand for the current phase and plays its voice or crying.
    void HintIndication();
    /// Creates the current relative's pair (walker and with-bride figure), for relatives 2 to 8.
    void createAnimation();
    /// Removes the previous relative's pair, for counter values 2 to 8.
    void removeAnimation();
    /// Per frame: queues the idle pairs of the bride and the current with-bride figure.
    void randomAnimation(float dt);

    /// Touch lock: the scene's listener off now and on again after `seconds` (one named cooldown).
    void TouchMethod(float seconds);
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack() { EnableKeyBack(); }

    bool onTouchesBegan(const zv::Touch& touch) override;
    void onTouchesMoved(const zv::Touch& touch) override;
    void onTouchesEnded(const zv::Touch& touch) override;
    void update(float) override {}

    /// The way out when a skeleton cannot be loaded: the hand retired, an ad, the level book.
    void LevelRedirect();

    // What the scene shows, for tests and tours.
    [[nodiscard]] int relativeCounter() const { return m_relative; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] zv::Sprite* hand() const { return m_hand; }
    [[nodiscard]] zv::Sprite* done() const { return doneButton(); }
    [[nodiscard]] zv::SkeletonAnimation* bride() const { return m_bride; }
    /// Relative i's walking and with-bride figures, or null when they do not exist (now).
    [[nodiscard]] zv::SkeletonAnimation* walker(int i) const;
    [[nodiscard]] zv::SkeletonAnimation* withBride(int i) const;
    /// The shift of every L() position: 130 on the wide-screen layout squeezed to 0.8 or more,
    /// less on a less squeezed one, 0 without the wide layout.
    [[nodiscard]] float shift() const { return m_shift; }

private:
    struct Pair {
        zv::SkeletonAnimation* walker = nullptr;
        zv::SkeletonAnimation* withBride = nullptr;
    };

    [[nodiscard]] zv::Vec2 L(float x, float y) const;
    bool createPair(int i);
    void bringToBride(int i);
    void meetBride(int i);
    void applyTilak(int i);
    void startHug(int i);
    void endHug(int i);
    void takeLeave(int i);
    void completeLevel();
    void showHandAt(zv::Vec2 at);
    void playVoice(const char* englishFile);
    void scheduleHint(float seconds);

    std::array<Pair, kLastRelative + 1> m_pairs{};  // index 0 unused
    zv::SkeletonAnimation* m_bride = nullptr;
    zv::Sprite* m_hand = nullptr;
    zv::Sprite* m_level = nullptr;
    zv::Sprite* m_next = nullptr;
    zv::Sprite* m_previous = nullptr;
    zv::Vec2 m_touchPoint;
    float m_shift = 0.0f;
    int m_relative = kFirstRelative;
    Phase m_phase = Phase::BeforeEntrance;
    bool m_redirected = false;
    // Audio ids; 0 means "none started", and 0 is never stopped.
    uint32_t m_voiceId = 0;
    uint32_t m_girlCryId = 0;
    uint32_t m_boyCryId = 0;
};
