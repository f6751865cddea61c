// The more-games column and the host's more-apps button.
#include <fstream>

#include "core/BuildSettings.hpp"
#include "engine/ui/ScrollView.hpp"
#include "common/MoreAppBTNCommon.hpp"
#include "menus/moreGame.hpp"
#include "tests/menus/MenusTestSupport.hpp"

// Runs the icon column and the promoted-app button each as a layer of its own, moves game time
// with advance or frames, and reads the outcome from the layer's accessors or from the trace. A
// tap on either one leads to the grown-ups' gate, so an opened address or a host call is expected
// only after passGrownUpGate succeeds.
class MoreGames : public MenusTest {};

TEST_F(MoreGames, TheColumnFitsAllFiveIconsInItsViewSoNoneIsCutAtTheEdge) {
    moreGame* column = runLayer<moreGame>();
    zv::ui::ScrollView* view = column->scrollView();
    EXPECT_EQ(view->getInnerContainerSize().height, 500.0f);
    ASSERT_EQ(column->buttons().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const zv::Rect box = column->buttons()[i]->getBoundingBox();
        EXPECT_GE(box.minY(), 0.0f) << i;
        EXPECT_LE(box.maxY(), 500.0f) << i;
    }
    // 500 units over five icons is 100 apiece, and 450 is the middle of the topmost band, 400 to
    // 500.
    EXPECT_EQ(column->buttons()[0]->getPosition().y, 450.0f);
    advance(2.1);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0.0f);  // nothing to glide to
}

TEST_F(MoreGames, AnIconOpensItsGamesStorePage) {
    moreGame* column = runLayer<moreGame>();
    advance(2.5);
    tapNode(column->buttons()[0].get());
    EXPECT_EQ(urlsOpened(), 0u);
    ASSERT_TRUE(passGrownUpGate(harness()));
    ASSERT_EQ(urlsOpened(), 1u);
    EXPECT_EQ(trace().last("url")->str("url"), settings::kMoreGameUrls[0]);
}

TEST_F(MoreGames, TheMoreAppsButtonShowsOnTheFirstFrameWithBothFlagAndPicture) {
    MoreAppBTNCommon* layer = runLayer<MoreAppBTNCommon>();
    const std::string picture = (writableDir() / "promo.png").string();
    MoreAppPath = picture;
    isMoreAppShowFromService = true;
    frames(3);
    EXPECT_FALSE(layer->button()->isVisible());  // no file yet
    std::filesystem::copy_file(std::string(ZV_PACKAGE_DIR) + "/Ombrel/MoreAppBtn.png", picture);
    layer->button()->setPosition(300, 300);
    frames(1);
    EXPECT_TRUE(layer->button()->isVisible());
    // Clears what the earlier frames traced, so that only the effects of the tap below are looked
    // at.
    trace().clear();
    tapNode(layer->button());
    EXPECT_TRUE(hostMethods().empty());  // the grown-ups' gate first
    ASSERT_TRUE(passGrownUpGate(harness()));
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"MoreAppBTNOnClickListenerF"});
}

TEST_F(MoreGames, AHiddenMoreAppsButtonIgnoresTaps) {
    MoreAppBTNCommon* layer = runLayer<MoreAppBTNCommon>();
    // This test sets neither the flag nor the picture's path. The button is still given a known
    // place, so the tap lands exactly where it would be.
    layer->button()->setPosition(300, 300);
    frames(2);
    trace().clear();
    harness().tap({300, 300});
    EXPECT_TRUE(hostMethods().empty());
}
