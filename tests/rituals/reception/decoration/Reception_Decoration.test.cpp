// The reception decoration: the panels and their pages, choosing options into the five globals,
// the voices, Done once every category is chosen, and the way on to the prank game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CommonBotton.hpp"
#include "common/HintAnimation.hpp"
#include "engine/scene/Layer.hpp"
#include "popups/ExitPopup.hpp"
#include "rituals/reception/Reception_Decoration.hpp"
#include "tests/support/GameFixture.hpp"

using namespace zv;

namespace {
constexpr int kStageCategory = 4;
constexpr const char* kPieceFiles[] = {"RDBackground%d.png", "RDFlowerpot%d.png", "RDCurtain%d.png", "RDSofa%d.png",
                                       "RDStage%d.png"};

std::string pieceFile(int category, int option) {
    std::string pattern = kPieceFiles[category];
    return pattern.replace(pattern.find("%d"), 2, std::to_string(option));
}

std::string textureOf(const Sprite* sprite) {
    return std::filesystem::path(sprite->getTexture()->name()).filename().string();
}
}  // namespace

class Decoration : public GameFixture {
protected:
    Reception_Decoration* scene = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        RunningLevel = 41;
    }
    void start() {
        scene = runLayer<Reception_Decoration>();
        ASSERT_NE(scene, nullptr);
        frames(1);
    }

    // Opens the option panel of `category` from the main panel (turning the page when needed)
    // and waits until it has slid in.
    void openCategory(int category) {
        const bool secondPage = category >= Reception_Decoration::kFirstPageThumbnails;
        if (secondPage != (scene->page() == 1)) {
            tapNode(secondPage ? scene->nextArrow() : scene->previousArrow());
            advance(0.3);
        }
        tapNode(scene->thumbnail(category));
        advance(0.9);
        ASSERT_EQ(scene->currentCategory(), category);
    }
    void closeOptions() {
        tapNode(scene->closeButton());
        advance(1.4);
    }
    // Chooses option k (0-based) of the open category and lets its pop settle.
    void choose(int category, int k) {
        tapNode(scene->option(category, k));
        advance(0.5);
    }
    void chooseEverything(int k = 1) {
        for (int c = 0; c < Reception_Decoration::kCategories; ++c) {
            openCategory(c);
            choose(c, k);
            closeOptions();
        }
    }
    std::vector<unsigned> stoppedIds() {
        std::vector<unsigned> ids;
        for (const TraceEvent* e : trace().ofKind("effect-stop")) ids.push_back(static_cast<unsigned>(e->num("id")));
        return ids;
    }
    unsigned idOf(const std::string& file) {
        unsigned id = 0;
        for (const TraceEvent* e : trace().ofKind("effect"))
            if (e->str("file") == file) id = static_cast<unsigned>(e->num("id"));
        return id;
    }
};

TEST_F(Decoration, StartsOnOptionOneOfEveryCategoryWithoutASkipButton) {
    Background_no = Flowerpot_no = floor_no = Sofa_no = Stage_no = 3;  // a previous reception
    frame_open = true;  // left open by a lost ring contest
    start();

    EXPECT_FALSE(frame_open);
    for (int* global : {&Background_no, &Flowerpot_no, &floor_no, &Sofa_no, &Stage_no}) EXPECT_EQ(*global, 1);
    for (int c = 0; c < Reception_Decoration::kCategories; ++c) {
        EXPECT_EQ(textureOf(scene->stagePiece(c)), pieceFile(c, 1));
        for (int k = 0; k < Reception_Decoration::kOptions; ++k)
            EXPECT_EQ(scene->tick(c, k)->isVisible(), k == 0) << c << "," << k;
    }
    EXPECT_EQ(scene->overlay()->skipButton()->getPosition(), ActivityLayer::kOutOfSight);
    advance(2.5);
    EXPECT_EQ(scene->overlay()->skipButton()->getPosition(), ActivityLayer::kOutOfSight);
    EXPECT_EQ(scene->done()->getScale(), 0.0f);
    // The hand taps the first thumbnail.
    EXPECT_LT(scene->hints()->tapHand()->getPosition().distance(Harness::centreOf(scene->thumbnail(0))), 40.0f);

    // With the carried-over flag cleared the overlay answers: the level button asks to leave.
    tapNode(scene->overlay()->levelButton());
    EXPECT_NE(findOf<ExitPopup>(), nullptr);
}

