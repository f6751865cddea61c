#pragma once
// Level 39, the bride's entry into her new home: the decorated entrance with the kalash on the
// threshold; a tap on the kalash zooms into a close-up of her feet, a tap on her foot lifts it,
// a second tap kicks the kalash over so the rice spills, and Done ends the level with its photo.
#include "common/ActivityLayer.hpp"
#include "core/SceneFactory.hpp"

namespace zv {
class Layer;
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
struct Rect;
}  // namespace zv

class GruhPravesh : public ActivityLayer {
public:
    /// The ritual's steps, kept as the kalash sprite's tag; they only move forward.
    enum Stage : int { Untouched = 1, CloseUp = 11, FootLifted = 22, KalashTipped = 33 };

    static zv::Scene* createScene() { return createSceneWithLayer<GruhPravesh>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "GruhPravesh"; }

    void Start_Vocal();
    void ShowHint(int type);
    void ResetNarrator();
    void ZoomView();
    void ViewComplete();

    bool onTouchesBegan(const zv::Touch& touch) override;
    void onTouchesMoved(const zv::Touch& touch) override;
    void onTouchesEnded(const zv::Touch& touch) override;

    [[nodiscard]] Stage stage() const;
    /// The id of the voice within its busy time, 0 when the narrator is free.
    [[nodiscard]] unsigned narratorBusy() const { return m_narratorBusy; }
    /// Where the kalash answers, in screen (world) coordinates: its picture's box grown to a
    /// fingertip's reach.
    [[nodiscard]] zv::Rect kalashReach() const;

    [[nodiscard]] zv::Layer* entranceLayer() const { return m_entrance; }
    [[nodiscard]] zv::Layer* closeUpLayer() const { return m_closeUp; }
    [[nodiscard]] zv::Sprite* kalash() const { return m_kalash; }
    [[nodiscard]] zv::Sprite* legL() const { return m_legL; }
    [[nodiscard]] zv::Sprite* done() const { return doneButton(); }

private:
    void buildEntrance();
    void buildCloseUp();
    void playVoice(const char* englishFile, float busySeconds);
    void growDoneAfterCompliment();
    [[nodiscard]] bool closeUpSettled() const;
    void liftFoot();
    void kick();

    zv::Layer* m_entrance = nullptr;
    zv::Layer* m_closeUp = nullptr;
    zv::Sprite* m_entranceBg = nullptr;
    zv::SkeletonAnimation* m_bride = nullptr;
    zv::Sprite* m_closeUpBg = nullptr;
    zv::Sprite* m_legR = nullptr;
    zv::Sprite* m_legL = nullptr;
    zv::Sprite* m_kalash = nullptr;
    zv::Sprite* m_spilledRice = nullptr;
    zv::Sprite* m_riceFlow = nullptr;
    zv::ParticleSystem* m_riceParticles = nullptr;
    unsigned m_narratorBusy = 0;
    unsigned m_compliment = 0;
    zv::Vec2 m_lastTouch;
};
