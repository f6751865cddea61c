// Turning the level book's sheets: the automatic opening, finger drags and the Next / Previous runs.
#include "tests/menus/MenusTestSupport.hpp"

// Drives the level book by its buttons and by finger, then reads which sheet is moving, its angle
// and the spread reached. A sheet lies at 0 degrees on the right and at -180 on the left, and the
// spread index runs from -1, the closed front, to 4, the closed back. Sheets turn from index 4
// down to 0, so on spread 2 sheet 1 is next to go left and sheet 2 next to come back. Tests that
// start from openBook expect spread 2.
class PageTurning : public MenusTest {
protected:
    // A negative activeSheet means no sheet is moving. The result is false if one is still moving
    // after 5 seconds, so callers must check it.
    bool settle(LevelScreen3* book) {
        return harness().advanceUntil([&] { return book->activeSheet() < 0; }, 5.0);
    }
    // Down, then moves of `step` design units one frame apart, then up at the last point.
    void drag(zv::Vec2 from, zv::Vec2 to, int steps) {
        harness().touchDown(from);
        for (int i = 1; i <= steps; ++i) {
            // Each point is worked out from the start, so rounding does not add up: 800 to 100 in
            // 20 steps moves 35 units left a frame.
            harness().touchMove(from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        harness().touchUp(to);
    }
};

TEST_F(PageTurning, TheAutomaticOpeningTurnsThreeSheetsAndIgnoresTouches) {
    LevelScreen3* book = runLayer<LevelScreen3>();
    advance(0.3);
    tapAt(book->nextButton());
    drag({800, 300}, {100, 300}, 20);
    // The index stays below 0 until the first sheet has landed, so this wait ends partway through
    // the opening.
    ASSERT_TRUE(harness().advanceUntil([&] { return book->spreadIndex() >= 0; }, 5.0));
    EXPECT_TRUE(settle(book));
    // settle returns as soon as no sheet is active, which can be before the last of the three
    // turns, so more time is given.
    advance(1.5);
    EXPECT_EQ(book->spreadIndex(), 2);
    for (int k = 2; k < 5; ++k) EXPECT_FLOAT_EQ(book->sheetAngle(k), -180.0f) << k;
    for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(book->sheetAngle(k), 0.0f) << k;
}

TEST_F(PageTurning, ADraggedSheetFallsToTheNearerSide) {
    struct Case {
        const char* name;
        zv::Vec2 from, to;
        int spreadAfter;
    };
    // All four cases start on spread 2: a completed turn moves the index by one, and a sheet that
    // falls back leaves it at 2.
    const Case cases[] = {
        {"right sheet dragged past the upright", {900, 300}, {100, 300}, 3},
        {"right sheet dragged short of it", {900, 300}, {500, 300}, 2},
        {"left sheet dragged back past it", {130, 300}, {1000, 300}, 1},
        {"left sheet dragged short of it", {130, 300}, {400, 300}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreen3* book = openBook();
        drag(c.from, c.to, 30);
        EXPECT_GE(book->activeSheet(), 0);
        EXPECT_TRUE(settle(book));
        EXPECT_EQ(book->spreadIndex(), c.spreadAfter);
    }
}

TEST_F(PageTurning, ADragReleasedNearWhereItStartedStillCompletesTheTurn) {
    LevelScreen3* book = openBook();
    harness().touchDown({900, 300});
    // Ten moves, from 880 to 700, lift sheet 1 well off the page before the finger jumps back to 5
    // units from its start.
    for (float x = 880; x >= 700; x -= 20) {
        harness().touchMove({x, 300});
        frames(1);
    }
    harness().touchMove({895, 300});
    harness().touchUp({895, 300});
    // The sheet is still active and off its page after the release, then goes back to 0, so the
    // spread does not change.
    ASSERT_EQ(book->activeSheet(), 1);
    EXPECT_LT(book->sheetAngle(1), 0.0f);
    EXPECT_TRUE(settle(book));
    EXPECT_FLOAT_EQ(book->sheetAngle(1), 0.0f);
    EXPECT_EQ(book->spreadIndex(), 2);
}

TEST_F(PageTurning, FifteenPointsOfWobbleAreStillATap) {
    LevelScreen3* book = openBook();
    const zv::Vec2 vidaai = onScreen(book->levelEntry(0));
    harness().touchDown(vidaai);
    harness().touchMove(vidaai + zv::Vec2{8, 6});  // 12.5 points in the squeezed layer
    frames(1);
    harness().touchUp(vidaai + zv::Vec2{8, 6});
    // No sheet was grabbed, and the touch went through to the entry, which made 38 the running
    // level.
    EXPECT_EQ(book->activeSheet(), -1);
    EXPECT_EQ(RunningLevel, 38);
}

TEST_F(PageTurning, AboveTheBookNothingIsGrabbed) {
    LevelScreen3* book = openBook();
    drag({900, 600}, {100, 600}, 30);  // above y = 570
    EXPECT_EQ(book->activeSheet(), -1);
    EXPECT_EQ(book->spreadIndex(), 2);
}

TEST_F(PageTurning, NextTurnsOneSheetAtSixDegreesAFrame) {
    LevelScreen3* book = openBook();
    trace().clear();
    tapAt(book->nextButton());
    // The sound belongs to the tap itself: it is counted before any further frame runs.
    EXPECT_EQ(countWhere("effect", "file", "page turn.mp3"), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(book->sheetAngle(1), -6.0f);
    EXPECT_TRUE(settle(book));
    EXPECT_EQ(book->spreadIndex(), 3);
    EXPECT_FLOAT_EQ(book->sheetAngle(0), 0.0f);
}

TEST_F(PageTurning, TheButtonsFadeOutAtTheEndsOfTheBook) {
    LevelScreen3* book = openBook();
    // Two turns take spread 2 to 4. At 6 degrees a frame one turn needs 30 frames, well inside the
    // 2.5 seconds allowed.
    for (int i = 0; i < 2; ++i) {
        tapAt(book->nextButton());
        advance(2.5);
    }
    ASSERT_EQ(book->spreadIndex(), 4);
    EXPECT_EQ(book->nextButton()->getOpacity(), 0);
    tapAt(book->nextButton());
    advance(2.0);
    EXPECT_EQ(book->spreadIndex(), 4);

    // From the closed back cover, Previous lifts sheet 0 off the left pile.
    tapAt(book->previousButton());
    EXPECT_EQ(book->activeSheet(), 0);
    advance(2.5);
    EXPECT_EQ(book->spreadIndex(), 3);
    EXPECT_FLOAT_EQ(book->sheetAngle(0), 0.0f);

    // Four more turns take spread 3 down to -1.
    for (int i = 0; i < 4; ++i) {
        tapAt(book->previousButton());
        advance(2.5);
    }
    ASSERT_EQ(book->spreadIndex(), -1);
    EXPECT_EQ(book->previousButton()->getOpacity(), 0);
    tapAt(book->previousButton());
    advance(2.0);
    EXPECT_EQ(book->spreadIndex(), -1);
    EXPECT_EQ(book->nextButton()->getOpacity(), 255);
}

TEST_F(PageTurning, PreviousFromTheLevelSpreadTurnsTheLeftSheetBack) {
    LevelScreen3* book = openBook();
    tapAt(book->previousButton());
    EXPECT_EQ(book->activeSheet(), 1);  // the right page's sheet is already down
    frames(1);
    EXPECT_EQ(book->activeSheet(), 2);
    // The first frame lifts the sheet only 3 degrees, from -180 to -177. A quarter of a second
    // later it moves 6 degrees a frame.
    EXPECT_FLOAT_EQ(book->sheetAngle(2), -177.0f);
    advance(0.25);
    const float before = book->sheetAngle(2);
    frames(1);
    EXPECT_FLOAT_EQ(book->sheetAngle(2) - before, 6.0f);
    EXPECT_TRUE(settle(book));
    EXPECT_EQ(book->spreadIndex(), 1);
}