TEST_F(Decoration, ChoosingAnOptionDressesTheStageAndTicksIt) {
    start();
    openCategory(1);
    trace().clear();
    choose(1, 3);

    EXPECT_EQ(Flowerpot_no, 4);
    EXPECT_EQ(textureOf(scene->stagePiece(1)), "RDFlowerpot4.png");
    EXPECT_TRUE(scene->categoryDone(1));
    EXPECT_EQ(scene->chosenOption(), 3);
    for (int k = 0; k < Reception_Decoration::kOptions; ++k) EXPECT_EQ(scene->tick(1, k)->isVisible(), k == 3) << k;
    // The flower pots sparkle on both sides.
    EXPECT_EQ(countWhere("effect", "file", "particle 1.mp3"), 2u);
    EXPECT_EQ(countWhere("effect", "file", "main panel tap.mp3"), 1u);
    // Nothing else changes: the other globals stay at 1 and the option panel stays open.
    EXPECT_EQ(Background_no, 1);
    EXPECT_FLOAT_EQ(scene->optionPanel()->getPosition().x, scene->panelShownX());
}

TEST_F(Decoration, ATickedOptionDoesNothing) {
    start();
    openCategory(0);
    trace().clear();
    choose(0, 0);  // option 1 is ticked from the start
    EXPECT_FALSE(scene->categoryDone(0));
    EXPECT_TRUE(effectsPlayed().empty());

    choose(0, 2);
    trace().clear();
    choose(0, 2);  // the same option again
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(Background_no, 3);
    // Option 1 counts once another option has been chosen first.
    choose(0, 0);
    EXPECT_EQ(Background_no, 1);
    EXPECT_EQ(textureOf(scene->stagePiece(0)), "RDBackground1.png");
}

TEST_F(Decoration, DoneComesOnceAfterAllFiveAndLeadsToThePrankGame) {
    start();
    for (int c = 0; c < Reception_Decoration::kCategories - 1; ++c) {
        openCategory(c);
        choose(c, 1);
        closeOptions();
    }
    advance(2.0);
    EXPECT_FALSE(scene->doneAnnounced());
    EXPECT_EQ(scene->done()->getScale(), 0.0f);
    tapNode(scene->done());  // at scale 0: cannot be hit
    advance(1.5);
    EXPECT_EQ(trace().count("scene"), 1u);  // only the scene the test ran

    openCategory(kStageCategory);
    trace().clear();
    choose(kStageCategory, 1);
    EXPECT_TRUE(scene->doneAnnounced());
    EXPECT_EQ(countWhere("log", "text", "View Done"), 1u);
    EXPECT_EQ(countWhere("effect", "file", "PhaseCompleted.mp3"), 1u);
    EXPECT_EQ(scene->done()->getScale(), 0.0f);  // grows in 1 s after the last choice
    advance(0.6);
    EXPECT_GE(scene->done()->getScale(), 1.0f);

    // Further choices do not announce again, in the same or another category.
    choose(kStageCategory, 2);
    closeOptions();
    openCategory(3);
    choose(3, 4);
    advance(2.0);
    EXPECT_EQ(countWhere("log", "text", "View Done"), 1u);
    EXPECT_EQ(countWhere("effect", "file", "PhaseCompleted.mp3"), 1u);
    EXPECT_EQ(Stage_no, 3);
    EXPECT_EQ(Sofa_no, 5);

    trace().clear();
    tapNode(scene->done());
    EXPECT_FALSE(scene->isTouchEnabled());
    advance(0.25);
    EXPECT_EQ(trace().count("scene"), 0u);
    advance(0.1);
    ASSERT_EQ(trace().count("scene"), 1u);
    EXPECT_EQ(lastScene()->str("name"), "Prank_view");
    EXPECT_EQ(lastScene()->str("transition"), "roundfade");
    EXPECT_DOUBLE_EQ(lastScene()->num("duration"), 1.0);
    EXPECT_EQ(RunningLevel, 41);
    // The choices cross over in the globals.
    EXPECT_EQ(Background_no, 2);
    EXPECT_EQ(Sofa_no, 5);
}

