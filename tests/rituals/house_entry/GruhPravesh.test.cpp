// The house entry: the kalash, the zoom, the two taps on the bride's foot, the rice, the
// compliment and Done; the hint voices that give way to the narrator; wide screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/CommonBotton.hpp"
#include "common/HintAnimation.hpp"
#include "core/Navigation.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/render/TextureCache.hpp"
#include "rituals/house_entry/GruhPravesh.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

namespace {
constexpr const char* kFootVoice = "Help the bride to tilt a Kalash (pot) laden with rice using her right foot .mp3";
constexpr const char* kKalashVoice = "Tap on the Kalash.mp3";
constexpr const char* kCompliment = "Well done you helped her to practice this ritual nicely.mp3";
constexpr Vec2 kFootTap{459, 590};  // where the hint points, inside the foot's rectangle
constexpr Rect kFoot{400, 530, 125, 175};
}  // namespace

class GruhPraveshTest : public GameFixture {
protected:
    GruhPravesh* scene = nullptr;

    void open() {
        RunningLevel = 39;
        scene = runLayer<GruhPravesh>();
        ASSERT_NE(scene, nullptr);
    }
    void tapKalash() { tap(Harness::centreOf(scene->kalash())); }
    /// Kalash, the zoom, the foot lifted and the kick.
    void playToTheKick() {
        tapKalash();
        advance(1.05);
        tap(kFootTap);
        tap(kFootTap);
    }
    size_t played(const std::string& file) const {
        const auto all = effectsPlayed();
        return static_cast<size_t>(std::count(all.begin(), all.end(), file));
    }
    bool tapHandAt(Vec2 at) const {
        Sprite* hand = scene->hints()->tapHand();
        return hand->isVisible() && hand->getPosition() == at;
    }
};

