// The farewell played through the harness: the opening seconds, the hand and its locks, every
// relative's voices and cries, the ending with Done, the wide layouts, and the way back to the
// level book when a skeleton cannot be loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "common/CommonBotton.hpp"
#include "core/Navigation.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/storage/UserDefault.hpp"
#include "popups/CompletePopup.hpp"
#include "rituals/farewell/VidayView.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;
using Phase = VidayView::Phase;

namespace {
// Both names are the English takes. The tests put "Hindi_" in front of them to get the Hindi file.
const char* const kCompliment = "Good job you practiced this ritual well, let's move on to the next ritual.mp3";
const char* const kHug = "Tap on her for a hug.mp3";

// These three sounds carry the same name in both languages, so the language check at the end of
// the play test has to leave them out.
bool isCryOrBurst(const std::string& file) {
    return file == "girl cry.mp3" || file == "boy cry.mp3" || file == "PhaseCompleted.mp3";
}
}  // namespace

class VidayViewTest : public GameFixture {
protected:
    // Set by start(). A test that runs the scene another way leaves it null and has to look the
    // layer up with findOf.
    VidayView* view = nullptr;

    // Globals that shape the layer, such as isHindi and the screen values, have to be set before
    // this call. A failed ASSERT_NE leaves only start(), and the calling test goes on.
    void start() {
        RunningLevel = 38;
        view = runLayer<VidayView>();
        ASSERT_NE(view, nullptr);
        frames(1);
    }

    /// Waits until the hand answers (shown and the lock over), then taps it.
    bool tapHandWhenDue(double within = 12.0) {
        // Both conditions are needed because either can come first: after the first tap the hand
        // is back while the lock still runs, and after the hug the lock ends about 2 s before the
        // hand returns. `within` is an upper limit, and on a timeout nothing is tapped.
        if (!harness().advanceUntil([this] { return view->hand()->isVisible() && view->isTouchEnabled(); }, within))
            return false;
        tapNode(view->hand());
        return true;
    }

    /// Index of the next trace event, to read what one tap started.
    size_t mark() const { return Trace::instance().events().size(); }
    // The pointers lead into the trace's own storage, so they hold only until the next event is
    // recorded. Copy ids and file names out before tapping or advancing again.
    std::vector<const TraceEvent*> since(size_t from, std::string_view kind) const {
        std::vector<const TraceEvent*> out;
        const auto& all = Trace::instance().events();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].kind == kind) out.push_back(&all[i]);
        return out;
    }
    size_t skeletonsInScene() const {
        return harness().findAll([](Node* n) { return dynamic_cast<SkeletonAnimation*>(n) != nullptr; }).size();
    }
    bool stopped(unsigned id, size_t from) const {
        for (const TraceEvent* e : since(from, "effect-stop"))
            if (static_cast<unsigned>(e->num("id")) == id) return true;
        return false;
    }

    /// What one relative's five taps started.
    struct Turn {
        // Filled from a search of the whole trace in which the last match wins. Neighbouring
        // relatives have different voices, so a missing voice leaves the previous name here and
        // the comparison fails.
        std::string tilakVoice;
        std::vector<std::string> hugEffects;
        bool criesStoppedByNextTap = false;
    };

    // Plays one relative from arrival to farewell: arrival, tilak, hug, end of the crying, leave.
    // It returns a value, so the checks are EXPECTs; gtest's ASSERTs work only in void functions.
    // A missed tap is therefore reported and the remaining steps still run.
    Turn playRelative() {
        Turn turn;
        EXPECT_TRUE(tapHandWhenDue()) << "arrived";
        EXPECT_TRUE(tapHandWhenDue()) << "tilak due";
        for (const TraceEvent* e : since(0, "effect"))
            if (e->str("file").find("Apply the tilak") != std::string::npos) turn.tilakVoice = e->str("file");
        // The wait is written out instead of using tapHandWhenDue() so that the mark falls between
        // the wait and the tap. Sounds started while waiting are then not counted as the hug's.
        EXPECT_TRUE(harness().advanceUntil([this] { return view->hand()->isVisible() && view->isTouchEnabled(); }, 12));
        size_t at = mark();
        tapNode(view->hand());  // the hug
        std::vector<unsigned> cries;
        for (const TraceEvent* e : since(at, "effect")) {
            turn.hugEffects.push_back(e->str("file"));
            cries.push_back(static_cast<unsigned>(e->num("id")));
        }
        EXPECT_TRUE(harness().advanceUntil([this] { return view->hand()->isVisible() && view->isTouchEnabled(); }, 12));
        at = mark();
        tapNode(view->hand());  // the crying ends
        // The size test comes first and guards the two indexes: with fewer than two effects
        // cries[0] or cries[1] would be read out of range.
        turn.criesStoppedByNextTap = cries.size() == 2 && stopped(cries[0], at) && stopped(cries[1], at);
        EXPECT_TRUE(tapHandWhenDue()) << "ready to leave";
        return turn;
    }
};

