#pragma once
// Level 40, first scene: preparing the bowl of milk. Three tools on the right-hand panel are used
// strictly in order, each dragged onto the low table: the bowl, the jug of milk (poured by itself
// once it is over the bowl), the basket of rose petals. Meanwhile the couple and a watching
// relative idle and chat. When the petals are in, the panel slides away, the phase shower plays
// and the contest scene follows with a 0.5-s fade.
//
// Tool state is carried by opacities, as everywhere in this level: a panel icon at 255 may be
// picked up, at 150 it may not (yet, or any more); a dragged copy (for the milk: the milk icon)
// at 254 is being dragged.
#include <array>

#include "common/ActivityLayer.hpp"
#include "core/SceneFactory.hpp"

namespace zv {
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
}  // namespace zv

class RingFinding1 : public ActivityLayer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<RingFinding1>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "RingFinding1"; }

    /// Plays the opening voice (1 s after init).
    void Start_Vocal();
    /// The talking idles of the relative and the couple, every frame.
    void randoAnimation(float dt);

    bool onTouchesBegan(const zv::Touch& touch) override;
    void onTouchesMoved(const zv::Touch& touch) override;
    void onTouchesEnded(const zv::Touch& touch) override;

    /// The scene's own touch listener on or off; Touch_Method switches it off for `seconds`
    /// (replacing a pending switch-on). The overlay's buttons keep working meanwhile.
    void Touch_Enable();
    void Touch_Disable();
    void Touch_Method(float seconds);

    // For tests and tours.
    [[nodiscard]] zv::Sprite* panel() const { return m_panel; }
    [[nodiscard]] zv::Sprite* bowlIcon() const { return m_bowlIcon; }
    [[nodiscard]] zv::Sprite* milkIcon() const { return m_milkIcon; }
    [[nodiscard]] zv::Sprite* petalsIcon() const { return m_petalsIcon; }
    [[nodiscard]] zv::Sprite* bowl() const { return m_bowl; }
    [[nodiscard]] zv::Sprite* milk() const { return m_milk; }
    [[nodiscard]] zv::Sprite* petals() const { return m_petals; }
    [[nodiscard]] zv::Sprite* jug() const { return m_jug; }
    [[nodiscard]] zv::Sprite* basket() const { return m_basket; }
    [[nodiscard]] zv::SkeletonAnimation* relative() const { return m_idles[0].skeleton; }
    [[nodiscard]] zv::SkeletonAnimation* couple() const { return m_idles[1].skeleton; }
    /// Where a panel icon lies in this layer's space.
    [[nodiscard]] zv::Vec2 iconInLayer(const zv::Sprite* icon) const;

private:
    /// One idling figure: its pool of idle animations, its voice prefix and its chatter.
    struct TalkingIdle {
        zv::SkeletonAnimation* skeleton = nullptr;
        std::array<const char*, 4> pool{};
        const char* prefix = "";
        bool entryStarted = false;  ///< a new entry began on the idle track since the last look
        unsigned voiceId = 0;
    };

    void buildStage();
    void buildPanel();
    void addTalkingIdle(TalkingIdle& idle);
    void talk(TalkingIdle& idle);
    [[nodiscard]] bool instructionSounding() const;

    [[nodiscard]] bool iconHit(const zv::Sprite* icon, zv::Vec2 at) const;
    void pickUpBowl(zv::Vec2 at);
    void pickUpMilk(zv::Vec2 at);
    void pickUpPetals(zv::Vec2 at);
    void putBowlDown();
    void pourMilk();
    void milkPoured();
    void throwPetals();
    void showToolHint(const zv::Sprite* icon, float delay);

    zv::Sprite* m_lights = nullptr;
    zv::Sprite* m_bowl = nullptr;
    zv::Sprite* m_milk = nullptr;
    zv::Sprite* m_petals = nullptr;
    zv::Sprite* m_bowlFront = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_bowlIcon = nullptr;
    zv::Sprite* m_milkIcon = nullptr;
    zv::Sprite* m_petalsIcon = nullptr;
    zv::Sprite* m_jug = nullptr;
    zv::Sprite* m_basket = nullptr;
    zv::ParticleSystem* m_splash = nullptr;
    std::array<TalkingIdle, 2> m_idles{};

    zv::Vec2 m_touch;
    unsigned m_voiceId = 0;
    unsigned m_pourId = 0;
    bool m_openingStarted = false;
};
