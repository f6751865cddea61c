#pragma once
// What the menu tests share: the game fixture plus the book's read-outs.
#include <cmath>

#include "bridge/HostChannel.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/storage/UserDefault.hpp"
#include "menus/LevelScreen3.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/GrownUpGateSteps.hpp"

/// A host that reports a newer version of the app on every check.
class NewVersionHost : public HostChannel {
public:
    bool callVoid(const HostCall&) override { return true; }
    std::optional<bool> callBool(const HostCall& call) override {
        return call.method == "CheckInstalledAppVersion" ? std::optional<bool>(true) : std::nullopt;
    }
};

class MenusTest : public GameFixture {
protected:
    void TearDown() override {
        setHostChannel(nullptr);
        GameFixture::TearDown();
    }
    /// The scene entered last (its layer's name), or empty.
    [[nodiscard]] std::string lastSceneName() const {
        const zv::TraceEvent* e = zv::Trace::instance().last("scene");
        return e ? e->str("name") : std::string();
    }
    [[nodiscard]] size_t urlsOpened() const { return zv::Trace::instance().count("url"); }
    void SetUp() override {
        GameFixture::SetUp();
        if (!packageBuilt()) GTEST_SKIP() << "asset package not built";
        // The layout every launch sets up (the wide-screen squeeze and the edge inset).
        isIphone5 = true;
        I5_Width = 120;
        zv::UserDefault::instance().setIntegerForKey("SpineIndex", 1);
    }
    /// Where a node's anchor lies on screen (its layer may be squeezed).
    static zv::Vec2 screenPoint(const zv::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    void tapAt(const zv::Node* node) { harness().tap(screenPoint(node)); }
    static void unlock(int level) {
        auto& store = zv::UserDefault::instance();
        store.setBoolForKey("Level_" + std::to_string(level) + "_Unlocked", true);
        store.flush();
    }
    /// Opens the book and waits for its automatic opening to settle on the level spread.
    LevelScreen3* openBook() {
        LevelScreen3* book = runLayer<LevelScreen3>();
        EXPECT_TRUE(harness().advanceUntil([&] { return book->spreadIndex() == 2 && book->activeSheet() < 0; }, 5.0));
        advance(1.1);  // touch comes back
        return book;
    }
    static bool isWhite(const zv::Node* node) { return node->getColor() == zv::Color3B{255, 255, 255}; }
    /// Where an entry of the book lies on screen (through its sheet's 3-D turn and the tilt).
    static zv::Vec2 onScreen(const zv::Node* node) {
        const zv::Size s = node->getContentSize();
        const zv::Vec4 p = node->getNodeToWorldTransform().apply({s.width / 2, s.height / 2, 0, 1});
        const float eye = 384.0f / std::tan(30.0f * 3.14159265f / 180.0f);
        const float k = eye / (eye - p.z);
        return {512 + (p.x - 512) * k, 384 + (p.y - 384) * k};
    }
};