TEST_F(VidayViewTest, TheOpeningSecondsIgnoreTapsThenTheBrotherAwaitsTheHand) {
    start();
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_EQ(view->phase(), Phase::BeforeEntrance);
    EXPECT_FALSE(view->hand()->isVisible());
    advance(1.05);
    ASSERT_FALSE(effectsPlayed().empty());
    EXPECT_EQ(effectsPlayed().front(), "Let's begin with most emotional ceremony.mp3");
    EXPECT_EQ(view->phase(), Phase::Arrived);
    advance(2.1);  // 3 s: the bride has walked in and cries
    EXPECT_EQ(effectsPlayed().back(), "girl cry.mp3");
    const Vec2 brideAt = Harness::centreOf(view->bride());
    // Three rounds of 0.5 s from 3.15 s end at 4.65 s, still short of the 5 s at which touches
    // come on.
    for (int k = 0; k < 3; ++k) {  // 3.15 s to 4.65 s
        tap(brideAt);
        tap(view->hand()->getPosition());
        advance(0.5);
    }
    EXPECT_FALSE(view->isTouchEnabled()) << "touches come on at 5 s";
    EXPECT_EQ(view->phase(), Phase::Arrived);

    // The brother arrives at about 5.4 s: the hand shows at the left and only the hand counts.
    ASSERT_TRUE(harness().advanceUntil([this] { return view->hand()->isVisible(); }, 3));
    EXPECT_TRUE(view->isTouchEnabled());
    // Touches are on by now, so these two taps show that position alone decides: neither the bride
    // nor an empty spot moves the phase on.
    tap(brideAt);
    tap({900, 700});
    EXPECT_EQ(view->phase(), Phase::Arrived);
    EXPECT_TRUE(view->hand()->isVisible());
    tapNode(view->hand());
    EXPECT_EQ(view->phase(), Phase::TilakDue);
    EXPECT_FALSE(view->hand()->isVisible());
}

// Takes the two halves of the condition apart: first a visible hand under a running lock, then an
// open lock with the hand still hidden. Each advance stops inside the gap, 2.6 s between 2.4 and
// 2.9, and 2.5 s between 2.1 and 4.1.
TEST_F(VidayViewTest, AHiddenHandOrALockedTouchAdvancesNothing) {
    start();
    ASSERT_TRUE(tapHandWhenDue());  // to the bride: 2.4-s walk, 2.9-s lock
    const Vec2 handAt = Harness::centreOf(view->hand());
    tap(handAt);  // hidden and locked
    EXPECT_EQ(view->phase(), Phase::TilakDue);
    advance(2.6);  // the hand is back beside the bride, the lock still runs
    ASSERT_TRUE(view->hand()->isVisible());
    EXPECT_FALSE(view->isTouchEnabled());
    tapNode(view->hand());
    EXPECT_EQ(view->phase(), Phase::TilakDue);
    EXPECT_TRUE(view->hand()->isVisible());

    ASSERT_TRUE(tapHandWhenDue());  // the tilak
    ASSERT_TRUE(tapHandWhenDue());  // the hug: 2.1-s lock, the hand back only after 4.1 s
    advance(2.5);
    ASSERT_TRUE(view->isTouchEnabled());
    ASSERT_FALSE(view->hand()->isVisible());
    // Taps the place the hand had after the first tap as well as where it is now, so a hidden hand
    // is shown to answer at neither.
    tap(handAt);
    tap(view->hand()->getPosition());
    EXPECT_EQ(view->phase(), Phase::Hugging);
}

