// The contest scene's preparation: the ring, the kanku spoon, the stirring and the side choice.
#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"
#include "tests/rituals/ring_finding/RingFindingFixture.hpp"

using namespace zv;

namespace {
// Plays the contest scene's preparation by touch and checks opacities, pictures, sounds and hints
// after each step. The steps have a fixed order: the ring, the kanku spoon, the stirring, and then
// the choice of a side. A test reaches a later step by calling the fixture's dropRing, addKanku
// and stir in that order. The state of the milk is read from the file name of its current texture,
// which comes out empty for a sprite without one.
std::string pictureOf(const Sprite* sprite) {
    return sprite->getTexture() ? std::filesystem::path(sprite->getTexture()->name()).filename().string() : "";
}
}  // namespace

class RingPreparationTest : public RingFinding2Fixture {
protected:
    size_t countEffect(const std::string& file) const { return countWhere("effect", "file", file); }
};

TEST_F(RingPreparationTest, RingAnswersATouchWithinThirtyUnitsOfItsPicture) {
    struct Case {
        float beside;
        bool picks;
    };
    // The cases at 29 and 35 units enclose the limit. Each case starts a new scene, so a ring
    // picked up in one cannot affect the next.
    for (const Case c : {Case{0, true}, Case{25, true}, Case{29, true}, Case{35, false}, Case{60, false}}) {
        start();
        const Rect box = scene->ring()->getBoundingBox();
        harness().touchDown({box.maxX() + c.beside, box.midY()});
        // Opacity 254 marks a ring that is held, 255 one at rest.
        EXPECT_EQ(scene->ring()->getOpacity() == 254, c.picks) << c.beside << " units beside the ring";
        harness().touchUp({box.maxX() + c.beside, box.midY()});
        frames(1);
    }
}

TEST_F(RingPreparationTest, SpoonWaitsForTheRingThenTipsTheKankuIn) {
    tap(centre(scene->spoon()));
    EXPECT_EQ(scene->spoon()->getOpacity(), 150);
    EXPECT_EQ(countEffect("main panel tap.mp3"), 0u);

    dropRing();
    EXPECT_NE(scene->ring()->getOpacity(), 255);
    EXPECT_EQ(countEffect("ring drop.mp3"), 1u);
    EXPECT_EQ(scene->spoon()->getOpacity(), 255);
    // The ring alone is not enough: stirring opens only once the kanku is in the milk.
    EXPECT_FALSE(scene->stirringAllowed());

    addKanku();
    EXPECT_TRUE(scene->stirringAllowed());
    EXPECT_EQ(pictureOf(scene->milkSurface()), "RF_kankuFram_1.png");
    EXPECT_EQ(scene->spoon()->getOpacity(), 150);
    EXPECT_EQ(scene->kankuBowl()->getOpacity(), 150);
    EXPECT_TRUE(scene->stirHand()->isVisible());
    // The instruction has to be the latest effect, so no other sound may start after it.
    EXPECT_EQ(effectsPlayed().back(), "Stir it properly.mp3");
}

TEST_F(RingPreparationTest, RingDroppedOutsideGoesBackAtOnceAndTouchesRestAWhile) {
    const Vec2 home = scene->ring()->getPosition();
    drag(centre(scene->ring()), {950, 150});
    // Only one frame has passed since the finger lifted, so the ring has to jump home without a
    // slow return.
    EXPECT_EQ(scene->ring()->getPosition(), home);
    EXPECT_EQ(scene->ring()->getOpacity(), 255);
    EXPECT_FALSE(scene->roundMarker()->isVisible());
    EXPECT_TRUE(scene->pointerHand()->isVisible());

    // The lock outlasts this half second but has ended 0.15 s later, at about 0.65 s.
    advance(0.5);
    tap(centre(scene->ring()));
    EXPECT_EQ(scene->ring()->getOpacity(), 255) << "still locked";
    advance(0.15);
    harness().touchDown(centre(scene->ring()));
    EXPECT_EQ(scene->ring()->getOpacity(), 254);
}

