#pragma once
// A fresh game process for app tests: empty store in a temporary folder, the built asset
// package, launch values of every global, silent audio, an empty trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Globals.hpp"
#include "app/SkeletonDataCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/testing/Harness.hpp"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_data = std::filesystem::temp_directory_path() /
                 ("zv-app-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_data);
        std::filesystem::create_directories(m_data);
        auto& files = zv::FileUtils::instance();
        files.setAssetRoot(ZV_PACKAGE_DIR);
        files.setSearchPaths({"Ombrel", "MP3"});
        files.setWritablePath(m_data.string());
        zv::UserDefault::instance().setDirectory(m_data.string());
        zv::UserDefault::instance().reload();
        zv::AudioEngine::instance().reset();
        zv::TextureCache::instance().removeAllTextures();
        resetGlobals();
        resetSkeletonDataCache();
    }
    void TearDown() override {
        resetSkeletonDataCache();
        std::filesystem::remove_all(m_data);
    }
    [[nodiscard]] zv::UserDefault& store() { return zv::UserDefault::instance(); }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return m_data; }
    /// The trace lines of one kind as their JSON text, for compact expectations.
    [[nodiscard]] size_t logsContaining(const std::string& text) const {
        size_t n = 0;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("log")) n += e->str("text").find(text) != std::string::npos;
        return n;
    }

    zv::Harness m_harness;  // resets the director and the trace

private:
    std::filesystem::path m_data;
};