TEST_F(Decoration, AThumbnailTappedWhilePagesTurnHitsOnlyTheShownPage) {
    start();
    // Thumbnails 1 and 5 share a place: right after Next, thumbnail 1 is still shrinking there.
    tapNode(scene->nextArrow());
    frames(3);
    ASSERT_GT(scene->thumbnail(0)->getScale(), 0.0f);
    tap(Harness::centreOf(scene->thumbnail(0)));
    EXPECT_EQ(scene->currentCategory(), kStageCategory);
    EXPECT_EQ(scene->glow(kStageCategory)->getOpacity(), 255);
    EXPECT_EQ(scene->glow(0)->getOpacity(), 0);
    advance(0.5);
    // The page scaling has finished: nothing of the old page stays over the new one.
    for (int c = 0; c < Reception_Decoration::kCategories; ++c)
        EXPECT_FLOAT_EQ(scene->thumbnail(c)->getScale(), c == kStageCategory ? 1.0f : 0.0f) << c;

    // Back on the first page, a tap where thumbnail 2 is still growing opens it.
    closeOptions();
    tapNode(scene->previousArrow());
    frames(3);
    tap(Harness::centreOf(scene->thumbnail(1)));
    EXPECT_EQ(scene->currentCategory(), 1);
    advance(0.5);
    for (int c = 0; c < Reception_Decoration::kCategories; ++c)
        EXPECT_FLOAT_EQ(scene->thumbnail(c)->getScale(), c == kStageCategory ? 0.0f : 1.0f) << c;
}

TEST_F(Decoration, ArrowsAndThumbnailsIgnoreTapsWhenTheyCannotAct) {
    start();
    // The previous arrow starts dimmed: no page turn, no sound.
    tapNode(scene->previousArrow());
    EXPECT_EQ(scene->page(), 0);
    EXPECT_EQ(countWhere("effect", "file", "main panel tap.mp3"), 0u);

    tapNode(scene->nextArrow());
    advance(0.3);
    ASSERT_EQ(scene->page(), 1);
    EXPECT_EQ(textureOf(scene->nextArrow()), "Common_Next_Disable.png");
    EXPECT_EQ(scene->nextArrow()->getOpacity(), 150);
    trace().clear();
    tapNode(scene->nextArrow());  // dimmed now
    EXPECT_TRUE(effectsPlayed().empty());

    // While the panels slide a thumbnail tap does nothing.
    tapNode(scene->previousArrow());
    advance(0.3);
    tapNode(scene->thumbnail(2));
    advance(0.4);
    ASSERT_GT(scene->mainPanel()->getNumberOfRunningActions(), 0u);
    trace().clear();
    tap(Harness::centreOf(scene->thumbnail(3)));
    EXPECT_EQ(scene->currentCategory(), 2);
    EXPECT_TRUE(effectsPlayed().empty());

    // The close button brings the main panel back, and its thumbnails answer again.
    advance(0.5);
    closeOptions();
    EXPECT_FLOAT_EQ(scene->mainPanel()->getPosition().x, scene->panelShownX());
    EXPECT_FLOAT_EQ(scene->optionPanel()->getPosition().x, scene->panelHiddenX());
    openCategory(3);
}

TEST_F(Decoration, CategoryVoicesInBothLanguagesAndTheStageStopsThePrevious) {
    struct Case {
        bool hindi;
        int category;
        const char* voice;  // null: no voice
    };
    const Case cases[] = {
        {false, 0, "Select the background.mp3"},
        {false, 1, "Pick some nice flower pots.mp3"},
        {false, 2, "Choose the suitable carpet.mp3"},
        {false, 3, "Choose your favourite traditional sofa.mp3"},
        {false, 4, nullptr},
        {true, 0, "Hinid_Select the background.mp3"},
        {true, 1, "Hinid_Pick some nice flower pots.mp3"},
        {true, 2, "Hinid_Choose the suitable carpet.mp3"},
        {true, 3, "Hinid_Choose your favourite traditional sofa.mp3"},
        {true, 4, nullptr},
    };
    start();
    for (const Case& c : cases) {
        isHindi = c.hindi;
        scene->Staring_Vocal(1);  // something to stop
        const unsigned previous = idOf(isHindi ? "Hinid_Select the background.mp3" : "Select the background.mp3");
        trace().clear();
        scene->Staring_Vocal(c.category + 1);
        EXPECT_EQ(stoppedIds(), std::vector<unsigned>{previous}) << c.category;
        EXPECT_EQ(effectsPlayed(), c.voice ? std::vector<std::string>{c.voice} : std::vector<std::string>{})
            << c.hindi << " " << c.category;
    }

    // Every thumbnail tap says its line again.
    isHindi = false;
    trace().clear();
    openCategory(2);
    closeOptions();
    openCategory(2);
    EXPECT_EQ(countWhere("effect", "file", "Choose the suitable carpet.mp3"), 2u);
}

