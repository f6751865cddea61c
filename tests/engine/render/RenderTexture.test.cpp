// Render targets and the photo they save; textures and frames from files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/engine/render/SceneRendering.hpp"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Exercises the path of pictures between disk and memory: a render target saved as PNG, and PNG
// files loaded as textures, sprites and sheet frames. Each test gets a scratch directory, with
// FileUtils pointed at folders inside it and the shared texture, frame and trace singletons
// emptied first, so nothing loaded earlier answers for a file written here. Tests write their
// files after SetUp and then load them by bare name through the caches or Sprite.
class FilesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running at the same time out of each
        // other's files.
        m_dir = fs::temp_directory_path() / ("zv_render_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "assets");
        FileUtils::instance().setAssetRoot((m_dir / "assets").string());
        FileUtils::instance().setSearchPaths({});
        // Only assets is created above. The save test expects its file to appear under writable,
        // so that folder has to come from the code being tested.
        FileUtils::instance().setWritablePath((m_dir / "writable").string() + "/");
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeAllSpriteFrames();
        Trace::instance().clear();
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        fs::remove_all(m_dir);
    }
    // An existing file of the same name is replaced. The temporary stream closes at the end of its
    // statement, so the picture is complete on disk when this returns.
    void writePicture(const std::string& name, Color4B color, int w = 4, int h = 4) {
        Ref<Texture> t = testpics::solidTexture(w, h, color);
        const auto png = encodePng(w, h, t->pixels(), true);
        std::ofstream(m_dir / "assets" / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                       static_cast<std::streamsize>(png.size()));
    }
    fs::path m_dir;
};

TEST_F(FilesFixture, RenderTextureSavesTheDesignFrameAsRgbPng) {
    testpics::PoolDrain drain;
    RenderTexture* rt = RenderTexture::create(1024, 768);
    ASSERT_TRUE(rt);
    Ref<Node> layer = Node::create();
    Sprite* corner = Sprite::createWithTexture(testpics::solidTexture(100, 50, {255, 0, 0, 255}));
    // With y up, anchor (0, 1) is the sprite's top-left corner, so the 100 × 50 sprite fills
    // framebuffer columns 0 to 99 and rows 0 to 49.
    corner->setAnchorPoint({0, 1});
    corner->setPosition(0, 768);  // top-left corner of the frame
    layer->addChild(corner);
    rt->begin();
    rt->visit(layer.get());
    rt->end();
    // Upright: the sprite is in the first rows.
    EXPECT_TRUE(rt->getFramebuffer().at(10, 10) == Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->getFramebuffer().at(10, 700).a, 0) << "starts transparent";

    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    const fs::path file = m_dir / "writable" / "Image_Save.png";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A PNG's 8-byte signature and 25-byte IHDR chunk make 33 bytes. The colour type sits at 8 + 8
    // + 4 + 4 + 1 = 25, after the chunk's length and type, width, height and bit depth.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[25], 2) << "colour type RGB, no alpha channel";
    const auto image = decodePng(bytes, "Image_Save.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 768);
    EXPECT_EQ(image->pixels[(700 * 1024 + 10) * 4 + 3], 255) << "transparent areas are saved as black";
    EXPECT_EQ(image->pixels[(10 * 1024 + 10) * 4], 255);

    // Saving leaves a trace event that carries the name as passed, not the full path, and the
    // exact file size.
    const TraceEvent* event = Trace::instance().last("file");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->str("name"), "Image_Save.png");
    EXPECT_EQ(event->num("bytes"), static_cast<double>(bytes.size()));
}

TEST_F(FilesFixture, TextureCacheSharesUntilPurgedThenRereads) {
    testpics::PoolDrain drain;
    writePicture("photo.png", {255, 0, 0, 255});
    Texture* first = TextureCache::instance().addImage("photo.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(TextureCache::instance().addImage("photo.png"), first);
    // Same name, new content: red 255 below proves the file was not read again.
    writePicture("photo.png", {0, 0, 255, 255});
    EXPECT_EQ(TextureCache::instance().addImage("photo.png")->pixels()[0], 255) << "still the cached picture";
    TextureCache::instance().removeAllTextures();
    Texture* reread = TextureCache::instance().addImage("photo.png");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->pixels()[0], 0);
    EXPECT_EQ(reread->pixels()[2], 255);
    // Frames named after a file follow the purge as well.
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("photo.png")->getTexture(), reread);
}

TEST_F(FilesFixture, MissingOrDamagedPicturesGiveEmptySpritesAndALogLine) {
    testpics::PoolDrain drain;
    // This file exists but cannot be decoded, while missing.png fails earlier, at opening. Both
    // must end the same way.
    std::ofstream(m_dir / "assets" / "broken.png") << "not a picture";
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    setLogToStderr(false);
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so lines[0] comes from this name's addImage call.
        lines.clear();
        EXPECT_EQ(TextureCache::instance().addImage(name), nullptr);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find(name), std::string::npos);
        Sprite* sprite = Sprite::create(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), (Size{0, 0}));
    }
    setLogSink(nullptr);
    setLogToStderr(true);
}

TEST_F(FilesFixture, SheetFramesAndFileFallback) {
    testpics::PoolDrain drain;
    writePicture("sheet.png", {0, 255, 0, 255}, 64, 32);
    // The 64 × 32 sheet holds leaf and turned, but bad would reach x = 60 + 20 = 80, past the
    // right edge, so two frames are counted.
    std::ofstream(m_dir / "assets" / "sheet.txt") << "# name x y w h [rotated]\nleaf 0 0 20 10\nturned 32 0 10 20 1\nbad 60 0 20 20\n";
    setLogToStderr(false);
    EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.txt", "sheet.png"), 2);
    setLogToStderr(true);
    Sprite* leaf = Sprite::createWithSpriteFrameName("leaf");
    EXPECT_EQ(leaf->getContentSize(), (Size{20, 10}));
    EXPECT_TRUE(SpriteFrameCache::instance().getSpriteFrameByName("turned")->isRotated());
    // No sheet defines this name, so the lookup falls back to the file and makes a frame of the
    // whole picture, hence 8 × 6.
    writePicture("RF_light_1.png", {255, 255, 0, 255}, 8, 6);
    Sprite* light = Sprite::createWithSpriteFrameName("RF_light_1.png");
    EXPECT_EQ(light->getContentSize(), (Size{8, 6}));
}

}  // namespace
}  // namespace zv
