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

/// Puts every global back to its launch value (the runner and tests start runs with it).
void resetGlobals();
