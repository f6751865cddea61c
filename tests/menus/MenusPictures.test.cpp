// Pictures of the menus at each step, for people to look at (no pixel checks here).
#include "menus/IntroductionScreen.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "tests/menus/MenusTestSupport.hpp"

// Walks the menus through their main states and saves a picture at each, waiting long enough in
// between for turns and popups to settle or to be caught halfway.
class MenusPictures : public MenusTest {};

TEST_F(MenusPictures, BookTurningItsPages) {
    LevelScreen3* book = runLayer<LevelScreen3>();
    for (int f = 0; f < 6; ++f) {
        // The pictures fall on frames 1, 9, 17, 25, 33 and 41 of the opening.
        frames(f == 0 ? 1 : 8);
        savePicture("book-opening-" + std::to_string(f) + ".png");
    }
    book = openBook();
    savePicture("book-level-spread.png");
    tapAt(book->previousButton());
    frames(20);
    savePicture("book-turning-back.png");
    advance(2.5);
    savePicture("book-spread-1.png");
    for (int i = 0; i < 3; ++i) {
        tapAt(book->previousButton());
        advance(2.5);
    }
    savePicture("book-closed-front.png");
    for (int i = 0; i < 5; ++i) {
        tapAt(book->nextButton());
        advance(2.5);
    }
    savePicture("book-closed-back.png");
    // Index 4 is the closed back of the book, where the forward turns must end.
    EXPECT_EQ(book->spreadIndex(), 4);
}

TEST_F(MenusPictures, Introduction) {
    RunningLevel = 38;
    runLayer<IntroductionScreen>();
    advance(1.0);
    savePicture("intro-38-en.png");
}

TEST_F(MenusPictures, MainScreen) {
    runLayer<MainScreenPostWed>();
    advance(0.5);
    savePicture("main-first-start.png");
    advance(4.5);
    savePicture("main-popup.png");
}

TEST_F(MenusPictures, PromptsOverTheBook) {
    TotalViewPlay = 2;
    runLayer<LevelScreen3>();
    advance(2.6);
    savePicture("book-rate-us.png");
    // The first book showed the rating and set the counter back to 0, which leaves room for the
    // version notice in the second.
    setHostChannel(std::make_unique<NewVersionHost>());
    runLayer<LevelScreen3>();
    advance(1.5);
    savePicture("book-update.png");
}
