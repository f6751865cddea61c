/*
 * Checks the path from a script's text to the inputs a run is fed, and the reading of the runner's
 * command line. parseScript returns either events in time order or an error with its line and
 * reason; expandToInputs then turns the events into touches spaced by the frame length, each still
 * tied to its event. No game is started: everything is checked on the returned values. Both
 * parsers are also held to limits on the form and size of numbers.
 */
#include "runner/Script.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "runner/RunnerOptions.hpp"

TEST(Script, ParsesEveryVerbWithAbsoluteAndRelativeTimes) {
    const ScriptParseResult r = parseScript(
        "# first launch\n"
        "1.5 tap 512 384\n"
        "+0.5 drag 100 200 300 400 0.25   # page turn\n"
        "3 down 1 2\n"
        "3 move 3 4\n"
        "3.1 up 5 6\n"
        "4 back\n"
        "4 background\n"
        "+1 foreground\n"
        "6 shot main-screen\n"
        "6 host ScreenResolution 0.75 1.0\n"
        "6 host isMoreAppShowFromService true\n"
        "6 host getReward\n"
        "7 quit\n");
    ASSERT_FALSE(r.error) << r.error->reason;
    // The comment line yields no event, so the thirteen lines with a verb get the indexes 0 to 12.
    ASSERT_EQ(r.events.size(), 13u);
    EXPECT_EQ(r.events[0].verb, ScriptVerb::Tap);
    EXPECT_EQ(r.events[0].from, (zv::Vec2{512, 384}));
    // A time with a plus counts from the event before it: 1.5 + 0.5 = 2.0.
    EXPECT_DOUBLE_EQ(r.events[1].time, 2.0);
    EXPECT_EQ(r.events[1].to, (zv::Vec2{300, 400}));
    EXPECT_DOUBLE_EQ(r.events[1].seconds, 0.25);
    // Again relative, to the background event at 4: 4 + 1 = 5.
    EXPECT_DOUBLE_EQ(r.events[7].time, 5.0);
    EXPECT_EQ(r.events[8].name, "main-screen");
    EXPECT_EQ(r.events[9].name, "ScreenResolution");
    // Arguments stay text, so "1.0" keeps its zero.
    EXPECT_EQ(r.events[9].args, (std::vector<std::string>{"0.75", "1.0"}));
    EXPECT_EQ(r.events[12].verb, ScriptVerb::Quit);
}

TEST(Script, MalformedLinesNameTheLineAndTheReason) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a char pointer, because the last case holds a NUL byte; its s
        // suffix keeps the text after that byte.
        std::string script;
        int line;
        const char* reasonPart;
    };
    // Exponents are allowed, so 4e5 is read as 400000 s and refused for its size, being above 100
    // hours (360000 s). The limit also holds for sums: 1 + 399999 = 400000. At 60 frames a second
    // a drag of 3e7 s would make 1.8 billion moves.
    const Case cases[] = {
        {"1 tap 1\n", 1, "takes 2"},
        {"# ok\n1 fly 1 2\n", 2, "unknown verb"},
        {"x tap 1 2\n", 1, "bad time"},
        {"2 back\n1 back\n", 2, "before the previous"},
        {"1 tap 1 two\n", 1, "bad number"},
        {"1 shot ../../etc/x\n", 1, "shot NAME"},
        {"1 shot\n", 1, "one NAME"},
        {"1 host launchMissiles\n", 1, "unknown host callback"},
        {"1 host getMorePath\n", 1, "takes 1"},
        {"1 host isMoreAppShowFromService maybe\n", 1, "true or false"},
        {"1 drag 0 0 1 1 -1\n", 1, "negative"},
        {"1\n", 1, "TIME VERB"},
        // Bounds: a drag this long expanded into gigabytes of moves; times past 100 hours.
        {"1 drag 0 0 100 100 3e7\n", 1, "at most"},
        {"4e5 tap 1 2\n", 1, "past"},
        {"1 tap 1 2\n+399999 tap 1 2\n", 2, "past"},
        {"1 tap 1e300 2\n", 1, "bad number"},
        // Only plain decimals: no hex, no inf or nan, no NUL bytes.
        {"0x10 tap 1 2\n", 1, "bad time"},
        {"1 tap 0x10 2\n", 1, "bad number"},
        {"1 tap inf 2\n", 1, "bad number"},
        {"1 tap nan 2\n", 1, "bad number"},
        {"1 tap 1e 2\n", 1, "bad number"},
        {"++1 back\n", 1, "bad time"},
        {"1 back\n2 tap 1\0 2\n"s, 2, "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptParseResult r = parseScript(c.script);
        ASSERT_TRUE(r.error);
        // One bad line discards the whole script, even when the lines before it were good, as in
        // "2 back" followed by "1 back".
        EXPECT_TRUE(r.events.empty());
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_NE(r.error->reason.find(c.reasonPart), std::string::npos) << r.error->reason;
    }
}

