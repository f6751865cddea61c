// At every change of scene the pictures (and cached skeletons) no scene holds are dropped; the
// next scene finds the pictures it shares with the one left, and the menus keep theirs for the run.
#include <gtest/gtest.h>

#include <fstream>

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/render/Image.hpp"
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

// A scene that empties the cache and shows a picture again (the prank's photo frame, once a photo)
// takes back the texture its earlier sprites still show, unless the file's bytes changed since.
TEST_F(PictureDropTest, AfterTheCacheIsEmptiedAPictureStillShownIsTakenBackUnlessItsFileChanged) {
    auto& cache = zv::TextureCache::instance();
    const std::string photo = (writableDir() / "photo.png").string();
    const auto write = [&](uint8_t red) {
        std::vector<uint8_t> rgba(8 * 8 * 4, 255);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
        const std::vector<uint8_t> png = zv::encodePng(8, 8, rgba.data(), true);
        std::ofstream(photo, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    };
    write(10);
    zv::Ref<zv::Texture> first(cache.addImage(photo));
    zv::Ref<zv::Texture> backdrop(cache.addImage("Complete_PopupBg.png"));
    ASSERT_TRUE(first && backdrop);
    zv::AutoreleasePool::current().drain();

    // Unchanged files: the very textures, no second decoded copy.
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureForKey("Complete_PopupBg.png"), nullptr) << "the cache was emptied";
    const size_t liveBefore = zv::Texture::liveTextureBytes();
    EXPECT_EQ(cache.addImage("Complete_PopupBg.png"), backdrop.get());
    EXPECT_EQ(cache.addImage(photo), first.get());
    EXPECT_EQ(zv::Texture::liveTextureBytes(), liveBefore);

    // A file written anew is decoded anew; the old texture lives on with whoever shows it.
    cache.removeAllTextures();
    write(200);
    zv::Ref<zv::Texture> second(cache.addImage(photo));
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->pixels()[0], 200);
    EXPECT_EQ(first->pixels()[0], 10);

    // A texture gone is not found again, even when the file holds its bytes once more.
    const uint64_t goneSerial = first->serial();
    first = nullptr;
    cache.removeAllTextures();
    write(10);
    zv::Texture* again = cache.addImage(photo);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->serial(), goneSerial);
    EXPECT_EQ(again->pixels()[0], 10);
    zv::AutoreleasePool::current().drain();
}

TEST_F(PictureDropTest, ASwitchInsideALevelKeepsWhatTheNextSceneSharesAndDropsTheRestAfterTheChange) {
    RunningLevel = 40;
    ASSERT_TRUE(goToScene("RingFinding1"));
    advance(1.0);
    ASSERT_TRUE(cached("RF_CARPET.png"));
    std::map<std::string, const zv::Texture*> before;
    zv::TextureCache::instance().forEach(
        [&](const std::string& name, const zv::Texture& texture, bool) { before[name] = &texture; });

    ASSERT_TRUE(goToScene("RingFinding2", SceneChange::fade(0.5f)));
    advance(0.1);  // mid-change: the old scene still shows its pictures
    EXPECT_TRUE(cached("RF_CARPET.png"));
    advance(1.0);
    EXPECT_FALSE(cached("RF_CARPET.png"));  // only the first scene drew it
    // What the second scene shares with the first is the same decoded picture, not a second one.
    int shared = 0;
    zv::TextureCache::instance().forEach([&](const std::string& name, const zv::Texture& texture, bool) {
        if (const auto it = before.find(name); it != before.end()) {
            EXPECT_EQ(it->second, &texture) << name;
            ++shared;
        }
    });
    EXPECT_GT(shared, 0);

    goToIntroduction(SceneChange::fade(0.5f));
    advance(1.0);
    EXPECT_TRUE(cached("IntroScreen_BG.png"));  // what the introduction shows stays
    EXPECT_NE(findSprite("IntroScreen_BG.png"), nullptr);
}

// The atlases a level's scenes parsed, from the skeleton cache's journal in the store.
std::vector<std::string> atlasesJournaled(int from, int to) {
    std::vector<std::string> atlases;
    for (int n = from; n < to; ++n) atlases.push_back(zv::UserDefault::instance().getStringForKey(std::to_string(n), ""));
    return atlases;
}
zv::skeleton::SkeletonData* cachedData(const std::string& atlas) {
    return cachedSkeletonData(zv::UserDefault::instance().getIntegerForKey("SpineDataIndexNumber_" + atlas, 0));
}

TEST_F(PictureDropTest, ALevelsSkeletonsGoWhenItIsLeftTheBooksPreloadsStayAndAReturnRefillsTheSameSlot) {
    auto& store = zv::UserDefault::instance();
    goToLevelBook(SceneChange::fade(0.1f));
    advance(1.0);
    ASSERT_NE(cachedData("Viday_mama.atlas"), nullptr);  // preloaded by the book

    RunningLevel = 40;
    const int journalBefore = store.getIntegerForKey("SpineResetData", 0);
    ASSERT_TRUE(goToScene("RingFinding1", SceneChange::fade(0.1f)));
    advance(1.0);
    const std::vector<std::string> level = atlasesJournaled(journalBefore, store.getIntegerForKey("SpineResetData", 0));
    ASSERT_FALSE(level.empty());
    const int slotsUsed = store.getIntegerForKey("SpineIndex", 0);

    goToIntroduction(SceneChange::fade(0.1f));
    advance(1.0);
    for (const std::string& atlas : level) EXPECT_EQ(cachedData(atlas), nullptr) << atlas;
    EXPECT_NE(cachedData("Viday_mama.atlas"), nullptr);

    // Played again: parsed anew into the slots it had, no new slot and no new journal entry.
    ASSERT_TRUE(goToScene("RingFinding1", SceneChange::fade(0.1f)));
    advance(1.0);
    for (const std::string& atlas : level) EXPECT_NE(cachedData(atlas), nullptr) << atlas;
    EXPECT_EQ(store.getIntegerForKey("SpineIndex", 0), slotsUsed);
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
