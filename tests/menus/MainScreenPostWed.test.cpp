// The home screen: the first start's language popup, the title, the settings fan, Play and the
// back key.
#include <algorithm>

#include "core/BuildSettings.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "menus/moreGame.hpp"
#include "tests/menus/MenusTestSupport.hpp"

// Runs the home screen as a first or a later start and follows it through its timed entrance, the
// language popup, the settings fan and the way to the book. The stored flag Ismultifirst decides
// whether the popup appears, and start sets it before the layer is built. Many checks depend on
// how much time has passed since then, because taps and the back key are ignored during parts of
// the entrance. Choosing a language replaces the title sprite, so a test that needs the old one
// keeps its pointer before the tap.
class MainScreen : public MenusTest {
protected:
    MainScreenPostWed* start(bool firstEver) {
        // For a first start the store is left untouched; the screen writes the flag itself while
        // it opens.
        if (!firstEver) zv::UserDefault::instance().setBoolForKey("Ismultifirst", true);
        return runLayer<MainScreenPostWed>();
    }
};

TEST_F(MainScreen, TheFirstStartAsksForALanguageAndBlocksEverythingButThePrivacyLink) {
    MainScreenPostWed* screen = start(true);
    EXPECT_TRUE(zv::UserDefault::instance().getBoolForKey("Ismultifirst"));
    ASSERT_TRUE(screen->isPopupOpen());
    // Five seconds take the screen past its entrance, so the silence checked below comes from the
    // popup and not from the wait that also blocks early taps.
    advance(5.0);
    trace().clear();
    tapAt(screen->playButton());
    tapAt(screen->titleRoot());
    harness().tap(screenPoint(screen->character()) + zv::Vec2{0, 200});
    advance(2.5);
    EXPECT_EQ(trace().count("scene"), 0u);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(screen->titleRoot()->getScale(), 1.0f);
    tapAt(screen->privacyPill());
    EXPECT_EQ(urlsOpened(), 0u);  // not before a grown-up has passed the gate
    ASSERT_TRUE(passGrownUpGate(harness()));
    ASSERT_EQ(urlsOpened(), 1u);
    EXPECT_EQ(trace().last("url")->str("url"), settings::kPrivacyPolicyUrl);

    // The first run has stored Ismultifirst, so this one finds it set.
    runLayer<MainScreenPostWed>();  // the next start asks no more
    frames(1);
    EXPECT_FALSE(findOf<MainScreenPostWed>()->isPopupOpen());
}

TEST_F(MainScreen, ChoosingHindiBuildsTheHindiTitleAndTwoQuickTapsCloseOnce) {
    MainScreenPostWed* screen = start(true);
    advance(1.5);
    zv::Sprite* englishTitle = screen->titleRoot();
    trace().clear();
    tapAt(screen->hindiButton());
    // No time passes between the two taps, so the second arrives while the popup is still closing.
    // It must not play the sound or build a title again.
    tapAt(screen->hindiButton());
    EXPECT_TRUE(isHindi);
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 1u);
    EXPECT_NE(screen->titleRoot(), englishTitle);
    // The replaced title is not removed but parked far outside the screen.
    EXPECT_GT(englishTitle->getPosition().x, 10000.0f);
    EXPECT_NE(findSprite("Hindi_Title_Post.png"), nullptr);
    // The promotions' words follow the choice too: no English left on the Hindi home screen.
    EXPECT_EQ(screen->privacyLabel()->getString(), "गोपनीयता नीति");
    EXPECT_NE(findSprite("Hindi_MoreGames_Tab.png"), nullptr);
    EXPECT_EQ(findSprite("MoreGames_Tab.png"), nullptr);
    // The popup counts as open until its closing ends, between 0.35 and 0.45 seconds after the
    // tap.
    advance(0.35);
    EXPECT_TRUE(screen->isPopupOpen());
    advance(0.1);
    EXPECT_FALSE(screen->isPopupOpen());
    advance(0.6);
    EXPECT_EQ(countWhere("effect", "file", "Zorvelle Hindi.mp3"), 1u);
}

