#pragma once
// A fresh game session for every test: the director and the trace reset, the globals at their
// launch values, an empty store in a new temporary writable folder, the asset package as the
// file root (search paths "Ombrel", "MP3"), the audio engine and the skeleton cache emptied,
// the random source seeded. Runs layers through the engine harness and finds their nodes.
//
//   class MyScreenTest : public GameFixture {};
//   TEST_F(MyScreenTest, Opens) { auto* screen = runLayer<MyScreen>(); advance(1.0); ... }
//
// Header only: include it from a test folder; it registers nothing. Pictures for people go to
// shotsDir() (ZV_SHOTS_DIR when the test target defines it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneRegistry.hpp"
#include "core/Globals.hpp"
#include "core/SceneFactory.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/testing/Harness.hpp"
#include "engine/text/Label.hpp"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        registerGameScenes();
        m_dir = makeTempDir();
        auto& files = zv::FileUtils::instance();
        files.setAssetRoot(ZV_PACKAGE_DIR);
        files.setSearchPaths({"Ombrel", "MP3"});
        files.setWritablePath(m_dir.string());
        auto& store = zv::UserDefault::instance();
        store.setDirectory(m_dir.string());
        store.reset();
        // What every launch stores before a scene builds a skeleton.
        store.setIntegerForKey("SpineIndex", 1);
        store.setIntegerForKey("SpineResetData", 1000);
        zv::AudioEngine::instance().reset();
        zv::Random::seed(20240601);
        resetSkeletonDataCache();
        m_harness.emplace();  // resets the director and clears the trace
        // As the runner does: effects end after their length of game time.
        m_harness->director().setInputHook([] {
            zv::AudioEngine::instance().update(static_cast<float>(zv::Director::getInstance()->getAnimationInterval()));
        });
    }

    void TearDown() override {
        m_harness.reset();
        resetGlobals();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    /// True when the asset package has been built (tests that look at pictures need it).
    static bool packageBuilt() { return std::filesystem::exists(std::filesystem::path(ZV_PACKAGE_DIR) / "Ombrel"); }

    zv::Harness& harness() const { return *m_harness; }
    zv::Trace& trace() { return zv::Trace::instance(); }
    [[nodiscard]] const std::filesystem::path& writableDir() const { return m_dir; }

    /// Builds T (createLayer<T>: new, init, autorelease), puts it into a new scene and runs it.
    template <class T>
    T* runLayer() {
        T* layer = createLayer<T>();
        EXPECT_NE(layer, nullptr) << "init failed";
        zv::Scene* scene = zv::Scene::create();
        if (layer) scene->addChild(layer);
        runScene(scene);
        return layer;
    }
    /// Runs `scene` (replacing the running one from the next frame).
    zv::Scene* runScene(zv::Scene* scene) { return m_harness->run(scene); }

    void advance(double seconds) { m_harness->advanceSeconds(seconds); }
    void frames(uint64_t count) { m_harness->advanceFrames(count); }
    void tap(zv::Vec2 at) { m_harness->tap(at); }
    /// Taps the centre of `node` on screen.
    void tapNode(const zv::Node* node) { m_harness->tap(zv::Harness::centreOf(node)); }

    /// Sprites in the running scene showing the picture file `file`.
    [[nodiscard]] std::vector<zv::Sprite*> findSprites(const std::string& file) const {
        std::vector<zv::Sprite*> out;
        for (zv::Node* node : m_harness->findAll([&](zv::Node* n) { return showsFile(n, file); }))
            out.push_back(static_cast<zv::Sprite*>(node));
        return out;
    }
    [[nodiscard]] zv::Sprite* findSprite(const std::string& file) const {
        auto all = findSprites(file);
        return all.empty() ? nullptr : all.front();
    }
    /// The first label in the running scene reading exactly `text`.
    [[nodiscard]] zv::Label* findLabel(const std::string& text) const {
        return static_cast<zv::Label*>(m_harness->find([&](zv::Node* n) {
            auto* label = dynamic_cast<zv::Label*>(n);
            return label && label->getString() == text;
        }));
    }
    template <class T>
    [[nodiscard]] T* findOf() const { return m_harness->findOf<T>(); }

    /// Files of the effects started since the trace was cleared, in order.
    [[nodiscard]] std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> files;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("effect")) files.push_back(e->str("file"));
        return files;
    }
    /// Events of `kind` whose string field `key` equals `value`.
    [[nodiscard]] size_t countWhere(std::string_view kind, std::string_view key, const std::string& value) const {
        size_t n = 0;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind(kind)) n += e->str(key) == value ? 1 : 0;
        return n;
    }
    /// Host methods called (the `host` events), in order.
    [[nodiscard]] std::vector<std::string> hostMethods() const {
        std::vector<std::string> methods;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("host")) methods.push_back(e->str("method"));
        return methods;
    }
    /// Names of the scenes entered (the `scene` events), in order.
    [[nodiscard]] std::vector<std::string> scenesEntered() const {
        std::vector<std::string> names;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("scene")) names.push_back(sceneName(*e));
        return names;
    }
    /// The scene a `scene` event names.
    static std::string sceneName(const zv::TraceEvent& event) { return event.str("name", event.str("scene")); }
    [[nodiscard]] const zv::TraceEvent* lastScene() const { return zv::Trace::instance().last("scene"); }

    /// Renders the running scene and saves it as `name` (a PNG) in shotsDir(); returns the path.
    std::string savePicture(const std::string& name) {
        std::filesystem::create_directories(shotsDir());
        const std::string path = (shotsDir() / name).string();
        EXPECT_TRUE(zv::savePng(zv::renderRunningScene(), path)) << path;
        std::printf("picture: %s\n", path.c_str());
        return path;
    }
    static std::filesystem::path shotsDir() {
#ifdef ZV_SHOTS_DIR
        return ZV_SHOTS_DIR;
#else
        return std::filesystem::path(::testing::TempDir()) / "shots";
#endif
    }

private:
    static bool showsFile(zv::Node* node, const std::string& file) {
        auto* sprite = dynamic_cast<zv::Sprite*>(node);
        return sprite && sprite->getTexture() && std::filesystem::path(sprite->getTexture()->name()).filename() == file;
    }

    static std::filesystem::path makeTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zv-game-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        return pattern;
    }

    mutable std::optional<zv::Harness> m_harness;
    std::filesystem::path m_dir;
};
