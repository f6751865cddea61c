// The prank game's start and its pauses: the stage from the decoration, the first rules panel, the
// info button's panel, and the ways a pause of the whole engine must never freeze the game.
#include <cstdlib>
#include <filesystem>

#include "common/CommonBotton.hpp"
#include "common/HintAnimation.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/rituals/reception/prank/PrankFixture.hpp"

using namespace zv;

class PrankRulesTest : public PrankFixture {};

TEST_F(PrankRulesTest, BuildsTheDecoratedStageWithNoSkipButton) {
    floor_no = 2;
    Stage_no = 3;
    Background_no = 4;
    Flowerpot_no = 5;
    Sofa_no = 9;  // out of range: the nearest option, never a missing picture
    start();
    for (const char* file : {"RDCurtain2.png", "RDStage3.png", "RDBackground4.png", "RDFlowerpot5.png", "RDSofa5.png"})
        EXPECT_NE(findSprite(file), nullptr) << file;
    EXPECT_EQ(countWhere("screen", "name", "Zorvelle : Prank_view"), 1u);
    EXPECT_EQ(game->overlay()->skipButton()->getPosition(), ActivityLayer::kOutOfSight);
    EXPECT_EQ(game->overlay()->levelButton()->getPosition(), (Vec2{60 - 120, 667}));
    EXPECT_EQ(game->timerButton()->getPosition(), (Vec2{912 + 120, 672}));
    EXPECT_FLOAT_EQ(game->getScaleX(), 0.8f);
    EXPECT_EQ(game->cameraButton()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(game->walker(Prank_view::DadaFlower)->getPosition().x, -820.0f);
    EXPECT_FLOAT_EQ(game->walker(Prank_view::BoysSideFather)->getScaleX(), -0.48f);
}

TEST_F(PrankRulesTest, TheFirstRulesPanelPausesTheEngineAndKeepsTheOverlayQuiet) {
    frame_open = true;  // as a lost ring contest leaves it
    start();
    EXPECT_TRUE(game->rulesShown());
    EXPECT_TRUE(frame_open) << "the first panel keeps the level button from opening the exit popup";
    advance(1.0);
    EXPECT_FALSE(enginePaused());
    advance(0.2);
    EXPECT_TRUE(enginePaused());
    EXPECT_EQ(game->wave(), 1);
    EXPECT_TRUE(game->isSafe()) << "the first wave started before the pause";

    tapNode(game->overlay()->levelButton());
    advance(1.0);
    EXPECT_EQ(harness().findByType("ExitPopup"), nullptr);
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 0u);

    tapNode(game->okButton());
    EXPECT_FALSE(enginePaused());
    EXPECT_FALSE(game->rulesShown());
    EXPECT_FALSE(frame_open);
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 1u);
    EXPECT_TRUE(game->isBusy());
    tapNode(game->heartButton());  // dropped while busy
    EXPECT_FLOAT_EQ(game->heartFill()->getPercentage(), 0.0f);
    advance(2.1);
    tapNode(game->heartButton());
    advance(1.1);
    EXPECT_FLOAT_EQ(game->heartFill()->getPercentage(), 10.0f);
}

TEST_F(PrankRulesTest, OkBeforeTheDelayedPauseLeavesTheEngineRunning) {
    // OK is tappable once the panel has grown, before the 1.1-s pause; after the info button the
    // pause comes 0.6 s later. A pause that came after OK would freeze its busy time for good.
    start();
    advance(1.05);
    tapNode(game->okButton());
    advance(0.5);
    EXPECT_FALSE(enginePaused());
    advance(1.6);
    EXPECT_FALSE(game->isBusy());

    tapNode(game->infoButton());
    EXPECT_TRUE(game->rulesShown());
    EXPECT_TRUE(frame_open);
    advance(0.55);
    tapNode(game->okButton());
    advance(0.5);
    EXPECT_FALSE(enginePaused());
    advance(1.6);
    tapNode(game->ladooButton());
    EXPECT_TRUE(game->isBusy()) << "the sweet started: touches answer again";
}

TEST_F(PrankRulesTest, InfoOpensTheRulesOnlyAfterItsCooldownAndPausesUntilOk) {
    startPlaying();
    tapNode(game->infoButton());
    advance(0.7);
    EXPECT_TRUE(enginePaused());
    tapNode(game->overlay()->levelButton());  // quiet while the rules are up
    tapNode(game->heartButton());
    EXPECT_EQ(harness().findByType("ExitPopup"), nullptr);
    EXPECT_FLOAT_EQ(game->heartFill()->getPercentage(), 0.0f);
    tapNode(game->okButton());
    EXPECT_FALSE(enginePaused());
    advance(2.1);
    EXPECT_FALSE(game->rulesShown());
}