TEST(Script, TimesThatAddUpInBinaryAreNotOutOfOrder) {
    // 0.1 + 0.2 is a little more than 0.3 in binary; the lines are in order all the same.
    const ScriptParseResult r = parseScript("0.1 back\n+0.2 back\n0.3 back\n+0.1 back\n0.4 back\n");
    ASSERT_FALSE(r.error) << r.error->reason;
    ASSERT_EQ(r.events.size(), 5u);
    // The second event adds up to 0.30000000000000004 and the third is written as 0.3, so taking
    // both as they are would step back in time here.
    for (size_t i = 1; i < r.events.size(); ++i) EXPECT_GE(r.events[i].time, r.events[i - 1].time);
    // The tolerance leaves room for the tiny shift that keeps the order.
    EXPECT_NEAR(r.events[2].time, 0.3, 1e-9);
}

TEST(Script, TapsAndDragsExpandIntoFramesOfTouchesInTimeOrder) {
    const double frame = 1.0 / 60.0;
    const ScriptParseResult r = parseScript("1 tap 10 20\n1 drag 0 0 30 0 0.05\n1.02 back\n");
    ASSERT_FALSE(r.error);
    // The drag lasts 0.05 s, which is 0.05 × 60 = 3 frames.
    const std::vector<ScriptInput> in = expandToInputs(r.events, frame);
    // tap: down, up a frame later; drag of three frames: down, three moves along the line, up.
    ASSERT_EQ(in.size(), 2u + 5u + 1u);
    // The inputs of all events are merged by time, so the touches of the tap and the drag, which
    // both start at 1 s, are interleaved.
    for (size_t i = 1; i < in.size(); ++i) EXPECT_LE(in[i - 1].time, in[i].time) << i;
    std::vector<int> dragPhases;
    std::vector<float> dragX;
    for (const ScriptInput& input : in) {
        // The event behind each input is what tells the drag's touches from the tap's.
        if (input.event->verb != ScriptVerb::Drag) continue;
        dragPhases.push_back(input.phase);
        dragX.push_back(input.at.x);
    }
    // 0 is down, 1 is move and 2 is up.
    EXPECT_EQ(dragPhases, (std::vector<int>{0, 1, 1, 1, 2}));
    // The moves split the 30 units into steps of 10; the up repeats the end point, so 30 comes
    // twice.
    const std::vector<float> expectedX{0, 10, 20, 30, 30};
    ASSERT_EQ(dragX.size(), expectedX.size());
    for (size_t i = 0; i < dragX.size(); ++i) EXPECT_NEAR(dragX[i], expectedX[i], 1e-4f) << i;
    const auto back = std::find_if(in.begin(), in.end(), [](const ScriptInput& x) { return !x.isTouch(); });
    ASSERT_NE(back, in.end());
    EXPECT_EQ(back->event->verb, ScriptVerb::Back);
    // The tap's up falls at 1 + 1/60, about 1.017 s, just before this.
    EXPECT_NEAR(back->time, 1.02, 1e-9);  // between the tap's up and the drag's last frames
}

TEST(RunnerOptions, ParsesTheCommandLine) {
    const RunnerOptionsResult r = parseRunnerOptions({"--headless", "--screen", "2400x1080", "--seed", "7", "--until",
                                                      "12.5", "--host-video-reward", "never", "--level", "40",
                                                      "--scene", "RingFinding2"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.screenWidth, 2400);
    EXPECT_EQ(r.options.screenHeight, 1080);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_DOUBLE_EQ(*r.options.untilSeconds, 12.5);
    // "never" is kept as an optional without a value, not as a special number.
    EXPECT_FALSE(r.options.hostVideoRewardSeconds);
    EXPECT_EQ(r.options.level, 40);
    EXPECT_EQ(r.options.scene, "RingFinding2");
}

TEST(RunnerOptions, RejectsBadValues) {
    // Level 12 is a valid number but still refused, while the test above accepts 40. "0x10" as a
    // screen could mean 0 wide by 10 high, and "0x10x10" a hexadecimal width; neither may pass.
    // The longest seed is beyond what 64 bits can hold.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--screen", "wide"}, {"--screen", "0x10"}, {"--level", "12"}, {"--seed", "-1"},
             {"--until"}, {"--scene"}, {"--scene", ""}, {"--frobnicate"}, {"--host-video-reward", "soon"},
             {"--until", "1e300"}, {"--until", "400000"}, {"--until", "0x20"}, {"--until", "inf"},
             {"--host-video-reward", "1e9"}, {"--seed", "0x10"}, {"--seed", "99999999999999999999999"},
             {"--screen", "0x10x10"}}) {
        SCOPED_TRACE(args[0]);
        // Only the presence of an error is checked, so its wording may change freely.
        EXPECT_NE(parseRunnerOptions(args).error, "");
    }
}
