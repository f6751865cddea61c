/*
 * Checks that figures created through CachedSkeletonAnimation are parsed once and that later nodes
 * borrow the parsed data. The fixture writes two tiny figures to disk and presets two counters in
 * the key-value store; the tests then call create and read back the store's keys, the log lines
 * and the node itself. SpineIndex holds the next free slot, and SpineResetData the next number
 * under which an atlas name is noted. Both must be set before the first create, because the tests
 * expect exact values counted on from them.
 */
#include "core/SkeletonDataCache.hpp"

#include "engine/render/Image.hpp"
#include "tests/app/AppFixture.hpp"

namespace {
// A one-bone figure with one picture, written into a private asset folder.
class SkeletonCacheTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_assets = dataDir() / "assets";
        std::filesystem::create_directories(m_assets / "Ombrel");
        zv::FileUtils::instance().setAssetRoot(m_assets.string());
        for (const char* name : {"Figure", "Other"}) {
            std::ofstream(m_assets / "Ombrel" / (std::string(name) + ".json"))
                << R"({"bones":[{"name":"root"}],"slots":[{"name":"body","bone":"root","attachment":"body"}],)"
                   R"("skins":[{"name":"default","attachments":{"body":{"body":{"width":4,"height":4}}}}],)"
                   R"("animations":{"Idle":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":10}]}}}}})";
            std::ofstream(m_assets / "Ombrel" / (std::string(name) + ".atlas"))
                << "\n" << name << ".png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nbody\n"
                << "  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n  index: -1\n";
            // Four bytes for each of 4 x 4 pixels, 64 in all; the picture agrees with the size the
            // atlas text declares.
            const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
            const std::vector<uint8_t> png = zv::encodePng(4, 4, pixels.data(), true);
            std::ofstream(m_assets / "Ombrel" / (std::string(name) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        // The first figure cached therefore takes slot 1 and key "1000", the second slot 2 and key
        // "1001".
        store().setIntegerForKey("SpineIndex", 1);
        store().setIntegerForKey("SpineResetData", 1000);
    }
    std::filesystem::path m_assets;
};
}  // namespace

TEST_F(SkeletonCacheTest, TwoSkeletonsFromOneAtlasParseOnceAndShareTheData) {
    zv::Ref<CachedSkeletonAnimation> first = CachedSkeletonAnimation::create("Figure.json", "Figure.atlas", 1.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(logsContaining("1 Created From File index"), 1u);
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_Figure.atlas"));
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Figure.atlas"), 1);
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 2);
    EXPECT_EQ(store().getStringForKey("1000"), "Figure.atlas");
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1001);
    // The cache owns the data and the node only borrows it, so the raw pointer taken below
    // outlives the node.
    EXPECT_FALSE(first->ownsSkeletonData());

    zv::skeleton::SkeletonData* data = first->getSkeletonData();
    first.reset();  // destroying the first keeps the data for the second
    zv::Ref<CachedSkeletonAnimation> second = CachedSkeletonAnimation::create("Figure.json", "Figure.atlas", 1.0f);
    ASSERT_TRUE(second);
    EXPECT_EQ(logsContaining("Figure.atlas Created From Cache Animations"), 1u);
    // Still one: the second create added no parse of its own.
    EXPECT_EQ(logsContaining("Created From File index"), 1u);
    EXPECT_EQ(second->getSkeletonData(), data);
    EXPECT_NE(second->findAnimation("Idle"), nullptr);
    EXPECT_EQ(cachedSkeletonData(1), data);

    ASSERT_TRUE(CachedSkeletonAnimation::create("Other.json", "Other.atlas", 1.0f));
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_Other.atlas"), 2);
    EXPECT_EQ(store().getStringForKey("1001"), "Other.atlas");
}

TEST_F(SkeletonCacheTest, MissingFilesGiveNoNodeAndCacheNothing) {
    EXPECT_FALSE(CachedSkeletonAnimation::create("Nobody.json", "Nobody.atlas", 1.0f));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Nobody.atlas"));
    // A failed load must not use up a slot.
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
}

TEST_F(SkeletonCacheTest, AFullTableKeepsSkeletonsWorkingWithoutCachingThem) {
    // Slots run below kSkeletonCacheSlots, so a next index equal to it means that none is free.
    store().setIntegerForKey("SpineIndex", kSkeletonCacheSlots);
    zv::Ref<CachedSkeletonAnimation> node = CachedSkeletonAnimation::create("Figure.json", "Figure.atlas", 1.0f);
    ASSERT_TRUE(node);
    // With no slot to hold the data, the node has to own it and free it itself.
    EXPECT_TRUE(node->ownsSkeletonData());
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_Figure.atlas"));
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), kSkeletonCacheSlots);
    ASSERT_TRUE(CachedSkeletonAnimation::create("Figure.json", "Figure.atlas", 1.0f));
    // Once for each create: the first left nothing behind, so the second meets the same full
    // table.
    EXPECT_EQ(logsContaining("cache full"), 2u);
}
