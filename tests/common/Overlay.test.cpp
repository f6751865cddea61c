// The activity overlay (level and skip buttons, the skip reward) and the level photo.
#include <gtest/gtest.h>

#include <fstream>

#include "core/Navigation.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "common/CapturePhoto.hpp"
#include "common/CommonBotton.hpp"
#include "engine/render/Image.hpp"
#include "popups/ExitPopup.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/TestActivity.hpp"

using namespace zv;

namespace {
// Reads the whole file as raw bytes. A file that can't be opened gives an empty vector, not an
// error, so callers check the size before indexing.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// PNG stores its integers with the most significant byte first. Each byte is widened to uint32_t
// before the shift, because shifting a promoted int by 24 could reach its sign bit. The caller
// must make sure that at + 3 is still inside the vector.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
}  // namespace

class OverlayTest : public GameFixture {
protected:
    TestActivity* activity = nullptr;
    // The base fixture has to be ready before a layer can be run. Starting on level 39 is what
    // makes 40 the level that the reward test expects to see unlocked.
    void SetUp() override {
        GameFixture::SetUp();
        RunningLevel = 39;
        activity = runLayer<TestActivity>();
    }
    // The centre is worked out at each call, so the tap follows the button wherever the layout has
    // put it.
    Vec2 skipAt() const { return Harness::centreOf(activity->overlay()->skipButton()); }
    Vec2 levelAt() const { return Harness::centreOf(activity->overlay()->levelButton()); }
    // Requests are counted in the trace of host calls, so the tests can tell one tap from two
    // without a real video.
    size_t videoRequests() const { return countWhere("host", "method", "showVideoAd"); }
};

TEST_F(OverlayTest, SkipButtonIsHiddenForTwoSecondsAndDoesNothingThen) {
    EXPECT_FALSE(activity->overlay()->skipButton()->isVisible());
    // 1.5 s is still within the hidden time, and the tap lands exactly where the button will be.
    // The later 0.6 s brings the total past 2 s, so the same tap then counts.
    advance(1.5);
    tap(skipAt());
    frames(1);
    EXPECT_EQ(videoRequests(), 0u);
    advance(0.6);
    EXPECT_TRUE(activity->overlay()->skipButton()->isVisible());
    tap(skipAt());
    EXPECT_EQ(videoRequests(), 1u);
    // The request leaves behind the name of the flag that the reward is meant for. The reward test
    // reads that same key.
    EXPECT_EQ(UserDefault::instance().getStringForKey("TempItem"), "VideoWatchToSkipLevel");
}

TEST_F(OverlayTest, RewardIsPolledUntilItArrivesThenTheNextIntroductionOpens) {
    advance(2.1);
    tap(skipAt());
    advance(5.0);  // the video was closed without a reward: nothing happens, the poll goes on
    EXPECT_EQ(RunningLevel, 39);
    // The one scene entered is the activity's own, so no change of scene has happened yet.
    EXPECT_EQ(scenesEntered().size(), 1u);
    advance(0.5);
    tap(skipAt());  // each tap asks again
    EXPECT_EQ(videoRequests(), 2u);

    // The reward comes in through the host callback. One frame is enough for the poll to notice
    // it, hide the button and stop the effects.
    hostcb::getReward();
    frames(1);
    EXPECT_FALSE(activity->overlay()->skipButton()->isVisible());
    // The default passed is true, so a missing key would fail here. The check passes only if false
    // was really stored.
    EXPECT_FALSE(UserDefault::instance().getBoolForKey("VideoWatchToSkipLevel", true));
    EXPECT_EQ(trace().count("effects-stop-all"), 1u);
    // The unlock is not written in the same frame as the reward; it follows within the next
    // quarter second, together with the new scene.
    EXPECT_FALSE(UserDefault::instance().getBoolForKey(unlockKey(40)));

    advance(0.25);
    EXPECT_TRUE(UserDefault::instance().getBoolForKey(unlockKey(40)));
    EXPECT_EQ(RunningLevel, 40);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "IntroductionScreen");
    EXPECT_EQ(lastScene()->str("transition"), "none");
}

