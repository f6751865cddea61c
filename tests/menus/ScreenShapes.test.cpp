// Every menu scene and popup on the screens players hold in landscape, from the 4:3 tablet to the
// 21:9 phone: the host reports the shape (as the runner does), the scene is built, and then no
// background leaves a black bar at the window's sides and every control near an edge lies wholly
// inside the window with a margin. The pictures (at the shape's own size) go to shotsDir().
#include <algorithm>
#include <cstdio>
#include <string>

#include "bridge/NativeCallbacks.hpp"
#include "common/ActivityLayer.hpp"
#include "common/CommonBotton.hpp"
#include "common/MoreAppBTNCommon.hpp"
#include "common/ScreenFit.hpp"
#include "core/Navigation.hpp"
#include "engine/ui/ScrollView.hpp"
#include "menus/IntroductionScreen.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "menus/moreGame.hpp"
#include "popups/RateUsPopup.hpp"
#include "tests/menus/MenusTestSupport.hpp"

namespace {
struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {{"4x3", 1024, 768},    {"16x10", 1280, 800}, {"16x9", 1280, 720},
                             {"19.5x9", 1560, 720}, {"20x9", 1600, 720},  {"21x9", 1680, 720}};

// How far inside the window (design units) a control's picture must end.
constexpr float kMargin = 4.0f;

struct Box {
    float minX, minY, maxX, maxY;
};

// The node's content rectangle carried onto the window, through every squeeze on the way.
Box windowBox(const zv::Node* node) {
    const zv::Size size = node->getContentSize();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const zv::Vec2 corner : {zv::Vec2{0, 0}, zv::Vec2{size.width, 0}, zv::Vec2{0, size.height},
                                  zv::Vec2{size.width, size.height}}) {
        const zv::Vec2 p = node->convertToWorldSpace(corner);
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
    }
    return box;
}

bool isUnder(const zv::Node* node, const zv::Node* ancestor) {
    for (const zv::Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

class ScreenShapes : public MenusTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        if (IsSkipped()) return;
        // What the runner's host reports for the screen: its aspect against 4:3.
        char squeeze[32];
        std::snprintf(squeeze, sizeof squeeze, "%g", (4.0 / 3.0) / (static_cast<double>(shape().width) / shape().height));
        hostcb::ScreenResolution(squeeze, "1.0");
    }
    static const Shape& shape() { return GetParam(); }

    /// The control lies wholly inside the window, `kMargin` in from every side (only from the
    /// sides when `sidesOnly`: a scroll view shows just part of its column).
    void expectInside(const zv::Node* node, const std::string& what, bool sidesOnly = false) {
        ASSERT_NE(node, nullptr) << what;
        const zv::Size win = screen::winSize();
        const Box b = windowBox(node);
        EXPECT_GE(b.minX, kMargin) << what << " cut at the left on " << shape().name;
        EXPECT_LE(b.maxX, win.width - kMargin) << what << " cut at the right on " << shape().name;
        if (sidesOnly) return;
        EXPECT_GE(b.minY, kMargin) << what << " cut at the bottom on " << shape().name;
        EXPECT_LE(b.maxY, win.height - kMargin) << what << " cut at the top on " << shape().name;
    }
    /// The picture covers the window from side to side.
    void expectCovers(const zv::Node* background, const std::string& what) {
        ASSERT_NE(background, nullptr) << what;
        const Box b = windowBox(background);
        EXPECT_LE(b.minX, 0.0f) << what << " leaves a bar at the left on " << shape().name;
        EXPECT_GE(b.maxX, screen::winSize().width) << what << " leaves a bar at the right on " << shape().name;
    }
    /// Renders the running scene at the shape's size, saves it, and looks for black at both sides.
    void expectNoBlackBar(const std::string& picture) {
        const zv::Framebuffer frame = zv::renderRunningScene(shape().width, shape().height);
        std::filesystem::create_directories(shotsDir());
        zv::savePng(frame, (shotsDir() / ("shape-" + picture + "-" + shape().name + ".png")).string());
        for (const int x : {0, 1, frame.width - 2, frame.width - 1}) {
            int black = 0;
            for (int y = 0; y < frame.height; ++y) {
                const zv::Color4B c = frame.at(x, y);
                black += c.r == 0 && c.g == 0 && c.b == 0;
            }
            EXPECT_LT(black, frame.height / 10) << picture << ": column " << x << " is black on " << shape().name;
        }
    }
    /// Lets the host offer its promoted app, so the more-apps buttons show.
    static void offerPromotedApp() {
        isMoreAppShowFromService = true;
        MoreAppPath = std::string(ZV_PACKAGE_DIR) + "/Ombrel/MoreAppBtn.png";
    }
};