TEST_F(PrankRulesTest, WhileAPhotoIsOnItsWayInfoAndDoneDoNothing) {
    startPlaying();
    waitFor([&] { return cameraArmed(); }, 20.0);
    tapNode(game->cameraButton());
    EXPECT_TRUE(game->photoWaiting());
    advance(2.2);  // the camera's busy time is over, the photo still to come
    tapNode(game->infoButton());
    EXPECT_FALSE(game->rulesShown());
    advance(0.9);
    ASSERT_TRUE(enginePaused());
    ASSERT_NE(game->photoFrame(), nullptr);
    EXPECT_TRUE(frame_open);
    EXPECT_EQ(game->photoFrame()->getTag(), 1);
    EXPECT_EQ(countWhere("effect", "file", "camera click.mp3"), 1u);
    EXPECT_EQ(countWhere("log", "text", "abc::1"), 1u);
    tapNode(game->photoCloseButton());
    EXPECT_FALSE(enginePaused());
    EXPECT_FALSE(frame_open);
    EXPECT_FALSE(game->photoFrame()->isVisible());
    advance(0.1);
    tapNode(game->infoButton());
    EXPECT_TRUE(game->rulesShown());
}

TEST_F(PrankRulesTest, ThePhotoIsTheStageWithoutControlsOrHintHand) {
    startPlaying();
    waitFor([&] { return cameraArmed(); }, 20.0);
    advance(1.0);  // the hint hand taps at the camera
    ASSERT_TRUE(game->hints()->tapHand()->isVisible());

    // What the photo must look like: the layer drawn unsqueezed with the controls and hints hidden.
    Node* const leftOut[] = {
        game->cameraButton(),          game->cameraBoy(),  game->timerButton(), game->heartButton(),
        game->ladooButton(),           game->infoButton(), game->hints(),       game->heartFill()->getParent(),
        game->ladooFill()->getParent()};
    for (Node* n : leftOut) n->setVisible(false);
    game->setScaleX(1.0f);
    RenderTexture* expected = RenderTexture::create(1024, 768);
    expected->begin();
    expected->visit(game);
    expected->end();
    game->setScaleX(0.8f);
    for (Node* n : leftOut) n->setVisible(true);

    tapNode(game->cameraButton());
    const std::filesystem::path file = writableDir() / Prank_view::kPhotoFile;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(TextureCache::instance().getTextureForKey("Reception_Background.png"), nullptr)
        << "the cache was emptied";
    const auto bytes = FileUtils::instance().getData(file.string());
    ASSERT_TRUE(bytes);
    const auto photo = decodePng(*bytes, "photo");
    ASSERT_TRUE(photo);
    ASSERT_EQ(photo->width, 1024);
    // Compare the corner where the camera, the hand and the buttons are.
    const Framebuffer& want = expected->getFramebuffer();
    size_t differing = 0;
    for (int y = 768 - 560; y < 768 - 250; ++y)
        for (int px = 820; px < 1024; ++px)
            for (int c = 0; c < 3; ++c) {
                const int a = photo->pixels[(y * 1024 + px) * 4 + c];
                const int b = want.pixels[(y * 1024 + px) * 4 + c];
                differing += std::abs(a - b) > 8 ? 1 : 0;
            }
    EXPECT_LT(differing, 50u);
    EXPECT_TRUE(game->hints()->isVisible()) << "shown again after the photo";
}

TEST_F(PrankRulesTest, EmptyingTheTextureCacheKeepsWhatIsOnScreenDrawing) {
    startPlaying();
    const Framebuffer before = harness().renderFrame();
    TextureCache::instance().removeAllTextures();
    const Framebuffer after = harness().renderFrame();
    EXPECT_EQ(before.pixels, after.pixels);
}

TEST_F(PrankRulesTest, ASkeletonThatCannotBeLoadedLeadsBackToTheLevelBook) {
    // A package without the camera boy.
    const std::filesystem::path root = writableDir() / "package";
    std::filesystem::create_directories(root / "Ombrel");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZV_PACKAGE_DIR) / "Ombrel"))
        if (entry.path().filename() != "camera BOY.json")
            std::filesystem::create_symlink(entry.path(), root / "Ombrel" / entry.path().filename());
    std::filesystem::create_directory_symlink(std::filesystem::path(ZV_PACKAGE_DIR) / "MP3", root / "MP3");
    FileUtils::instance().setAssetRoot(root.string());

    start();
    EXPECT_FALSE(game->isBuilt());
    advance(0.5);
    EXPECT_EQ(countWhere("host", "method", "showInterstitialAd"), 1u);
    EXPECT_EQ(scenesEntered().back(), "LevelScreen3");
}