TEST_F(Decoration, TheComplimentStopsOnlyThePreviousVoice) {
    start();
    openCategory(2);
    const unsigned line = idOf("Choose the suitable carpet.mp3");
    trace().clear();
    tapNode(scene->option(2, 1));

    EXPECT_EQ(trace().count("effects-stop-all"), 0u);
    EXPECT_EQ(stoppedIds(), std::vector<unsigned>{line});
    // The tap and the sparkle of the same frame still sound, with the compliment.
    const std::vector<std::string> played = effectsPlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0], "main panel tap.mp3");
    EXPECT_EQ(played[1], "particle 1.mp3");
    frames(1);
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(idOf("main panel tap.mp3")));
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(idOf("particle 1.mp3")));
    const unsigned compliment = idOf(played[2]);
    EXPECT_TRUE(AudioEngine::instance().isEffectPlaying(compliment));

    // The next choice cuts the last compliment short, and only that.
    trace().clear();
    tapNode(scene->option(2, 3));
    EXPECT_EQ(stoppedIds(), (std::vector<unsigned>{compliment, line}));
}

TEST_F(Decoration, TheHintFollowsTheOpenCategory) {
    start();
    openCategory(3);
    advance(0.3);
    const Vec2 hand = scene->hints()->tapHand()->getPosition();
    EXPECT_LT(hand.distance(Harness::centreOf(scene->option(3, 1))), 40.0f);
    // Once option 2 is ticked the hand moves to option 3 next time.
    choose(3, 1);
    EXPECT_GT(scene->hints()->tapHand()->getPosition().distance(Harness::centreOf(scene->option(3, 1))), 400.0f);
    closeOptions();
    openCategory(3);
    advance(0.3);
    EXPECT_LT(scene->hints()->tapHand()->getPosition().distance(Harness::centreOf(scene->option(3, 2))), 40.0f);
}

TEST_F(Decoration, PanelsStayOnScreenAtEverySqueezeAndHideFullyOffIt) {
    struct Case {
        float squeeze;  // viewScaleXValue: 4:3, 16:10, 16:9, 20:9
        int inset;      // I5_Width: as the host's report sets it, and the fixed launch value
    };
    const Case cases[] = {{1.0f, edgeInsetFor(1.0f)}, {0.833f, edgeInsetFor(0.833f)}, {0.75f, edgeInsetFor(0.75f)},
                          {0.6f, edgeInsetFor(0.6f)},  {1.0f, 120},                      {0.6f, 120}};
    for (const Case& c : cases) {
        isIphone5 = true;
        I5_Width = c.inset;
        viewScaleXValue = c.squeeze;
        bgScaleXValue = backgroundStretchFor(c.squeeze);
        start();
        // Shown: the thumbnails' left edges are on the screen.
        for (int k = 0; k < Reception_Decoration::kFirstPageThumbnails; ++k)
            EXPECT_GT(scene->thumbnail(k)->convertToWorldSpace({0.0f, 0.0f}).x, 0.0f) << c.squeeze << " " << k;
        // Hidden: nothing of the option panel reaches the screen.
        const Vec2 closeRight = scene->closeButton()->convertToWorldSpace(
            {scene->closeButton()->getContentSize().width, 0.0f});
        EXPECT_LT(closeRight.x, 0.0f) << c.squeeze;
        // Shown, the close button stays beside the overlay's level button, not under it (they touch).
        const float closeShownRight = scene->closeButton()->getBoundingBox().maxX() + scene->panelShownX();
        EXPECT_LE(closeShownRight, scene->overlay()->levelButton()->getBoundingBox().minX() + 1.0f) << c.squeeze;
    }
}

TEST_F(Decoration, PicturesOfTheStageAsItIsDressed) {
    if (!packageBuilt()) GTEST_SKIP() << "asset package not built";
    start();
    advance(1.0);
    savePicture("decoration_start.png");
    chooseEverything(2);
    advance(1.5);
    savePicture("decoration_dressed.png");
}