// An activity on the frame, squeezed like every ritual scene, its overlay where the house entry
// puts it.
class SqueezedActivity : public ActivityLayer {
public:
    bool init() override {
        const zv::Size win = screen::winSize();
        return initActivity({.screenName = "Zorvelle : SqueezedActivity",
                             .background = "GrahPraweshBG.png",
                             .levelButton = {leftEdgeX(60.0f), win.height - 70.0f},
                             .skipButton = {rightEdgeX(80.0f), win.height - 90.0f}});
    }
};

TEST_P(ScreenShapes, HomeScreenWithItsLanguagePopupAndWithout) {
    offerPromotedApp();
    MainScreenPostWed* home = runLayer<MainScreenPostWed>();
    advance(2.5);
    ASSERT_TRUE(home->isPopupOpen());
    expectInside(home->closeButton(), "language popup close");
    expectInside(home->englishButton(), "English");
    expectInside(home->hindiButton(), "Hindi");
    expectCovers(findSprite("Complete_PopupBg.png"), "language popup dimmer");
    expectNoBlackBar("home-language");

    tapAt(home->closeButton());
    advance(1.5);
    ASSERT_FALSE(home->isPopupOpen());
    expectCovers(findSprite("MSPostWedBG.png"), "home background");
    expectInside(home->developerButton(), "developer page");
    expectInside(home->languageButton(), "language");
    expectInside(home->playButton(), "play");
    expectInside(home->gear(), "settings");
    expectInside(home->privacyLabel(), "Privacy Policy");
    MoreAppBTNCommon* moreApp = findOf<MoreAppBTNCommon>();
    ASSERT_TRUE(moreApp && moreApp->button()->isVisible());
    expectInside(moreApp->button(), "promoted app");
    moreGame* column = findOf<moreGame>();
    ASSERT_NE(column, nullptr);
    expectInside(column->scrollView(), "more-games column", true);
    int icons = 0;
    for (zv::Node* icon : harness().findAll([&](zv::Node* n) { return dynamic_cast<zv::ui::Button*>(n) && isUnder(n, column); })) {
        expectInside(icon, "more-games icon " + std::to_string(icons), true);
        ++icons;
    }
    EXPECT_EQ(icons, 5);
    expectNoBlackBar("home");
}

TEST_P(ScreenShapes, LevelBookOnItsLevelSpread) {
    offerPromotedApp();
    LevelScreen3* book = openBook();
    expectCovers(findSprite("LevelBG.png"), "book background");
    expectInside(book->homeButton(), "Home");
    expectInside(book->nextButton(), "Next");
    ASSERT_EQ(book->previousButton()->getOpacity(), 255);
    expectInside(book->previousButton(), "Previous");
    expectInside(findSprite("MoreAppBtn.png"), "developer page");
    MoreAppBTNCommon* moreApp = findOf<MoreAppBTNCommon>();
    ASSERT_TRUE(moreApp && moreApp->button()->isVisible());
    expectInside(moreApp->button(), "promoted app");
    expectInside(findOf<zv::ui::ScrollView>(), "more-games strip");
    expectNoBlackBar("book");
}

// Wherever the arrows land on the shape (over the games strip's view on the narrow ones), a tap
// anywhere on the shown button turns a sheet from the level spread.
TEST_P(ScreenShapes, NextAndPreviousTurnTheSheetWhereverTheirPictureIsTapped) {
    struct Spot {
        const char* name;
        float fx, fy;  // across the button's box on the window, 0..1
    };
    const Spot spots[] = {{"centre", 0.5f, 0.5f}, {"left", 0.1f, 0.5f},  {"right", 0.9f, 0.5f},
                          {"top", 0.5f, 0.9f},    {"bottom", 0.5f, 0.1f}};
    struct Turn {
        const char* name;
        zv::Sprite* (LevelScreen3::*button)() const;
        int spreadAfter;
    };
    const Turn turns[] = {{"Previous", &LevelScreen3::previousButton, 1}, {"Next", &LevelScreen3::nextButton, 3}};
    for (const Turn& turn : turns) {
        for (const Spot& spot : spots) {
            SCOPED_TRACE(std::string(turn.name) + " at its " + spot.name + " on " + shape().name);
            LevelScreen3* book = openBook();
            ASSERT_EQ(book->spreadIndex(), 2);
            zv::Sprite* button = (book->*turn.button)();
            ASSERT_EQ(button->getOpacity(), 255);
            const Box b = windowBox(button);
            harness().tap({b.minX + (b.maxX - b.minX) * spot.fx, b.minY + (b.maxY - b.minY) * spot.fy});
            EXPECT_GE(book->activeSheet(), 0) << "no sheet started turning";
            EXPECT_TRUE(harness().advanceUntil([&] { return book->activeSheet() < 0; }, 5.0));
            EXPECT_EQ(book->spreadIndex(), turn.spreadAfter);
        }
    }
}