TEST_F(MainScreen, TheMusicSwitchMutesAndRestoresTheUsualVolume) {
    MainScreenPostWed* screen = start(false);
    advance(3.0);
    ASSERT_FALSE(screen->isFanOpen());
    tapAt(screen->musicIcon());  // the fan is closed: the icon is out of reach
    EXPECT_TRUE(isPlayBackgroundMusic);
    tapAt(screen->gear());
    advance(0.6);
    ASSERT_TRUE(screen->isFanOpen());
    auto& audio = zv::AudioEngine::instance();
    // A volume other than the usual one shows which value comes back: switching on again gives
    // 0.3, not the 0.7 that was set before muting.
    audio.setBackgroundMusicVolume(0.7f);
    harness().tap(zv::Harness::centreOf(screen->musicIcon()));
    EXPECT_FALSE(isPlayBackgroundMusic);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    // The switch only turns the volume down; the music itself goes on playing.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    advance(0.4);
    harness().tap(zv::Harness::centreOf(screen->musicIcon()));
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.3f);
    harness().tap(zv::Harness::centreOf(screen->voiceIcon()));
    EXPECT_FALSE(isPlayVocal);
    // The voice switch works on the volume of all effects, separately from the music.
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
}

TEST_F(MainScreen, TheBackKeyWaitsTwoSecondsThenOneBetweenPresses) {
    MainScreenPostWed* screen = start(true);
    advance(1.5);
    // The presses come at 1.5, 2.1, 2.6 and 3.2 seconds. The first is too early and the second
    // closes the popup; the third is only 0.5 after that, and the fourth, 1.1 after it, reaches
    // the host. An ignored press does not restart the wait, or the second and fourth, each 0.6
    // after an ignored one, would fail too.
    harness().pressBack();
    EXPECT_TRUE(screen->isPopupOpen());
    advance(0.6);
    harness().pressBack();
    EXPECT_FALSE(screen->isPopupOpen());
    advance(0.5);
    trace().clear();
    harness().pressBack();  // within a second of the last press
    advance(0.6);
    EXPECT_TRUE(hostMethods().empty());
    harness().pressBack();
    EXPECT_FALSE(hostMethods().empty());
}

TEST_F(MainScreen, PlayLeadsToTheBookAboutASecondAndAThirdLater) {
    MainScreenPostWed* screen = start(false);
    advance(2.5);
    trace().clear();
    tapAt(screen->playButton());
    // Input is switched off for the whole director, not just for this screen, so it stays off
    // through the change of scene until the book turns it on.
    EXPECT_FALSE(harness().director().getEventDispatcher().isEnabled());
    // The scene is entered between 1.25 and 1.35 seconds after the tap.
    advance(1.25);
    EXPECT_EQ(trace().count("scene"), 0u);
    advance(0.1);
    ASSERT_EQ(trace().count("scene"), 1u);
    EXPECT_EQ(lastSceneName(), "LevelScreen3");
    EXPECT_EQ(trace().last("scene")->str("transition"), "roundfade");
    advance(0.2);
    EXPECT_TRUE(harness().director().getEventDispatcher().isEnabled());  // the book switches input on
}

TEST_F(MainScreen, PlayShowsTheAdFirstWhenTheHostAllowsIt) {
    // With this flag the tap on Play also asks the host for an ad, and the scene changes with a
    // plain fade instead of the round one.
    isshowFullAdAtLevelScreenFromService = true;
    MainScreenPostWed* screen = start(false);
    advance(2.5);
    trace().clear();
    tapAt(screen->playButton());
    advance(1.5);
    EXPECT_EQ(trace().last("scene")->str("transition"), "fade");
    const auto methods = hostMethods();
    EXPECT_NE(std::find(methods.begin(), methods.end(), "showInterstitialAd"), methods.end());
}

TEST_F(MainScreen, ThePotStandsInFrontOfTheDancerAndTheDimmerCoversTheSqueezedWindow) {
    MainScreenPostWed* screen = start(true);
    frames(1);
    const auto& children = screen->getChildren();
    const auto pot = std::find(children.begin(), children.end(), findSprite("MSPostWedKalash.png"));
    const auto dancer = std::find(children.begin(), children.end(), screen->character());
    // Both must be found before their positions are compared, since the end iterator would make
    // the order meaningless.
    ASSERT_NE(pot, children.end());
    ASSERT_NE(dancer, children.end());
    EXPECT_GT(pot - children.begin(), dancer - children.begin());  // same z: drawn later, in front

    zv::Sprite* dimmer = findSprite("Complete_PopupBg.png");
    ASSERT_NE(dimmer, nullptr);
    // The bounding box is in the screen's own coordinates, and the layer may be squeezed. Only in
    // world coordinates can its edges be compared with the window, from 0 to the full width.
    const zv::Vec2 left = screen->convertToWorldSpace({dimmer->getBoundingBox().minX(), 0});
    const zv::Vec2 right = screen->convertToWorldSpace({dimmer->getBoundingBox().maxX(), 0});
    EXPECT_LE(left.x, 0.0f);
    EXPECT_GE(right.x, harness().director().getWinSize().width);
}

