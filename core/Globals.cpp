#include "core/Globals.hpp"

int RunningLevel;
bool isHindi;
bool isPlayBackgroundMusic;
bool isPlayVocal;
bool isIphone5;
int I5_Width;
float viewScaleXValue;
float bgScaleXValue;
bool isMainScreen;
bool frame_open;
int TotalViewPlay;
bool isFirstTimeOpenVersion;
int floor_no, Background_no, Stage_no, Flowerpot_no, Sofa_no;
bool isBoyWin, isGirlWin;
bool isshowFullAdAtLevelScreenFromService;
bool isMoreAppShowFromService;
std::string MoreAppPath;
zv::Node* MoreBTNExit;

void resetGlobals() {
    RunningLevel = 1;
    isHindi = false;
    isPlayBackgroundMusic = true;
    isPlayVocal = true;
    isIphone5 = false;
    I5_Width = 0;
    viewScaleXValue = 0.8f;
    bgScaleXValue = 1.26f;
    isMainScreen = true;
    frame_open = false;
    TotalViewPlay = 0;
    isFirstTimeOpenVersion = false;
    floor_no = Background_no = Stage_no = Flowerpot_no = Sofa_no = 1;
    isBoyWin = isGirlWin = false;
    isshowFullAdAtLevelScreenFromService = false;
    isMoreAppShowFromService = false;
    MoreAppPath.clear();
    MoreBTNExit = nullptr;
}

namespace {
// Launch values before anything runs, as the process would have them.
const bool kInitialised = (resetGlobals(), true);
}  // namespace