TEST_F(GruhPraveshTest, PlaysFromTheKalashToTheLevelCompletePopup) {
    open();
    advance(0.5);
    EXPECT_EQ(scene->stage(), GruhPravesh::Untouched);
    tapKalash();
    EXPECT_EQ(scene->stage(), GruhPravesh::CloseUp);
    EXPECT_EQ(effectsPlayed().back(), "main panel tap.mp3");
    advance(1.0);
    // The zoom lands exactly: the foot's tests ask for scale 1.
    EXPECT_EQ(scene->closeUpLayer()->getScale(), 1.0f);
    EXPECT_EQ(scene->closeUpLayer()->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(scene->entranceLayer()->getScale(), 6.0f);

    tap(kFootTap);
    EXPECT_EQ(scene->stage(), GruhPravesh::FootLifted);
    EXPECT_NE(findSprite("GrahPraweshLegL2.png"), nullptr);
    advance(1.3);
    EXPECT_TRUE(tapHandAt({459, 590}));

    tap(kFootTap);
    EXPECT_EQ(scene->stage(), GruhPravesh::KalashTipped);
    EXPECT_EQ(effectsPlayed().back(), "rice pour.mp3");
    // The tipped kalash at its own size; the kicking leg in front of it for half a second.
    EXPECT_EQ(scene->kalash()->getContentSize(), (Size{250, 200}));
    EXPECT_EQ(scene->kalash()->getPosition(), (Vec2{518, 354}));
    EXPECT_EQ(scene->legL()->getLocalZOrder(), 2);
    advance(0.55);
    EXPECT_EQ(scene->legL()->getLocalZOrder(), 0);
    advance(1.0);
    // The kick's frames end on the resting foot, not back on the kick.
    EXPECT_EQ(scene->legL()->getNumberOfRunningActions(), 0u);
    EXPECT_NE(findSprite("GrahPraweshLegL1.png"), nullptr);
    EXPECT_EQ(findSprite("GrahPraweshLegL3.png"), nullptr);
    EXPECT_NE(findSprite("GrahPraweshChokha5.png"), nullptr);

    advance(0.6);  // 2 s after the kick, and the phase shower's 0.1 s
    EXPECT_EQ(played(kCompliment), 1u);
    EXPECT_EQ(played("PhaseCompleted.mp3"), 1u);

    // Done is not there until it has grown in, and it grows in only after the compliment.
    tap(Harness::centreOf(scene->done()));
    advance(1.0);
    EXPECT_EQ(scene->done()->getScale(), 0.0f);
    EXPECT_EQ(trace().count("effects-pause-all"), 0u);
    advance(6.0);
    EXPECT_GE(scene->done()->getScale(), 1.0f);
    const TraceEvent* compliment = nullptr;
    for (const TraceEvent* e : trace().ofKind("effect"))
        if (e->str("file") == kCompliment) compliment = e;
    ASSERT_NE(compliment, nullptr);
    EXPECT_NE(AudioEngine::instance().getEffectState(static_cast<unsigned>(compliment->num("id"))),
              EffectState::Playing);

    // Further taps after the kick change nothing: completion happens once.
    tap(kFootTap);
    tapKalash();
    EXPECT_EQ(played(kCompliment), 1u);
    EXPECT_EQ(played("main panel tap.mp3"), 3u);

    tap(Harness::centreOf(scene->done()));
    advance(1.0);
    EXPECT_TRUE(std::filesystem::exists(writableDir() / "Image_Save.png"));
    EXPECT_TRUE(UserDefault::instance().getBoolForKey(unlockKey(40)));
    EXPECT_FALSE(scene->overlay()->isVisible());
    tap(Harness::centreOf(scene->done()));  // the scene's touches are off now
    advance(1.0);
    EXPECT_EQ(trace().count("effects-pause-all"), 1u);
}

TEST_F(GruhPraveshTest, HintVoicesGiveWayToTheNarrator) {
    // The opening voice starts at 1.0 s and keeps the narrator busy for 3.25 s; the close-up's
    // hint comes 2 s after the kalash tap, its voice only when the narrator is free.
    struct Case {
        const char* name;
        double kalashAt;  // < 0: never tapped
        size_t kalashVoices, footVoices;
    };
    const Case cases[] = {{"tap while the opening speaks", 1.5, 0, 0},
                          {"tap after the opening", 3.0, 0, 1},
                          {"no tap: the kalash hint speaks", -1.0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        open();
        if (c.kalashAt >= 0) {
            advance(c.kalashAt);
            tapKalash();
            advance(2.3);
            EXPECT_TRUE(tapHandAt({459, 590}));  // the hand comes either way
            advance(4.0);
        } else {
            advance(4.6);
            EXPECT_TRUE(tapHandAt({502, 150}));
        }
        EXPECT_EQ(played(kKalashVoice), c.kalashVoices);  // a kalash tap cancels the pending hint
        EXPECT_EQ(played(kFootVoice), c.footVoices);
    }
}

TEST_F(GruhPraveshTest, TheFootHintVoiceEndsWithinItsBusyTime) {
    if (!packageBuilt()) GTEST_SKIP() << "needs the asset package";
    for (bool hindi : {false, true}) {
        SCOPED_TRACE(hindi ? "Hindi" : "English");
        isHindi = hindi;
        const unsigned id = AudioEngine::instance().playEffect(std::string(hindi ? "Hindi_" : "") + kFootVoice);
        advance(5.5);
        EXPECT_EQ(AudioEngine::instance().getEffectState(id), EffectState::Stopped);
    }
}

TEST_F(GruhPraveshTest, TheFootAnswersOnlyOnTheSettledCloseUp) {
    open();
    tap(kFootTap);  // no close-up yet
    EXPECT_EQ(scene->stage(), GruhPravesh::Untouched);
    tapKalash();
    for (double at : {0.2, 0.5, 0.9}) {
        advance(at - (at == 0.2 ? 0.0 : (at == 0.5 ? 0.2 : 0.5)));
        tap(kFootTap);  // mid-zoom
        EXPECT_EQ(scene->stage(), GruhPravesh::CloseUp) << at;
    }
    advance(0.2);
    tap({200, 200});  // beside the foot
    tapKalash();      // the kalash answers only once
    EXPECT_EQ(scene->stage(), GruhPravesh::CloseUp);
    EXPECT_EQ(played("main panel tap.mp3"), 1u);
    tap(kFootTap);
    EXPECT_EQ(scene->stage(), GruhPravesh::FootLifted);
}

TEST_F(GruhPraveshTest, WideScreenKeepsTheKalashWithinReachAndTheBackgroundsCovering) {
    isIphone5 = true;
    viewScaleXValue = 0.6f;  // 20:9
    I5_Width = edgeInsetFor(viewScaleXValue);
    bgScaleXValue = backgroundStretchFor(viewScaleXValue);
    open();
    EXPECT_FLOAT_EQ(scene->getScaleX(), 0.6f);
    const Rect reach = scene->kalashReach();
    EXPECT_GE(reach.size.width, 120.0f);
    EXPECT_GE(reach.size.height, 120.0f);
    const Vec2 centre = Harness::centreOf(scene->kalash());
    EXPECT_TRUE(reach.contains(centre));
    for (const char* file : {"GrahPraweshBG.png", "GrahPraweshBG2.png"}) {
        Sprite* bg = findSprite(file);
        ASSERT_NE(bg, nullptr) << file;
        const Vec2 left = bg->convertToWorldSpace({0, 0});
        const Vec2 right = bg->convertToWorldSpace({bg->getContentSize().width, 0});
        if (std::string(file) == "GrahPraweshBG.png") {
            EXPECT_LE(left.x, 0.5f) << file;
            EXPECT_GE(right.x, 1023.5f) << file;
        }
    }
    tap(centre + Vec2{-55, 55});  // a fingertip beside the little kalash still counts
    EXPECT_EQ(scene->stage(), GruhPravesh::CloseUp);
    advance(1.05);
    Sprite* closeUpBg = findSprite("GrahPraweshBG2.png");
    EXPECT_LE(closeUpBg->convertToWorldSpace({0, 0}).x, 0.5f);
    EXPECT_GE(closeUpBg->convertToWorldSpace({closeUpBg->getContentSize().width, 0}).x, 1023.5f);
    // The foot on screen is where the squeezed rectangle is.
    tap(scene->convertToWorldSpace(kFootTap));
    EXPECT_EQ(scene->stage(), GruhPravesh::FootLifted);
}

TEST_F(GruhPraveshTest, TheDrawnFootLiesInsideTheFootRectangle) {
    if (!packageBuilt()) GTEST_SKIP() << "needs the asset package";
    open();
    Sprite* leg = scene->legL();
    for (const char* file : {"GrahPraweshLegL1.png", "GrahPraweshLegL2.png"}) {
        SCOPED_TRACE(file);
        Texture* texture = TextureCache::instance().addImage(file);
        ASSERT_NE(texture, nullptr);
        const int w = texture->width(), h = texture->height();
        auto opaque = [&](int x, int y) { return texture->pixels()[(static_cast<size_t>(y) * w + x) * 4 + 3] > 128; };
        int bottom = -1;  // the lowest opaque row: the tips of the toes
        for (int y = h - 1; y >= 0 && bottom < 0; --y)
            for (int x = 0; x < w; ++x)
                if (opaque(x, y)) { bottom = y; break; }
        ASSERT_GE(bottom, 0);
        int x0 = w, x1 = -1;
        const int footTop = std::max(0, bottom - 70);  // the foot: the lowest 70 pixel rows
        for (int y = footTop; y <= bottom; ++y)
            for (int x = 0; x < w; ++x)
                if (opaque(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x);
        // Picture pixels (top row first) to the close-up's space: the leg hangs from (521, 768).
        const float left = leg->getPosition().x - w / 2.0f;
        const float top = leg->getPosition().y;
        const Rect foot{left + x0, top - bottom, static_cast<float>(x1 - x0), static_cast<float>(bottom - footTop)};
        EXPECT_GE(foot.minX(), kFoot.minX());
        EXPECT_LE(foot.maxX(), kFoot.maxX());
        EXPECT_GE(foot.minY(), kFoot.minY());
        EXPECT_LE(foot.maxY(), kFoot.maxY());
        const int hx = static_cast<int>(kFootTap.x - left), hy = static_cast<int>(top - kFootTap.y);
        EXPECT_TRUE(opaque(hx, hy)) << "the hint points beside the foot";
    }
}
