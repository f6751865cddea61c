// Once a level is left (for the book, home or an introduction) the skeletons and pictures no scene
// uses are dropped; while a level plays, every picture and skeleton stays cached.
#include <gtest/gtest.h>

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/storage/UserDefault.hpp"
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

TEST_F(PictureDropTest, ACachedSkeletonIsForgottenOnlyWhenNoSkeletonUsesIt) {
    auto& store = zv::UserDefault::instance();
    zv::Scene* scene = zv::Scene::create();
    runScene(scene);
    auto* shown = CachedSkeletonAnimation::create("Bhai_1.json", "Bhai_1.atlas", 1.0f);
    ASSERT_NE(shown, nullptr);
    scene->addChild(shown);
    ASSERT_TRUE(store.getBoolForKey("SpineDataFlag_Bhai_1.atlas"));
    const int slot = store.getIntegerForKey("SpineDataIndexNumber_Bhai_1.atlas");
    frames(1);
    EXPECT_EQ(releaseUnusedSkeletonData(), 0u);
    EXPECT_NE(cachedSkeletonData(slot), nullptr);

    shown->removeFromParent();
    frames(1);
    EXPECT_EQ(releaseUnusedSkeletonData(), 1u);
    EXPECT_EQ(cachedSkeletonData(slot), nullptr);
    EXPECT_FALSE(store.getBoolForKey("SpineDataFlag_Bhai_1.atlas"));
    EXPECT_EQ(releaseUnusedSkeletonData(), 0u);
    // The next skeleton of that atlas parses it again and caches it anew.
    auto* again = CachedSkeletonAnimation::create("Bhai_1.json", "Bhai_1.atlas", 1.0f);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(store.getBoolForKey("SpineDataFlag_Bhai_1.atlas"));
    const int newSlot = store.getIntegerForKey("SpineDataIndexNumber_Bhai_1.atlas");
    EXPECT_EQ(cachedSkeletonData(newSlot), again->getSkeletonData());
}
}  // namespace