// A finger that starts on an arrow and drags still carries the sheet under it along.
TEST_P(ScreenShapes, ADragStartedOnAnArrowStillTurnsTheSheet) {
    struct Drag {
        const char* name;
        zv::Sprite* (LevelScreen3::*button)() const;
        float dx;
        int spreadAfter;
    };
    const Drag drags[] = {{"rightwards from Previous", &LevelScreen3::previousButton, 700, 1},
                          {"leftwards from Next", &LevelScreen3::nextButton, -700, 3}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.name) + " on " + shape().name);
        LevelScreen3* book = openBook();
        const Box b = windowBox((book->*d.button)());
        const zv::Vec2 from{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
        harness().touchDown(from);
        for (int i = 1; i <= 30; ++i) {
            harness().touchMove(from + zv::Vec2{d.dx * i / 30, 0});
            frames(1);
        }
        EXPECT_GE(book->activeSheet(), 0) << "no sheet followed the finger";
        harness().touchUp(from + zv::Vec2{d.dx, 0});
        EXPECT_TRUE(harness().advanceUntil([&] { return book->activeSheet() < 0; }, 5.0));
        EXPECT_EQ(book->spreadIndex(), d.spreadAfter);
    }
}

// Under the rating prompt the arrows turn nothing, wherever the strip lies.
TEST_P(ScreenShapes, UnderTheRatingPromptTheArrowsTurnNothing) {
    TotalViewPlay = 2;
    LevelScreen3* book = openBook();
    ASSERT_NE(findOf<RateUsPopup>(), nullptr);
    for (zv::Sprite* button : {book->previousButton(), book->nextButton()}) {
        const Box b = windowBox(button);
        harness().tap({(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2});
        frames(1);
        EXPECT_LT(book->activeSheet(), 0) << shape().name;
        EXPECT_EQ(book->spreadIndex(), 2) << shape().name;
    }
}

TEST_P(ScreenShapes, IntroductionWithItsStory) {
    RunningLevel = 41;
    IntroductionScreen* intro = runLayer<IntroductionScreen>();
    advance(1.0);
    ASSERT_NE(intro, nullptr);
    expectCovers(findSprite("IntroScreen_BG.png"), "introduction background");
    expectInside(findSprite("Home.png"), "home");
    expectInside(findSprite("IS_OK.png"), "OK");
    expectInside(findSprite("IS_Panel.png"), "story panel");
    expectInside(findLabel(ViewName()), "title");
    expectNoBlackBar("introduction");
}

TEST_P(ScreenShapes, ActivityOverlayAndBothPopupsOverIt) {
    SqueezedActivity* activity = runLayer<SqueezedActivity>();
    advance(2.5);
    expectCovers(activity->background(), "activity background");
    expectInside(activity->overlay()->levelButton(), "overlay level button");
    ASSERT_TRUE(activity->overlay()->skipButton()->isVisible());
    expectInside(activity->overlay()->skipButton(), "overlay skip button");
    expectNoBlackBar("activity");

    openExitPopup(activity);
    advance(0.5);
    expectCovers(findSprite("Complete_PopupBg.png"), "exit popup dimmer");
    expectInside(findSprite("Exit_Popup.png"), "exit panel");
    for (zv::Sprite* button : findSprites("Exit_PopupBtn.png")) expectInside(button, "Yes or No");
    expectNoBlackBar("exit-popup");
    activity->removeChildByTag(555);

    RunningLevel = 40;
    openCompletePopup(activity);
    advance(0.5);
    expectInside(findSprite("Complete_Popup.png"), "level-complete panel");
    const std::vector<zv::Sprite*> buttons = findSprites("Complete_PopupBtn.png");
    ASSERT_EQ(buttons.size(), 2u);
    for (zv::Sprite* button : buttons) expectInside(button, "Replay or Next");
    expectNoBlackBar("complete-popup");
}

TEST_P(ScreenShapes, BookPromptsOverTheBook) {
    TotalViewPlay = 2;
    runLayer<LevelScreen3>();
    advance(2.6);
    expectCovers(findSprite("Complete_PopupBg.png"), "rate-us dimmer");
    expectInside(findSprite("RateUs_Popup.png"), "rate-us panel");
    expectInside(findSprite("Update_BtnNo.png"), "Later");
    expectInside(findSprite("Update_BtnYes.png"), "5 Star");
    expectNoBlackBar("rate-us");

    setHostChannel(std::make_unique<NewVersionHost>());
    runLayer<LevelScreen3>();
    advance(1.5);
    expectInside(findSprite("Update_Popup.png"), "update panel");
    expectInside(findSprite("Update_BtnNo.png"), "No");
    expectInside(findSprite("Update_BtnYes.png"), "Yes");
    expectNoBlackBar("update");
}

INSTANTIATE_TEST_SUITE_P(Landscape, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });
