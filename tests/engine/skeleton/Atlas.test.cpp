/*
 * Feeds atlas text to the parser and checks the pages, regions and texture coordinates it yields,
 * or that it yields nothing for malformed text. Parsing asks a loader callback for each page's
 * picture, so the tests pass blank textures, no loader, or one that returns null, and need no
 * image files. Logging is global state: tests that mute or redirect it put it back before they
 * end.
 */
#include "engine/skeleton/Atlas.hpp"

#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "tests/engine/skeleton/Fixtures.hpp"

namespace zv::skeleton {
namespace {

using testing::armAtlas;
using testing::blankTextures;

TEST(Atlas, ReadsPagesRegionsAndTextureCoordinates) {
    Ref<Atlas> atlas = armAtlas();
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].name, "arm.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    EXPECT_EQ(atlas->pages()[0].height, 32);
    EXPECT_TRUE(atlas->pages()[1].texture);
    // Regions of both pages share one list, and each refers to its page by index.
    ASSERT_EQ(atlas->regions().size(), 4u);

    const AtlasRegion* upper = atlas->findRegion("upper");
    ASSERT_NE(upper, nullptr);
    EXPECT_FALSE(upper->rotated);
    EXPECT_FLOAT_EQ(upper->u1, 0.0f);
    EXPECT_FLOAT_EQ(upper->v1, 0.0f);
    // Pixel edges divided by the page size: 32 / 64 across and 16 / 32 down.
    EXPECT_FLOAT_EQ(upper->u2, 0.5f);
    EXPECT_FLOAT_EQ(upper->v2, 0.5f);

    // Rotated: 16x8 stored as 8 wide, 16 tall on the page.
    const AtlasRegion* lower = atlas->findRegion("lower");
    ASSERT_NE(lower, nullptr);
    EXPECT_TRUE(lower->rotated);
    EXPECT_EQ(lower->width, 16);
    EXPECT_EQ(lower->height, 8);
    EXPECT_FLOAT_EQ(lower->u1, 0.5f);
    // The stored width of 8 counts here, not the region's own 16: (32 + 8) / 64 = 0.625. The width
    // and height fields keep the unrotated size.
    EXPECT_FLOAT_EQ(lower->u2, 0.625f);
    EXPECT_FLOAT_EQ(lower->v2, 0.5f);

    const AtlasRegion* hand = atlas->findRegion("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->originalWidth, 20);
    EXPECT_EQ(hand->originalHeight, 16);
    EXPECT_EQ(hand->offsetX, 4);
    EXPECT_EQ(hand->offsetY, 2);

    const AtlasRegion* dot = atlas->findRegion("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->page, 1);
    EXPECT_EQ(dot->originalWidth, 16);  // orig defaults to size
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(Atlas, AcceptsNewerKeysAndPicksLowestFrameIndex) {
    const char* text = "p.png\nsize:32,32\npma: true\nframe\n bounds: 0,0,8,8\n offsets: 1,1,10,10\n rotate: 90\n"
                       " index: 2\nframe\n xy: 8, 8\n size: 4, 4\n index: 1\n";
    // "bounds" joins xy and size, "offsets" joins the offset and the original size, and a rotation
    // of 90 means the same as true. Both regions are called "frame", with index 2 listed first, so
    // the lookup must go by index and not by file order.
    Ref<Atlas> atlas = Atlas::parse(text, "", "p.atlas", {});
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->pages()[0].premultiplied);
    EXPECT_FALSE(atlas->pages()[0].texture);  // no loader: regions exist, draw nothing
    ASSERT_EQ(atlas->regions().size(), 2u);
    EXPECT_TRUE(atlas->regions()[0].rotated);
    EXPECT_EQ(atlas->regions()[0].originalWidth, 10);
    EXPECT_EQ(atlas->findRegion("frame")->index, 1);
}

TEST(Atlas, MalformedInputFailsCleanly) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"only blank lines", "\n\n  \n"},
        {"page without size", "p.png\nr\n  xy: 0,0\n  size: 1,1\n"},
        {"region without size", "p.png\nsize: 8,8\nr\n  xy: 0,0\n"},
        {"negative xy", "p.png\nsize: 8,8\nr\n  xy: -1,0\n  size: 1,1\n"},
        {"not a number", "p.png\nsize: 8,8\nr\n  xy: a,0\n  size: 1,1\n"},
        {"too few values", "p.png\nsize: 8\n"},
        {"huge page", "p.png\nsize: 99999999,8\n"},
        {"region outside its page", "p.png\nsize: 8,8\nr\n  xy: 4,4\n  size: 8,2\n"},
        {"rotated region outside its page", "p.png\nsize: 8,8\nr\n  rotate: true\n  xy: 0,0\n  size: 2,9\n"},
        {"odd rotation", "p.png\nsize: 8,8\nr\n  rotate: 45\n  xy: 0,0\n  size: 1,1\n"},
        {"property where a page name belongs", "size: 8,8\n"},
    };
    setLogToStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bad entry rejects the whole atlas and gives an empty Ref. For the region outside its
        // page, 4 + 8 = 12 passes the page width of 8.
        EXPECT_FALSE(Atlas::parse(c.text, "", "bad.atlas", blankTextures()));
    }
    setLogToStderr(true);
}

TEST(Atlas, MissingPagePictureIsLoggedAndLoadingGoesOn) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Ref<Atlas> atlas = Atlas::parse("gone.png\nsize: 8,8\nr\n xy: 0,0\n size: 8,8\n", "dir/", "a.atlas",
                                    [](const std::string&) -> Texture* { return nullptr; });
    // Removed before the assertions, because a failing ASSERT returns at once and would leave a
    // sink that refers to the destroyed local vector.
    setLogSink({});
    ASSERT_TRUE(atlas);
    EXPECT_FALSE(atlas->pages()[0].texture);
    // A single line is expected for the one missing picture, and it must name the atlas.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SKELETON: a.atlas:"), std::string::npos) << lines[0];
}

TEST(Atlas, LoadFileReportsAMissingFile) {
    setLogToStderr(false);
    EXPECT_FALSE(Atlas::loadFile("/nonexistent/none.atlas", blankTextures()));
    setLogToStderr(true);
}

}  // namespace
}  // namespace zv::skeleton