class VidayViewPlayTest : public VidayViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VidayViewPlayTest, EveryRelativeHasTheirVoiceAndCriesAndTheMotherEndsTheLevel) {
    isHindi = GetParam();
    const std::string prefix = isHindi ? "Hindi_" : "";
    start();
    // Indexed by relative number less one. Relatives 3 and 5 share a voice, as do 4 and 6.
    const char* const tilak[] = {"Brother", "Grand father", "Maternal uncle", "uncle",
                                 "Maternal uncle", "uncle", "father", "mother"};
    size_t mostSkeletons = 0;
    for (int i = VidayView::kFirstRelative; i <= VidayView::kLastRelative; ++i) {
        SCOPED_TRACE("relative " + std::to_string(i));
        // Stops the test at the first relative who is out of step, since the later rounds would
        // only repeat the same failure.
        ASSERT_EQ(view->relativeCounter(), i);
        const Turn turn = playRelative();
        EXPECT_EQ(turn.tilakVoice, prefix + "Apply the tilak to " + tilak[i - 1] + ".mp3");
        const std::vector<std::string> cries = {i == 8 ? "girl cry.mp3" : "boy cry.mp3", "girl cry.mp3"};
        EXPECT_EQ(turn.hugEffects, cries);
        EXPECT_TRUE(turn.criesStoppedByNextTap);
        // Sampled right after the farewell tap and again 0.2 s later, when the leaving relative
        // and the next one may both be on stage. The limit of 5 is the bride plus two relatives
        // with two skeletons each.
        mostSkeletons = std::max(mostSkeletons, skeletonsInScene());
        // No time passes after the mother's tap, because the checks below expect the compliment
        // and the burst to be the last two sounds played.
        if (i < 8) advance(0.2);
        mostSkeletons = std::max(mostSkeletons, skeletonsInScene());
    }
    EXPECT_LE(mostSkeletons, 5u) << "the bride and at most two relatives' pairs";

    // The mother's farewell tap ends the level while she walks off; no ninth relative.
    EXPECT_EQ(view->relativeCounter(), VidayView::kLevelComplete);
    EXPECT_EQ(TotalViewPlay, 1);
    const auto effects = effectsPlayed();
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[effects.size() - 2], prefix + kCompliment);
    EXPECT_EQ(effects.back(), "PhaseCompleted.mp3");
    // Six seconds is time enough for a figure that was going to be removed to be gone. The
    // father's, number 7, serves as the contrast.
    advance(6.0);
    EXPECT_NE(view->walker(8), nullptr) << "her figures stay";
    EXPECT_NE(view->withBride(8), nullptr);
    EXPECT_TRUE(view->walker(8)->isVisible());
    EXPECT_EQ(view->withBride(7), nullptr);

    std::set<std::string> voices;
    for (const std::string& file : effectsPlayed())
        if (!isCryOrBurst(file)) voices.insert(file);
    // rfind with position 0 can match only at the start, which makes it a prefix test. Comparing
    // with isHindi checks both ways: no English voice in a Hindi game and no Hindi voice in an
    // English one.
    for (const std::string& file : voices) EXPECT_EQ(file.rfind("Hindi_", 0) == 0, isHindi) << file;
    for (const TraceEvent* e : trace().ofKind("effect-stop")) EXPECT_NE(e->num("id"), 0.0) << "id 0 is no sound";
}

// The generator turns the bool into a readable test name, and gtest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, VidayViewPlayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hindi" : "English"; });

TEST_F(VidayViewTest, TheHugVoiceStopsWhenTheCriesStart) {
    isHindi = true;  // its hug voice outlasts the lock before the hug can be tapped
    start();
    // Two taps, the arrival and the tilak, lead up to the hug, whose voice should be the last
    // effect once the hand is due again.
    for (int step = 0; step < 2; ++step) ASSERT_TRUE(tapHandWhenDue());
    ASSERT_TRUE(harness().advanceUntil([this] { return view->hand()->isVisible() && view->isTouchEnabled(); }, 12));
    // Read now: the trace's events move as it grows.
    ASSERT_EQ(trace().last("effect")->str("file"), std::string("Hindi_") + kHug);
    const auto voice = static_cast<unsigned>(trace().last("effect")->num("id"));
    const size_t at = mark();
    tapNode(view->hand());
    EXPECT_TRUE(stopped(voice, at));
}

TEST_F(VidayViewTest, DoneAnswersOnlyOnceGrownAfterTheComplimentThenSavesThePhotoAndOpensThePopup) {
    start();
    for (int i = VidayView::kFirstRelative; i <= VidayView::kLastRelative; ++i) playRelative();
    ASSERT_EQ(view->relativeCounter(), VidayView::kLevelComplete);
    const Vec2 doneAt = view->done()->getPosition();
    // The compliment lasts about 6.3 s; the popup would pause it, so Done waits it out.
    for (double t = 0; t < 6.0; t += 0.5) {
        EXPECT_FLOAT_EQ(view->done()->getScale(), 0.0f) << t;
        tap(doneAt);
        advance(0.5);
    }
    EXPECT_EQ(findOf<CompletePopup>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(writableDir() / "Image_Save.png"));

    ASSERT_TRUE(harness().advanceUntil([this] { return view->done()->getScale() >= 1.0f; }, 2));
    tapNode(view->done());
    advance(0.3);
    EXPECT_EQ(findOf<CompletePopup>(), nullptr) << "Done pops first";
    advance(0.6);
    EXPECT_TRUE(std::filesystem::exists(writableDir() / "Image_Save.png"));
    ASSERT_NE(findOf<CompletePopup>(), nullptr);
    // Finishing level 38 unlocks the next one, 39.
    EXPECT_TRUE(UserDefault::instance().getBoolForKey(unlockKey(39)));
    EXPECT_FALSE(view->overlay()->isVisible()) << "the photo leaves the overlay out";
}

