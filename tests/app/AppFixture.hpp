#pragma once
// The game fixture as the app-frame tests want it: a process that has never launched (the store
// is empty, not even the launch's skeleton-cache keys), the texture cache purged, and a few readers.
#include <fstream>
#include <string>

#include "engine/render/TextureCache.hpp"
#include "tests/support/GameFixture.hpp"

class AppFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        zv::UserDefault::instance().reset();
        zv::TextureCache::instance().removeAllTextures();
        zv::Trace::instance().clear();
    }
    [[nodiscard]] zv::UserDefault& store() { return zv::UserDefault::instance(); }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return writableDir(); }
    /// Log lines in the trace that contain `text`.
    [[nodiscard]] size_t logsContaining(const std::string& text) const {
        size_t n = 0;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("log")) n += e->str("text").find(text) != std::string::npos;
        return n;
    }
};
