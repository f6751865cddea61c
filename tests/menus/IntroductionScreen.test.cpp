// The story panel: the story of the level in the current language, its voice, and OK.
#include "core/Navigation.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "menus/IntroductionScreen.hpp"
#include "menus/StoryTable.hpp"
#include "tests/menus/MenusTestSupport.hpp"

// Opens the story panel for a chosen level and language and checks it through labels, sprites and
// the recorded trace of effects, scenes and host calls. The fixture sets the globals RunningLevel
// and isHindi before it runs the layer, so the panel is built with them in place. Time moves only
// through frames and advance, which lets the tests look just before and just after a delay.
class Introduction : public MenusTest {
protected:
    IntroductionScreen* open(int level, bool hindi) {
        RunningLevel = level;
        isHindi = hindi;
        return runLayer<IntroductionScreen>();
    }
    zv::Node* ok() const { return findSprite("IS_OK.png"); }
};

TEST_F(Introduction, ShowsAndReadsTheStoryOfEachLevelInEachLanguage) {
    for (const story_data::Story& story : story_data::kStories) {
        SCOPED_TRACE(std::to_string(story.level) + (story.hindi ? " hi" : " en"));
        // Clearing before the panel opens makes the first effect found below belong to this story
        // and not to the one before it in the table.
        trace().clear();
        open(story.level, story.hindi);
        frames(1);  // the new scene takes over
        EXPECT_NE(findLabel(story.text), nullptr);
        EXPECT_NE(findLabel(levelDisplayName(story.level, story.hindi)), nullptr);
        ASSERT_GE(story.partCount, 3u);
        frames(1);  // its actions start
        ASSERT_FALSE(effectsPlayed().empty());
        EXPECT_EQ(effectsPlayed().front(), story.parts[0].file);
        // 0.05 seconds past the first part's length: a part of 4 seconds would be checked at about
        // 4.05.
        advance(story.parts[0].seconds + 0.05);
        EXPECT_EQ(effectsPlayed().back(), story.parts[1].file);  // the next part follows the first's time
    }
}

// Each story, in the round face, stays on the panel above OK and large enough to read.
TEST_F(Introduction, EveryStoryFitsAboveOkAtAReadableSize) {
    for (const story_data::Story& story : story_data::kStories) {
        SCOPED_TRACE(std::to_string(story.level) + (story.hindi ? " hi" : " en"));
        open(story.level, story.hindi);
        frames(1);
        const zv::Label* text = findLabel(story.text);
        ASSERT_NE(text, nullptr);
        const zv::Rect box = text->getBoundingBox();
        // Y grows upwards, so the lowest edge of the text must lie above the top edge of the
        // button.
        EXPECT_GT(box.minY(), ok()->getBoundingBox().maxY()) << "runs under OK";
        EXPECT_GE(text->getRenderedFontSize(), 24.0f);
    }
}

TEST_F(Introduction, TheOkButtonPulsesAfterTheReading) {
    struct Case {
        int level;
        bool hindi;
        float delay;
    };
    // Level 7 is the unknown level of a later test; it still gets a delay, 5 seconds.
    const Case cases[] = {{38, false, 38.08f}, {39, false, 29.3f}, {41, true, 31.64f}, {7, false, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        IntroductionScreen* intro = open(c.level, c.hindi);
        frames(1);
        EXPECT_FLOAT_EQ(intro->okPulseDelay(), c.delay);
        // For level 38 the button is still at scale 1 after about 37.98 seconds and has grown by
        // about 38.28.
        advance(c.delay - 0.1);
        EXPECT_FLOAT_EQ(ok()->getScale(), 1.0f);
        advance(0.3);
        EXPECT_GT(ok()->getScale(), 1.0f);
    }
}

TEST_F(Introduction, OkInTheFirstSecondStopsTheVoiceAndOpensTheLevel) {
    open(40, false);
    advance(0.5);
    trace().clear();
    tapAt(ok());
    EXPECT_EQ(trace().count("effects-stop-all"), 1u);
    EXPECT_EQ(zv::AudioEngine::instance().getBackgroundMusicVolume(), 0.3f);
    tapAt(ok());  // listeners are off now
    // The scene changes between 0.25 and 0.35 seconds after the first tap.
    advance(0.25);
    EXPECT_EQ(trace().count("scene"), 0u);
    advance(0.1);
    EXPECT_EQ(trace().count("scene"), 1u);
    EXPECT_EQ(lastSceneName(), "RingFinding1");
    EXPECT_EQ(trace().last("scene")->str("transition"), "roundfade");
    // One sound for two taps shows that the second was ignored.
    EXPECT_EQ(countWhere("effect", "file", "Other button.mp3"), 1u);
    EXPECT_EQ(countWhere("effect", "file", "Ring_finding_2.mp3"), 0u);
}

TEST_F(Introduction, WithMusicOffTheVolumeIsNotTouched) {
    isPlayBackgroundMusic = false;
    // This call leaves one music-volume event in the trace, which is not cleared afterwards, so a
    // change made by the panel or by OK would raise the count above 1.
    zv::AudioEngine::instance().setBackgroundMusicVolume(0.0f);
    open(38, false);
    advance(0.5);
    tapAt(ok());
    advance(0.5);
    EXPECT_EQ(trace().count("music-volume"), 1u);  // only the test's own
}

TEST_F(Introduction, TheBackKeyDoesNothingAndAnUnknownLevelStartsNothing) {
    open(7, false);
    advance(1.5);
    // Opening the panel may already have called the host, so the test compares with this count
    // instead of expecting zero.
    const size_t hostCalls = trace().count("host");
    harness().pressBack();
    advance(1.0);
    EXPECT_EQ(trace().count("host"), hostCalls);
    EXPECT_NE(findLabel(""), nullptr);  // the title is empty
    tapAt(ok());
    advance(1.0);
    EXPECT_EQ(lastSceneName(), "IntroductionScreen");
}

TEST_F(Introduction, TheHomeButtonOpensTheExitPopup) {
    open(39, false);
    advance(0.5);
    tapAt(findSprite("Home.png"));
    advance(0.4);
    EXPECT_NE(harness().findByType("ExitPopup"), nullptr);
}