TEST_F(VidayViewTest, OnEveryScreenTheFirstHandIsShownAndDoneClearsTheLevelButton) {
    struct Case {
        const char* name;
        float squeeze;
        float shift;
    };
    const Case cases[] = {{"4:3, unsqueezed", 1.0f, 0.0f}, {"the design's 0.8", 0.8f, 130.0f},
                          {"16:9", 0.75f, 130.0f}, {"20:9", 0.6f, 130.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pass starts from fresh globals, and the screen values are set before start()
        // builds the layer from them. I5_Width stays at 120 throughout, yet the unsqueezed case
        // expects no shift.
        resetGlobals();
        isIphone5 = true;
        I5_Width = 120;
        viewScaleXValue = c.squeeze;
        bgScaleXValue = 1.44f;
        start();
        EXPECT_FLOAT_EQ(view->shift(), c.shift);
        ASSERT_TRUE(harness().advanceUntil([this] { return view->hand()->isVisible(); }, 8));
        const Vec2 hand = Harness::centreOf(view->hand());
        // The hand's centre keeps 40 units from either edge of the 1024-wide design: 1024 - 40 =
        // 984.
        EXPECT_GT(hand.x, 40.0f);
        EXPECT_LT(hand.x, 984.0f);

        // The background covers the squeezed layer's whole width.
        EXPECT_GE(view->background()->getScaleX() * c.squeeze, 1.0f - 1e-4f);

        const Rect level = view->overlay()->levelButton()->getBoundingBox();
        // Done has scale 0 until it grows in, and an empty box would prove nothing about overlap,
        // so it is measured at full size.
        view->done()->setScale(1.0f);
        const Rect done = view->done()->getBoundingBox();
        EXPECT_FALSE(level.intersects(done));
    }
}

class VidayViewRedirectTest : public VidayViewTest {
protected:
    /// A damaged copy of `file` found before the package's own.
    void breakSkeleton(const std::string& file) {
        const auto dir = writableDir() / "damaged";
        std::filesystem::create_directories(dir);
        // JSON cut off after the first key, so the file is found but cannot be parsed. The
        // temporary stream closes at the end of the statement, which puts the text on disk before
        // anything loads it.
        std::ofstream(dir / file) << "{ \"skeleton\": ";
        // The damaged folder goes first and the two usual ones follow, so other files are still
        // found. Call this before the scene is built.
        FileUtils::instance().setSearchPaths({dir.string(), "Ombrel", "MP3"});
    }
};

TEST_F(VidayViewRedirectTest, ABrotherWhoCannotBeLoadedSendsThePlayerToTheLevelBook) {
    breakSkeleton("Bhai_1.json");
    RunningLevel = 38;
    // The whole scene is run here instead of start(), because the layer is expected to be gone
    // shortly afterwards and a kept pointer to it would be of no use.
    runScene(VidayView::createScene());
    advance(0.2);
    EXPECT_EQ(findOf<VidayView>(), nullptr) << "the scene is left empty";
    const auto host = hostMethods();
    EXPECT_NE(std::find(host.begin(), host.end(), "showInterstitialAd"), host.end());
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "LevelScreen3");
    EXPECT_EQ(lastScene()->str("transition"), "fade");
    EXPECT_NEAR(lastScene()->num("duration"), 0.1, 1e-6);
}

TEST_F(VidayViewRedirectTest, AGrandfatherWhoCannotBeLoadedEndsTheLevelAtTheBrothersFarewell) {
    breakSkeleton("Viday_Dada.json");
    start();
    // One full turn is the brother's. The level opens normally, and the grandfather's skeleton
    // matters only when the brother leaves.
    playRelative();
    EXPECT_EQ(view->hand()->getTag(), VidayView::kHandRetired);
    EXPECT_FALSE(view->hand()->isVisible());
    advance(0.2);
    ASSERT_NE(lastScene(), nullptr);
    EXPECT_EQ(sceneName(*lastScene()), "LevelScreen3");
}
