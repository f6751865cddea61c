// Every control a finger can tap is at least 80 x 80 design units where it is hit (in the space
// its hit test uses: its parent's), on every menu, popup, the grown-ups' gate and the overlay of
// the activities, once their entrances have settled.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "common/ActivityLayer.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/ui/Button.hpp"
#include "menus/IntroductionScreen.hpp"
#include "menus/LevelScreen3.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "popups/CompletePopup.hpp"
#include "popups/ExitPopup.hpp"
#include "popups/GrownUpGate.hpp"
#include "popups/RateUsPopup.hpp"
#include "popups/UpdateAppPopup.hpp"
#include "tests/support/GameFixture.hpp"
#include "tests/support/TestActivity.hpp"

namespace {
// Finds tap targets in the running scene's node tree and checks the size of their bounding boxes.
// A node counts as a target when it is a zv::ui::Button or a sprite whose texture file name is in
// kTappable. Each test puts a screen up, advances time so its entrance ends, then has the fixture
// measure the whole scene. The returned count is checked too, so a screen on which nothing was
// recognised fails instead of passing with no measurements.
constexpr float kFinger = 80.0f;

// The pictures of everything the game answers a tap on.
const std::set<std::string> kTappable = {
    "MSPostWedPlay.png", "SettingButton.png", "Setting_MusicOn.png", "Setting_MusicOff.png", "Setting_VocalOn.png",
    "Setting_VocalOff.png", "MS_MultiButton.png", "MS_Choose1.png", "MS_Choose2.png", "MS_Close.png",
    "MS_PrivacyPill.png", "MoreAppBtn.png", "Home.png", "Next.png", "Previous.png", "IS_OK.png",
    "Complete_PopupBtn.png", "Exit_PopupBtn.png", "Update_BtnYes.png", "Update_BtnNo.png", "Gate_Hold.png",
    "Gate_Close.png", "Level.png", "LevelSkipWithVideoButton.png", "Done.png",
    "P3LVLLevel_L_2_1.png", "P3LVLLevel_L_2_2.png", "P3LVLLevel_R_1_1.png", "P3LVLLevel_R_1_2.png",
    "P3LVLLevel_R_2_1.png", "P3LVLLevel_L_3_1.png",
    // the activities' own controls
    "Common_Close.png", "Common_Next.png", "Common_Previous.png", "RDPanelThumb1.png", "RDPanelThumb2.png",
    "RDPanelThumb3.png", "RDPanelThumb4.png", "RDSubPanel_1_1.png", "RDSubPanel_1_2.png", "RDSubPanel_1_3.png",
    "RDSubPanel_1_4.png", "RDSubPanel_1_5.png", "RF_panel_POT.png", "RF_panel_MILK.png", "RF_panel_FLOWER.png",
    "RFS_BOy.png", "RFS_Girl.png", "GameOver_Level.png", "GameOver_Replay.png"};

// Climbs from the node to the root, because a hidden or zero-scaled ancestor hides everything
// under it. Only a scale of exactly 0 counts: at 0.01 a node is still shown and gets measured.
// Opacity is not looked at.
bool shown(const zv::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f) return false;
    return true;
}
}  // namespace

