// Once a level is left (for the book, home or an introduction) the pictures no scene uses are
// dropped; while a level plays, every picture stays cached, and the menus' pictures for the run.
#include <gtest/gtest.h>

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/support/GameFixture.hpp"

namespace {
class PictureDropTest : public GameFixture {
protected:
    static bool cached(const char* name) { return zv::TextureCache::instance().getTextureForKey(name) != nullptr; }
};

TEST_F(PictureDropTest, OnlyPicturesNothingUsesAreRemoved) {
    auto& cache = zv::TextureCache::instance();
    cache.removeAllTextures();
    zv::Texture* shown = cache.addImage("RF_CARPET.png");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(cache.addImage("RF_MILK_USE.png"), nullptr);
    zv::Ref<zv::Sprite> sprite(zv::Sprite::createWithTexture(shown));
    zv::AutoreleasePool::current().drain();  // a new picture is also held by the frame's pool
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureForKey("RF_CARPET.png"), shown);  // the same texture, still shared
    EXPECT_FALSE(cached("RF_MILK_USE.png"));
    EXPECT_EQ(cache.addImage("RF_CARPET.png"), shown);
    // Kept while in use: it stays once its sprite is gone, until the cache is emptied.
    cache.keepTexturesInUse();
    sprite = nullptr;
    EXPECT_EQ(cache.removeUnusedTextures(), 0u);
    EXPECT_EQ(cache.getTextureForKey("RF_CARPET.png"), shown);
    cache.removeAllTextures();
    ASSERT_NE(cache.addImage("RF_MILK_USE.png"), nullptr);
    zv::AutoreleasePool::current().drain();
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
}

TEST_F(PictureDropTest, ALevelKeepsItsPicturesAndLeavingItDropsThemAfterTheChange) {
    RunningLevel = 40;
    ASSERT_TRUE(goToScene("RingFinding1"));
    advance(1.0);
    ASSERT_TRUE(cached("RF_CARPET.png"));
    // The level's next scene: nothing is dropped, the first scene's pictures stay for a replay.
    ASSERT_TRUE(goToScene("RingFinding2", SceneChange::fade(0.5f)));
    advance(2.0);
    EXPECT_TRUE(cached("RF_CARPET.png"));

    goToIntroduction(SceneChange::fade(0.5f));
    advance(0.5);  // the change is over; the old scene goes with the next frames
    EXPECT_TRUE(cached("RF_CARPET.png"));
    advance(0.5);
    EXPECT_FALSE(cached("RF_CARPET.png"));
    EXPECT_TRUE(cached("IntroScreen_BG.png"));  // what the introduction shows stays
    EXPECT_NE(findSprite("IntroScreen_BG.png"), nullptr);
}

TEST_F(PictureDropTest, TheBooksPicturesStayThroughTheLevelsAfterIt) {
    goToLevelBook(SceneChange::fade(0.1f));
    advance(1.0);
    ASSERT_TRUE(cached("Level_cover.png"));
    RunningLevel = 39;
    goToIntroduction(SceneChange::fade(0.1f));
    advance(1.0);
    ASSERT_TRUE(goToFirstSceneOfLevel(39, SceneChange::fade(0.1f)));
    advance(1.0);
    goToIntroduction(SceneChange::fade(0.1f));
    advance(1.0);
    EXPECT_TRUE(cached("Level_cover.png"));
}
}  // namespace
