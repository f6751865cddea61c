#pragma once
// The contest scene played through touches: the ring into the bowl, the kanku, the stirring, the
// side choice and the search.
#include "engine/render/Sprite.hpp"
#include "rituals/ring_finding/RingFinding2.hpp"
#include "tests/support/GameFixture.hpp"

class RingFinding2Fixture : public GameFixture {
protected:
    static constexpr zv::Vec2 kBowlCentre{512, 434};
    RingFinding2* scene = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        RunningLevel = 40;
        start();
    }
    void start() {
        scene = runLayer<RingFinding2>();
        frames(1);
    }
    static zv::Vec2 centre(const zv::Node* node) { return zv::Harness::centreOf(node); }

    /// Drags from `from` to `to` in `moves` moves, one frame apart, and lets go.
    void drag(zv::Vec2 from, zv::Vec2 to, int moves = 1) {
        harness().touchDown(from);
        frames(1);
        for (int i = 1; i <= moves; ++i) {
            harness().touchMove(from + (to - from) * (float(i) / float(moves)));
            frames(1);
        }
        harness().touchUp(to);
        frames(1);
    }
    void dropRing() { drag(centre(scene->ring()), kBowlCentre - zv::Vec2{0, 70}); }
    void addKanku() {
        drag(centre(scene->spoon()), {620, 500});
        advance(1.2);  // the spoon tips the kanku in and goes home
    }
    /// `moves` tiny stirring moves on the milk, one a frame.
    void stir(int moves) {
        harness().touchDown(kBowlCentre);
        for (int i = 0; i < moves; ++i) {
            harness().touchMove(kBowlCentre + zv::Vec2{float(i % 2), 0});
            frames(1);
        }
        harness().touchUp(kBowlCentre);
        frames(1);
    }
    void prepare() {
        dropRing();
        addKanku();
        stir(RingFinding2::kStirMoves);
        advance(2.05);  // the side choice opens
    }
    void choose(int side) {
        ASSERT_TRUE(scene->popupOpen());
        tap(centre(side == RingFinding2::kBride ? scene->bridePicture() : scene->groomPicture()));
        frames(1);
    }
    /// Picks up the player's hand and searches `moves` moves, one a frame (finger kept down).
    void search(int moves) {
        const zv::Vec2 palm = scene->playerHand()->getPosition() + zv::Vec2{0, 80};
        harness().touchDown(palm);
        for (int i = 0; i < moves; ++i) {
            harness().touchMove({float(360 + (i % 40) * 4), float(150 + (i % 7) * 10)});
            frames(1);
        }
        harness().touchUp({360, 150});
        frames(1);
    }
};