class Targets : public GameFixture {
protected:
    // GTEST_SKIP returns from here and keeps the test body from running. The layout globals are
    // set before a test creates its screen, so code that reads them during creation sees these
    // values.
    void SetUp() override {
        GameFixture::SetUp();
        if (!packageBuilt()) GTEST_SKIP() << "asset package not built";
        isIphone5 = true;
        I5_Width = 120;
    }
    /// Measures every shown tappable of the running scene; returns how many it measured.
    int expectFingerSized(const std::string& where) {
        int measured = 0;
        for (zv::Node* node : harness().findAll([](zv::Node*) { return true; })) {
            std::string file;
            // Only the last path component is compared, so "menus/Home.png" matches "Home.png". A
            // sprite without a texture leaves the name empty, which is not in the set.
            if (auto* sprite = dynamic_cast<zv::Sprite*>(node); sprite && sprite->getTexture())
                file = std::filesystem::path(sprite->getTexture()->name()).filename().string();
            const bool button = dynamic_cast<zv::ui::Button*>(node) != nullptr;
            // A sprite missing from kTappable is passed over silently, so the picture of a new
            // control has to be added there to be measured.
            if (!button && !kTappable.count(file)) continue;
            // Tests the node's own x within its parent, on either side: -6000 is skipped, 5000
            // exactly is measured.
            if (!shown(node) || std::abs(node->getPosition().x) > 5000) continue;  // parked
            const zv::Rect box = node->getBoundingBox();
            // Half a unit of slack absorbs rounding: 79.5 passes, 79.4 fails. EXPECT rather than
            // ASSERT lets one run report every undersized control.
            EXPECT_GE(box.size.width, kFinger - 0.5f) << where << ": " << (button ? "strip icon" : file);
            EXPECT_GE(box.size.height, kFinger - 0.5f) << where << ": " << (button ? "strip icon" : file);
            ++measured;
        }
        return measured;
    }
};

TEST_F(Targets, MenusAndTheirPopups) {
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"home with the language choice", [this] { runLayer<MainScreenPostWed>(); advance(5.0); }},
        {"home",
         [this] {
             // The entry above runs the same layer before this flag is stored; swapped, both would
             // run with it set.
             zv::UserDefault::instance().setBoolForKey("Ismultifirst", true);
             auto* home = runLayer<MainScreenPostWed>();
             advance(3.0);
             tapNode(home->gear());  // the fan spread: its switches show
             advance(1.0);
         }},
        {"level book", [this] { runLayer<LevelScreen3>(); advance(5.0); }},
        {"introduction", [this] { RunningLevel = 38; runLayer<IntroductionScreen>(); advance(1.0); }},
        {"rate us", [this] { runLayer<RateUsPopup>(); advance(3.0); }},
        {"update", [this] { runLayer<UpdateAppPopup>(); advance(2.0); }},
        {"the grown-ups' gate",
         [this] {
             runLayer<LevelScreen3>();
             advance(1.0);
             // Asked for over a level book that is already running; the callback is empty because
             // the gate is only measured, not passed.
             GrownUpGate::ask([] {});
             frames(2);
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        EXPECT_GT(expectFingerSized(s.name), 0);
    }
}

TEST_F(Targets, TheActivityOverlayAndItsPopups) {
    RunningLevel = 39;
    TestActivity* activity = runLayer<TestActivity>();
    advance(1.5);
    EXPECT_GE(expectFingerSized("activity overlay"), 1);
    tapNode(activity->overlay()->levelButton());
    advance(0.5);
    // Stops here if the popup did not open, since the next measurement would then see only the
    // overlay.
    ASSERT_NE(findOf<ExitPopup>(), nullptr);
    EXPECT_GE(expectFingerSized("exit popup"), 2);

    // A new activity carries this popup, rather than the one that now has the exit popup open.
    runLayer<TestActivity>()->addChild(createLayer<CompletePopup>(), 100);
    advance(1.0);
    EXPECT_GE(expectFingerSized("level complete"), 2);
}

// The prank stage is measured apart: its controls are the prank game's own.
TEST_F(Targets, TheActivitiesOwnControlsOnceTheirPanelsAreIn) {
    const struct {
        const char* scene;
        int level;
    } activities[] = {{"VidayView", 38}, {"GruhPravesh", 39}, {"RingFinding1", 40}, {"Reception_Decoration", 41}};
    for (const auto& a : activities) {
        SCOPED_TRACE(a.scene);
        // Set before the scene is created, so that creation code reading the level finds the one
        // paired with this scene.
        RunningLevel = a.level;
        zv::Scene* scene = createSceneNamed(a.scene);
        ASSERT_NE(scene, nullptr);
        runScene(scene);
        advance(4.0);
        EXPECT_GT(expectFingerSized(a.scene), 0);
    }
}
