// The level book's content: locks, the hint, starting a level and the prompts it may show.
#include "common/HintAnimation.hpp"
#include "core/BuildSettings.hpp"
#include "engine/ui/Button.hpp"
#include "popups/RateUsPopup.hpp"
#include "popups/UpdateAppPopup.hpp"
#include "tests/menus/MenusTestSupport.hpp"

// Prepares the stored unlock flags, the play counter and the host before the book is built, then
// checks what the book made of them. Tests that tap get the book from openBook, which returns once
// spread 2 lies still and touch is back; the two prompt tests run the layer directly. Entries are
// counted from 0 and stand for levels from 38 up, so entry 2 starts level 40. Results are read
// from the entries themselves, from RunningLevel and from the trace of scenes, effects and opened
// links.
class LevelBook : public MenusTest {};

namespace {
// An entry may have no hint at all, which counts as not showing. So does a hand that is still
// visible but stands at x 1000 or beyond.
bool handShowing(LevelScreen3* book, int entry) {
    HintAnimation* hint = book->entryHint(entry);
    return hint && hint->tapHand()->isVisible() && hint->tapHand()->getPosition().x < 1000;
}
}  // namespace

TEST_F(LevelBook, FreshInstallOpensOnTheLevelSpreadWithOnlyTheFirstLevelOpen) {
    LevelScreen3* book = openBook();
    EXPECT_EQ(book->spreadIndex(), 2);
    // The test never calls unlock, yet the flag of the first level is stored by the time the book
    // is open.
    EXPECT_TRUE(zv::UserDefault::instance().getBoolForKey("Level_38_Unlocked"));
    ASSERT_NE(book->levelEntry(0), nullptr);
    EXPECT_TRUE(isWhite(book->levelEntry(0)));
    EXPECT_EQ(book->levelEntry(0)->getChildByName("padlock"), nullptr);
    for (int i = 1; i < 4; ++i) {
        zv::Node* entry = book->levelEntry(i);
        ASSERT_NE(entry, nullptr) << i;
        // Paler, not darker, and with a padlock on its picture.
        EXPECT_FALSE(isWhite(entry)) << "entry " << i;
        EXPECT_GE(entry->getColor().r, 200) << "entry " << i;
        EXPECT_LT(entry->getOpacity(), 255) << "entry " << i;
        EXPECT_NE(entry->getChildByName("padlock"), nullptr) << "entry " << i;
    }
    EXPECT_EQ(book->hintedEntry(), 0);
    EXPECT_TRUE(handShowing(book, 0));

    harness().tap(onScreen(book->levelEntry(1)));  // Griha Lakshmi, locked
    advance(3.0);
    // Starting an entry writes its level here, as entry 2 writes 40 in a later test, so an
    // unchanged 1 means the locked entry did nothing.
    EXPECT_EQ(RunningLevel, 1);
    EXPECT_EQ(lastSceneName(), "LevelScreen3");
}

TEST_F(LevelBook, AfterTheLastLevelEveryEntryIsOpenAndNoHandShows) {
    // The four entries need 38 to 41; 42 is the flag that follows the last level. With it set the
    // book still names entry 3 as hinted but keeps the hand away, so hintedEntry alone does not
    // tell whether a hand shows.
    for (int id = 38; id <= 42; ++id) unlock(id);
    LevelScreen3* book = openBook();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(isWhite(book->levelEntry(i))) << i;
    EXPECT_EQ(book->hintedEntry(), 3);
    EXPECT_FALSE(handShowing(book, 3));
}

TEST_F(LevelBook, AnOpenEntryStartsItsIntroductionTwoSecondsLaterAndASecondTapIsIgnored) {
    unlock(39);
    unlock(40);
    LevelScreen3* book = openBook();
    EXPECT_EQ(book->hintedEntry(), 2);
    trace().clear();
    harness().tap(onScreen(book->levelEntry(2)));  // Fishing the ring, right page
    EXPECT_EQ(RunningLevel, 40);
    // Entry 0 is open too, so without the guard against a second tap RunningLevel would become 38.
    harness().tap(onScreen(book->levelEntry(0)));
    EXPECT_EQ(RunningLevel, 40);
    EXPECT_EQ(countWhere("effect", "file", "particle 1.mp3"), 1u);
    // Nothing happens at 1.9 seconds and the scene has changed by 2.1, which brackets the
    // two-second wait.
    advance(1.9);
    EXPECT_EQ(trace().count("scene"), 0u);
    advance(0.2);
    EXPECT_EQ(lastSceneName(), "IntroductionScreen");
    EXPECT_EQ(trace().last("scene")->str("transition"), "fade");
}

TEST_F(LevelBook, ALevelUnderAnotherPageCannotBeStarted) {
    unlock(39);
    unlock(40);
    LevelScreen3* book = openBook();
    // The spot is taken while the entry's page is showing, because turning the page moves the
    // entry. The tap below then lands where the entry used to be.
    const zv::Vec2 fishing = onScreen(book->levelEntry(2));
    tapAt(book->previousButton());
    advance(2.5);
    ASSERT_EQ(book->spreadIndex(), 1);
    trace().clear();
    harness().tap(fishing);
    advance(2.5);
    EXPECT_EQ(RunningLevel, 1);
    EXPECT_EQ(trace().count("scene"), 0u);
    EXPECT_EQ(urlsOpened(), 0u);
}