TEST_F(OverlayTest, LevelButtonOpensOneExitPopupOverTheActivity) {
    tap(levelAt());
    tap(levelAt());  // within the tap effect: ignored
    frames(1);
    // The popup is searched for in the whole tree, and the count is asserted before popups[0] is
    // used.
    auto popups = harness().findAll([](Node* n) { return dynamic_cast<ExitPopup*>(n) != nullptr; });
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getParent(), activity);
    EXPECT_EQ(popups[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(popups[0]->getTag(), 555);
    EXPECT_TRUE(activity->isPaused());
}

TEST_F(OverlayTest, AnOpenFrameLetsTouchesPassUnclaimed) {
    // The flag is a global that the overlay consults. Waiting 2.1 s first rules out the hidden
    // time as the reason why the skip tap does nothing.
    frame_open = true;
    advance(2.1);
    tap(levelAt());
    tap(skipAt());
    frames(1);
    EXPECT_EQ(findOf<ExitPopup>(), nullptr);
    EXPECT_EQ(videoRequests(), 0u);
}

TEST_F(OverlayTest, TwoCapturesLeaveFourHiddenTitlesAndOneOpaquePhoto) {
    ASSERT_TRUE(packageBuilt());
    activity->setScaleX(0.8f);  // squeezed as on a wide screen
    advance(2.1);
    activity->CapturePhoto();
    // The second capture neither reuses nor removes the sprites of the first. Each capture adds
    // one title and one name banner, so two captures leave 2 x 2 = 4 sprites, all hidden again.
    activity->CapturePhoto();

    // The capture has to put the squeeze back, or the activity would be drawn at the wrong width
    // afterwards.
    EXPECT_FLOAT_EQ(activity->getScaleX(), 0.8f);
    EXPECT_FALSE(activity->overlay()->isVisible());
    auto titles = findSprites("SaveImage_GameTitle.png");
    auto names = findSprites("SaveImage_ViewTitle.png");
    ASSERT_EQ(titles.size() + names.size(), 4u);
    for (auto* s : titles) EXPECT_FALSE(s->isVisible());
    for (auto* s : names) EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(titles[0]->getPosition(), (Vec2{824, 668}));
    EXPECT_EQ(names[0]->getPosition(), (Vec2{0, 0}));
    // Both captures write to the same file name, so there are two write events but a single photo.
    EXPECT_EQ(countWhere("file", "name", kLevelPhotoFile), 2u);

    const auto png = readFile(writableDir() / kLevelPhotoFile);
    // 33 bytes are the 8-byte PNG signature plus the 25-byte IHDR chunk. Width is at offset 16,
    // height at 20 and colour type at 25, so this check covers each header read below.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(bigEndian(png, 16), 1024u);
    EXPECT_EQ(bigEndian(png, 20), 768u);
    EXPECT_EQ(png[25], 2);  // colour type RGB: no alpha
    auto decoded = decodePng(png, kLevelPhotoFile);
    ASSERT_TRUE(decoded.has_value());
    // The photo is unsqueezed: the background reaches both edges.
    const auto brightness = [&](int x, int y) {
        // Pixels are four bytes each in rows of 1024. The sum of the first three ranges from 0 for
        // black to 765 for white.
        const uint8_t* p = &decoded->pixels[(size_t(y) * 1024 + x) * 4];
        return p[0] + p[1] + p[2];
    };
    // If the 0.8 squeeze were still in the photo, the picture would be about 819 pixels wide and
    // could not reach both edges.
    EXPECT_GT(brightness(2, 384), 30);
    EXPECT_GT(brightness(1021, 384), 30);

    std::filesystem::create_directories(shotsDir());
    // Overwriting lets the test run again with the picture of an earlier run still in place.
    std::filesystem::copy_file(writableDir() / kLevelPhotoFile, shotsDir() / "level_photo.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::printf("picture: %s\n", (shotsDir() / "level_photo.png").c_str());
}

// The longest ritual names, in either language, stay on the photo's name banner (580 wide, its
// tip narrowing from 520).
TEST_F(OverlayTest, TheRitualNameStaysOnItsBanner) {
    ASSERT_TRUE(packageBuilt());
    for (const bool hindi : {false, true}) {
        SCOPED_TRACE(hindi ? "hi" : "en");
        isHindi = hindi;
        RunningLevel = 40;
        activity->CapturePhoto();
        // Banners of earlier captures stay in the tree, so the last match is the one made by this
        // pass.
        const Sprite* banner = findSprites("SaveImage_ViewTitle.png").back();
        const Label* name = findLabel(ViewName());
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(name->getParent(), banner);
        // The label is a child of the banner, so its box is measured in the banner's own
        // coordinates. The limit of 560 lies between the full width and the start of the tip.
        EXPECT_LE(name->getBoundingBox().maxX(), 560.0f);
        EXPECT_GE(name->getBoundingBox().minY(), 0.0f);
        EXPECT_LE(name->getBoundingBox().maxY(), banner->getContentSize().height);
    }
}
