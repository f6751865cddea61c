// The pictures of the scene that comes next are decoded while the player waits in the one before,
// and the next scene finds them decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/PicturePreload.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/support/GameFixture.hpp"

namespace {
class PicturePreloadTest : public GameFixture {
protected:
    static std::set<std::string> cachedNames() {
        std::set<std::string> names;
        zv::TextureCache::instance().forEach([&](const std::string& name, const zv::Texture&, bool) { names.insert(name); });
        return names;
    }
    static PicturePreload* findPreload(zv::Node* node) {
        if (!node) return nullptr;
        if (auto* preload = dynamic_cast<PicturePreload*>(node)) return preload;
        for (zv::Node* child : node->getChildren())
            if (PicturePreload* found = findPreload(child)) return found;
        return nullptr;
    }
};

// Each list is what its scene really asks for: built from an empty cache (in both languages), the
// scene's first frame holds exactly the listed pictures.
TEST_F(PicturePreloadTest, EachListIsWhatItsSceneAsksFor) {
    if (!packageBuilt()) GTEST_SKIP() << "the asset package is not built";
    struct Case { const char* scene; int level; };
    const Case cases[] = {{"VidayView", 38}, {"GruhPravesh", 39}, {"RingFinding1", 40},
                          {"Reception_Decoration", 41}, {"LevelScreen3", 38}};
    for (const Case& c : cases) {
        for (bool hindi : {false, true}) {
            SCOPED_TRACE(std::string(c.scene) + (hindi ? " hi" : " en"));
            isHindi = hindi;
            RunningLevel = c.level;
            zv::TextureCache::instance().removeAllTextures();
            resetSkeletonDataCache();
            ASSERT_TRUE(goToScene(c.scene));
            frames(1);
            std::set<std::string> asked = cachedNames();
            std::erase_if(asked, [](const std::string& name) { return name.starts_with('/'); });  // particles'
            const auto listed = picturesOfScene(c.scene, hindi);
            const std::set<std::string> list(listed.begin(), listed.end());
            std::string actual;
            for (const std::string& name : asked) actual += "    \"" + name + "\",\n";
            EXPECT_EQ(asked, list) << "the scene asks for:\n" << actual;
        }
    }
}
// Waiting in the scene before (the introduction's story, the home screen) decodes the next scene's
// pictures; the next scene then finds every one of them decoded before it was asked for.
TEST_F(PicturePreloadTest, TheNextSceneFindsItsPicturesDecodedAhead) {
    if (!packageBuilt()) GTEST_SKIP() << "the asset package is not built";
    struct Case { const char* name; int level; void (*wait)(); const char* next; void (*go)(int level); };
    const Case cases[] = {
        {"introduction 38", 38, [] { goToIntroduction(); }, "VidayView", [](int l) { goToFirstSceneOfLevel(l); }},
        {"introduction 41", 41, [] { goToIntroduction(); }, "Reception_Decoration",
         [](int l) { goToFirstSceneOfLevel(l); }},
        {"home", 38, [] { goToHome(); }, "LevelScreen3", [](int) { goToLevelBook(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zv::TextureCache& cache = zv::TextureCache::instance();
        cache.removeAllTextures();
        RunningLevel = c.level;
        c.wait();
        advance(0.5);
        PicturePreload* preload = findPreload(zv::Director::getInstance()->getRunningScene());
        ASSERT_NE(preload, nullptr);
        // Its share of a frame is wall time: a slow (sanitised) build takes more frames.
        for (int frame = 0; frame < 60 * 120 && !preload->done(); ++frame) frames(1);
        EXPECT_TRUE(preload->done());
        EXPECT_FALSE(preload->decoded().empty());
        const auto listed = picturesOfScene(c.next, isHindi);
        for (const char* picture : listed)
            EXPECT_TRUE(cache.isDecodedAhead(picture) || cache.getTextureForKey(picture)) << picture;
        // Every texture made from here on has a higher serial.
        const uint64_t switchedAt = zv::Texture::createWithPixels(1, 1, std::vector<uint8_t>(4, 0))->serial();
        c.go(c.level);
        frames(1);
        for (const char* picture : listed) {
            const zv::Texture* texture = cache.getTextureForKey(picture);
            ASSERT_NE(texture, nullptr) << picture;
            EXPECT_LT(texture->serial(), switchedAt) << picture << " was decoded again at the switch";
            EXPECT_FALSE(cache.isDecodedAhead(picture));
        }
    }
}

// What no scene took is let go once the scene that decoded it is left: the introduction left for
// the book frees the level's pictures.
TEST_F(PicturePreloadTest, PicturesNoSceneTookAreLetGoWithTheSceneThatDecodedThem) {
    if (!packageBuilt()) GTEST_SKIP() << "the asset package is not built";
    zv::TextureCache& cache = zv::TextureCache::instance();
    cache.removeAllTextures();
    RunningLevel = 40;
    goToIntroduction();
    advance(2.0);
    ASSERT_TRUE(cache.isDecodedAhead("RF_bg.png"));
    const size_t withAhead = cache.pixelBytes();
    goToLevelBook(SceneChange::fade(0.5f));
    advance(0.2);  // mid-change: the introduction is still on the stage, and keeps them
    EXPECT_TRUE(cache.isDecodedAhead("RF_bg.png"));
    advance(1.0);
    for (const char* picture : picturesOfScene("RingFinding1", false)) EXPECT_FALSE(cache.isDecodedAhead(picture)) << picture;
    EXPECT_FALSE(cache.getTextureForKey("RF_bg.png"));
    EXPECT_LT(cache.pixelBytes(), withAhead);
}
// Decoded ahead during the introduction, the first scene's pictures are not the introduction's own
// (which the level holds for its later scenes): they go when the level's second scene comes.
TEST_F(PicturePreloadTest, TheFirstScenesPicturesGoWhenTheLevelsSecondSceneComes) {
    if (!packageBuilt()) GTEST_SKIP() << "the asset package is not built";
    zv::TextureCache& cache = zv::TextureCache::instance();
    cache.removeAllTextures();
    RunningLevel = 40;
    goToIntroduction();
    advance(2.0);
    ASSERT_TRUE(cache.isDecodedAhead("RF_CARPET.png"));
    goToFirstSceneOfLevel(40);
    advance(1.0);
    ASSERT_TRUE(cache.getTextureForKey("RF_CARPET.png"));
    ASSERT_TRUE(goToScene("RingFinding2", SceneChange::fade(0.5f)));
    advance(1.0);
    EXPECT_FALSE(cache.getTextureForKey("RF_CARPET.png"));  // only the first scene drew it

    EXPECT_TRUE(cache.getTextureForKey("IntroScreen_BG.png"));  // the introduction's, held for the level
}
// Like a picture decoded when asked for, one decoded ahead is taken back after the cache is
// emptied while its scene still shows it, not decoded a second time.
TEST_F(PicturePreloadTest, APictureDecodedAheadIsTakenBackAfterAPurgeWhileShown) {
    if (!packageBuilt()) GTEST_SKIP() << "the asset package is not built";
    zv::TextureCache& cache = zv::TextureCache::instance();
    cache.removeAllTextures();
    RunningLevel = 40;
    goToIntroduction();
    advance(2.0);
    ASSERT_TRUE(cache.isDecodedAhead("RF_bg.png"));
    goToFirstSceneOfLevel(40);
    frames(1);
    const zv::Texture* shown = cache.getTextureForKey("RF_bg.png");
    ASSERT_NE(shown, nullptr);
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("RF_bg.png"), shown);
}
}  // namespace