TEST_F(MainScreen, ALanguageChosenDuringTheDropInKeepsTheOldTitleParked) {
    MainScreenPostWed* screen = start(true);
    advance(1.2);  // the English title is on its way down
    zv::Sprite* englishTitle = screen->titleRoot();
    tapAt(screen->hindiButton());
    // Long enough for the old title's drop-in to have ended; an action left running on it would
    // have carried it back into view.
    advance(3.0);
    EXPECT_GT(englishTitle->getPosition().x, 10000.0f);
    // The new title has come to rest at its usual place.
    EXPECT_EQ(screen->titleRoot()->getPosition(), (zv::Vec2{308, 614}));
    // The Hindi title is one picture: the English pieces under it stay parked, out of sight.
    for (zv::Node* piece : screen->titleRoot()->getChildren())
        EXPECT_GT(piece->getPosition().x, 10000.0f) << piece->getName();
}

TEST_F(MainScreen, TapsDuringTheEntranceAreIgnored) {
    MainScreenPostWed* screen = start(false);
    advance(1.5);  // the fan is still flying in
    tapAt(screen->musicIcon());
    EXPECT_TRUE(isPlayBackgroundMusic);
    advance(1.0);
    trace().clear();
    // This tap comes at 2.5 seconds and is ignored; the one at 4.6 seconds plays the title's
    // voice.
    tapAt(screen->titleRoot());  // still within its drop-in
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(screen->titleRoot()->getScale(), 1.0f);
    advance(2.1);
    tapAt(screen->titleRoot());
    EXPECT_EQ(countWhere("effect", "file", "Zorvelle.mp3"), 1u);
}

TEST_F(MainScreen, TheMoreGamesColumnStaysTappableOverTheLanguagePopup) {
    MainScreenPostWed* screen = start(true);
    advance(2.5);
    ASSERT_TRUE(screen->isPopupOpen());
    moreGame* column = findOf<moreGame>();
    ASSERT_NE(column, nullptr);
    // The column's buttons rank above the dimmer in global order, so the popup neither covers them
    // nor takes their taps.
    EXPECT_GT(column->buttons()[0]->getGlobalZOrder(), findSprite("Complete_PopupBg.png")->getGlobalZOrder());
    tapNode(column->buttons()[0].get());
    ASSERT_TRUE(passGrownUpGate(harness()));
    ASSERT_EQ(urlsOpened(), 1u);
    EXPECT_EQ(trace().last("url")->str("url"), settings::kMoreGameUrls[0]);
    EXPECT_TRUE(screen->isPopupOpen());
}

TEST_F(MainScreen, ALanguageChosenDuringTheTitlesDropInLeavesTheOldTitleParked) {
    constexpr zv::Vec2 kParked{100000, 100000};
    MainScreenPostWed* home = runLayer<MainScreenPostWed>();
    advance(0.3);
    zv::Sprite* firstTitle = home->titleRoot();
    ASSERT_TRUE(home->isPopupOpen());
    // The tap comes at 0.3 seconds, while the first title still has its entrance ahead of it.
    tapAt(home->englishButton());  // long before the first title has dropped in
    advance(0.6);
    zv::Sprite* secondTitle = home->titleRoot();
    // Choosing a language builds a new title even when it is the language already shown.
    ASSERT_NE(secondTitle, firstTitle);
    ASSERT_FALSE(home->isPopupOpen());

    // A second change within a second of the first.
    tapAt(home->languageButton());
    frames(2);
    tapAt(home->hindiButton());
    // Both old titles have had time to finish whatever movement was under way, so one that was not
    // stopped would show up away from its parking place.
    advance(6.0);
    for (zv::Sprite* old : {firstTitle, secondTitle}) {
        EXPECT_EQ(old->getPosition(), kParked);
        for (zv::Node* piece : old->getChildren()) {
            // Only sprites are expected at the parking place; children of other kinds are passed
            // over.
            if (dynamic_cast<zv::Sprite*>(piece)) {
                EXPECT_EQ(piece->getPosition(), kParked);
            }
        }
    }
    EXPECT_NE(home->titleRoot()->getPosition(), kParked);
    EXPECT_TRUE(isHindi);
}