TEST_F(RingPreparationTest, StirringCountsMovesHoweverSmallAndResumesWhereItStopped) {
    dropRing();
    addKanku();
    // Each call of stir lifts the finger at its end, so reaching 20 as 19 + 1 shows that the count
    // survives a release. The later calls bring it to 79, 80 and 100, and the sound starts at 20
    // and again at 80.
    stir(19);
    EXPECT_EQ(countEffect("water stir with hand 1.mp3"), 0u);
    EXPECT_TRUE(scene->stirHand()->isVisible());
    stir(1);  // the 20th move
    EXPECT_EQ(countEffect("water stir with hand 1.mp3"), 1u);
    EXPECT_FALSE(scene->stirHand()->isVisible());
    stir(59);
    EXPECT_EQ(countEffect("water stir with hand 1.mp3"), 1u);
    stir(1);  // the 80th
    EXPECT_EQ(countEffect("water stir with hand 1.mp3"), 2u);
    stir(20);
    EXPECT_EQ(scene->moveCount(), 100);
    EXPECT_EQ(pictureOf(scene->milkSurface()), "RF_kankuFram_5.png");

    advance(2.9);
    EXPECT_FALSE(scene->stirHand()->isVisible());
    advance(0.2);
    EXPECT_TRUE(scene->stirHand()->isVisible()) << "the hand shows how again 3 s after the stop";

    harness().touchDown(kBowlCentre);  // a fast screen: many moves in one frame count once
    for (int i = 0; i < 5; ++i) harness().touchMove(kBowlCentre + Vec2{float(i), 0});
    frames(1);
    harness().touchUp(kBowlCentre);
    EXPECT_EQ(scene->moveCount(), 101);

    const TraceEvent* stirSound = nullptr;
    // Runs on without a break so that the last match stays: the sound begun at move 80, which may
    // still be playing.
    for (const TraceEvent* e : trace().ofKind("effect"))
        if (e->str("file") == "water stir with hand 1.mp3") stirSound = e;
    ASSERT_NE(stirSound, nullptr);
    // 101 + 38 = 139, one move short of the end.
    stir(38);
    EXPECT_EQ(scene->milkSurface()->getOpacity(), 255);
    stir(1);  // the 140th
    EXPECT_EQ(scene->milkSurface()->getOpacity(), 253);
    EXPECT_EQ(pictureOf(scene->milkSurface()), "RF_kankuFram_7.png");
    EXPECT_FALSE(scene->stirringAllowed());
    EXPECT_FALSE(scene->stirHand()->isVisible());
    // Stirring and searching share this counter, so it has to be back at zero before the contest.
    EXPECT_EQ(scene->moveCount(), 0);
    bool stopped = false;
    // Compares ids, so the stopping of some other effect does not count.
    for (const TraceEvent* e : trace().ofKind("effect-stop")) stopped |= e->num("id") == stirSound->num("id");
    EXPECT_TRUE(stopped) << "the stirring sound ends with the stirring";
}

TEST_F(RingPreparationTest, SideChoiceOpensOverTheUsedToolsTwoSecondsAfterTheStirring) {
    dropRing();
    addKanku();
    stir(RingFinding2::kStirMoves);
    // 1.9 s is still too early and 2.05 s is enough. The fixture's prepare waits the same 2.05 s.
    advance(1.9);
    EXPECT_FALSE(scene->popupOpen());
    advance(0.15);
    ASSERT_TRUE(scene->popupOpen());
    EXPECT_TRUE(scene->pointerHand()->isVisible());
    // Nothing of the preparation floats over the dimmer: it is drawn after every tool.
    Sprite* dimmer = findSprite("Complete_PopupBg.png");
    ASSERT_NE(dimmer, nullptr);
    for (const Sprite* tool : {scene->spoon(), scene->kankuSpoon(), scene->ring(), scene->milkSurface()})
        EXPECT_LE(tool->getLocalZOrder(), dimmer->getLocalZOrder());

    tap({512, 650});  // beside both pictures: nothing
    EXPECT_TRUE(scene->popupOpen());
    tap(centre(scene->groomPicture()));
    EXPECT_FALSE(scene->popupOpen());
    EXPECT_EQ(scene->side(), RingFinding2::kGroom);
    // The dimmer has to be gone from the scene, not just hidden behind a closed flag.
    EXPECT_EQ(findSprite("Complete_PopupBg.png"), nullptr);
    EXPECT_TRUE(scene->progressFrame()->isVisible());
    EXPECT_TRUE(scene->searchHint()->isVisible());
}
