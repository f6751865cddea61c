/*
 * Ties name strings to the functions that make scenes and popups, so that code can navigate by
 * name without including the scene classes. Scenes are registered by their createScene function,
 * popups by an instance of addPopup that attaches the new popup to a given node.
 */
#include "app/SceneRegistry.hpp"

#include "app/SplashScreen.hpp"
#include "core/Navigation.hpp"
#include "menus/IntroductionScreen.hpp"
#include "menus/LevelScreen3.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "popups/CompletePopup.hpp"
#include "popups/ExitPopup.hpp"
#include "rituals/farewell/VidayView.hpp"
#include "rituals/house_entry/GruhPravesh.hpp"
#include "rituals/reception/Prank_view.hpp"
#include "rituals/reception/Reception_Decoration.hpp"
#include "rituals/ring_finding/RingFinding1.hpp"
#include "rituals/ring_finding/RingFinding2.hpp"

namespace {
// Popup needs a static create() and a PauseMethod(). If creation fails, the node below is neither
// changed nor paused.
template <class Popup>
void addPopup(zv::Node* over, PopupPlace place) {
    Popup* popup = Popup::create();
    if (!popup) return;
    over->addChild(popup, place.z, place.tag);
    // Called after addChild, so the popup already has its parent when it pauses what lies below.
    if (place.freezeBelow) popup->PauseMethod();
}
}  // namespace

void registerGameScenes() {
    registerScene("SplashScreen", &SplashScreen::createScene);
    registerScene("MainScreenPostWed", &MainScreenPostWed::createScene);
    registerScene("LevelScreen3", &LevelScreen3::createScene);
    registerScene("IntroductionScreen", &IntroductionScreen::createScene);
    registerScene("VidayView", &VidayView::createScene);
    registerScene("GruhPravesh", &GruhPravesh::createScene);
    registerScene("RingFinding1", &RingFinding1::createScene);
    registerScene("RingFinding2", &RingFinding2::createScene);
    registerScene("Reception_Decoration", &Reception_Decoration::createScene);
    registerScene("Prank_view", &Prank_view::createScene);

    registerPopup("ExitPopup", &addPopup<ExitPopup>);
    registerPopup("CompletePopup", &addPopup<CompletePopup>);
}