TEST_F(LevelBook, TheLinkPagesOpenTheirGamesStorePages) {
    LevelScreen3* book = openBook();
    tapAt(book->previousButton());
    advance(2.5);
    ASSERT_EQ(book->spreadIndex(), 1);
    zv::Node* rightLink = harness().findByName("P3LVLLevel_R_2_1.png");
    zv::Node* leftLink = harness().findByName("P3LVLLevel_L_3_1.png");
    ASSERT_TRUE(rightLink && leftLink);
    trace().clear();
    harness().tap(onScreen(leftLink));
    // The link opens only after the gate is passed, so each tap needs its own pass.
    ASSERT_TRUE(passGrownUpGate(harness()));
    advance(0.6);
    harness().tap(onScreen(rightLink));
    ASSERT_TRUE(passGrownUpGate(harness()));
    advance(0.6);
    const auto urls = trace().ofKind("url");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(urls[0]->str("url"), urls[1]->str("url"));
}

TEST_F(LevelBook, OffersTheRatingWhenTwoPlaysWereCompletedAndResetsTheCounter) {
    // The host reports a new version, so both prompts are due at once and the rating has to win.
    setHostChannel(std::make_unique<NewVersionHost>());
    TotalViewPlay = 2;
    runLayer<LevelScreen3>();
    EXPECT_NE(findOf<RateUsPopup>(), nullptr);
    EXPECT_EQ(findOf<UpdateAppPopup>(), nullptr);  // never both
    EXPECT_EQ(TotalViewPlay, 0);
    // The version flag is off as well, although its notice gave way to the rating.
    EXPECT_FALSE(isFirstTimeOpenVersion);
}

TEST_F(LevelBook, TheVersionNoticeShowsOnceAPerLaunchAndNotAfterRating) {
    setHostChannel(std::make_unique<NewVersionHost>());
    auto& store = zv::UserDefault::instance();
    // A finished rating rules out that prompt, so the counter is not reset and stays at 5.
    store.setBoolForKey("UserRatingDone", true);
    TotalViewPlay = 5;
    runLayer<LevelScreen3>();
    EXPECT_EQ(findOf<RateUsPopup>(), nullptr);
    EXPECT_NE(findOf<UpdateAppPopup>(), nullptr);
    EXPECT_EQ(TotalViewPlay, 5);
    runLayer<LevelScreen3>();
    // The new scene takes over on the next frame; until then the search could still meet the first
    // book's popup.
    frames(1);
    EXPECT_EQ(findOf<UpdateAppPopup>(), nullptr);
}

TEST_F(LevelBook, HomeLeadsBackToTheMainScreenAndTheBackKeyDoesNothing) {
    LevelScreen3* book = openBook();
    harness().pressBack();
    advance(1.0);
    EXPECT_EQ(lastSceneName(), "LevelScreen3");
    trace().clear();
    tapAt(book->homeButton());
    // The change of scene falls between 0.25 and 0.35 seconds after the tap.
    advance(0.25);
    EXPECT_EQ(trace().count("scene"), 0u);
    advance(0.1);
    ASSERT_NE(trace().last("scene"), nullptr);
    EXPECT_EQ(lastSceneName(), "MainScreenPostWed");
    EXPECT_EQ(trace().last("scene")->str("transition"), "roundfade");
}

TEST_F(LevelBook, TheDeveloperPageAndTheGamesStripWaitForAGrownUpAndATapAwayLeavesTheBookAsItWas) {
    LevelScreen3* book = openBook();
    zv::Sprite* developer = findSprite("MoreAppBtn.png");
    auto* icon = findOf<zv::ui::Button>();
    ASSERT_TRUE(developer && icon);
    // The casts give the list one element type, since a sprite pointer and a button pointer do not
    // match.
    for (const zv::Node* link : {static_cast<const zv::Node*>(developer), static_cast<const zv::Node*>(icon)}) {
        trace().clear();
        tapNode(link);
        advance(1.0);
        EXPECT_EQ(urlsOpened(), 0u);
        ASSERT_NE(GrownUpGate::current(), nullptr);
        harness().tap({30, 30});  // a child taps away: the gate closes, nothing opens
        advance(1.0);
        EXPECT_EQ(GrownUpGate::current(), nullptr);
        EXPECT_EQ(urlsOpened(), 0u);
        EXPECT_EQ(book->spreadIndex(), 2);
        tapNode(link);
        ASSERT_TRUE(passGrownUpGate(harness()));
        advance(0.5);  // the developer page opens 0.4 s after its pop, as before the gate
        EXPECT_EQ(urlsOpened(), 1u);
    }
    // The icon comes second in the loop, so the last link in the trace is the icon's.
    EXPECT_EQ(trace().last("url")->str("url"), settings::kMoreGameUrls[0]);
}
