#pragma once
// The game's global variables: shared by the scenes for the whole run, never persisted.
#include <string>

namespace zv { class Node; }

extern int RunningLevel;                 ///< Current level id (38..41); 1 until the book sets it.
extern bool isHindi;                     ///< Hindi pictures, texts and voices.
extern bool isPlayBackgroundMusic;       ///< Music switch.
extern bool isPlayVocal;                 ///< Effects and voice-overs switch.
extern bool isIphone5;                   ///< Wide-screen layout; true after launch.
extern int I5_Width;                     ///< Inset of edge buttons; 120 after launch.
extern float viewScaleXValue;            ///< Horizontal squeeze of scene layers (host).
extern float bgScaleXValue;              ///< Horizontal stretch of scene backgrounds (host).
extern bool isMainScreen;                ///< True until the main screen was built once.
extern bool frame_open;                  ///< A result or photo frame is open over the activity.
extern int TotalViewPlay;                ///< Completed plays since the last rating prompt.
extern bool isFirstTimeOpenVersion;      ///< The new-version popup was offered in this run.
extern int floor_no, Background_no, Stage_no, Flowerpot_no, Sofa_no;  ///< Reception choices.
extern bool isBoyWin, isGirlWin;         ///< Who found the ring.
extern bool isshowFullAdAtLevelScreenFromService;  ///< Host allows an ad on the way to the book.
extern bool isMoreAppShowFromService;    ///< Host allows the more-apps button.
extern std::string MoreAppPath;          ///< Picture of the more-apps button (host).
extern zv::Node* MoreBTNExit;            ///< The exit popup's more-apps button (borrowed).

/// `I5_Width` on the reference shape, where the host's squeeze is 0.8.
constexpr int kReferenceEdgeInset = 120;
/// The background stretch the host's callback always gives; never less than this.
constexpr float kLeastBackgroundStretch = 1.44f;

/// `I5_Width` for a layer squeezed by `viewScaleX` about the window centre: an edge control keeps
/// the distance to the visible edge (x = 512 − 512 / v) that it has at 0.8, so 120 + 512 / v − 640
/// (120 at 0.8, about 0 at 4:3, more on wider phones). A squeeze that is no number or not above 0
/// gives the reference inset.
int edgeInsetFor(float viewScaleX);
/// `bgScaleXValue` for that squeeze: what a window-wide background needs to cover the window inside
/// the squeezed layer (1 / v), and never less than 1.44.
float backgroundStretchFor(float viewScaleX);

/// Puts every global back to its launch value (the runner and tests start runs with it).
void resetGlobals();
