/*
 * Holds the variables the scenes share, gives them their launch values, and turns a layer's
 * horizontal squeeze into an edge inset and a background stretch. The two conversions only return
 * a result; storing it in the globals is left to the caller.
 */
#include "core/Globals.hpp"

#include <algorithm>
#include <cmath>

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
// Must stay above kInitialised: initialisation runs top down within a file, so the string is
// constructed before resetGlobals clears it.
std::string MoreAppPath;
zv::Node* MoreBTNExit;

namespace {
constexpr float kReferenceSqueeze = 0.8f;
constexpr float kHalfWindow = 512.0f;  // the layers squeeze about the window centre

// Keeps NaN, infinity, zero and negatives away from the divisions below.
bool usableSqueeze(float viewScaleX) { return std::isfinite(viewScaleX) && viewScaleX > 0.0f; }
}  // namespace

int edgeInsetFor(float viewScaleX) {
    if (!usableSqueeze(viewScaleX)) return kReferenceEdgeInset;
    // No screen is twenty times as wide as tall; the bound keeps the inset an int.
    const double squeeze = std::max(static_cast<double>(viewScaleX), 0.05);
    // At 0.6 this is 853.3 - 640 = 213.3, giving an inset of 333; at 1.0 it is -128, giving -8, so
    // the inset can be negative.
    const double beyond = kHalfWindow / squeeze - kHalfWindow / static_cast<double>(kReferenceSqueeze);
    return kReferenceEdgeInset + static_cast<int>(std::lround(beyond));
}

float backgroundStretchFor(float viewScaleX) {
    if (!usableSqueeze(viewScaleX)) return kLeastBackgroundStretch;
    // At 0.8 the needed 1.25 is raised to 1.44; at 0.5 the result is 2.
    return std::max(kLeastBackgroundStretch, 1.0f / viewScaleX);
}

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
    // Only forgotten, not released, because the pointer is borrowed.
    MoreBTNExit = nullptr;
}

namespace {
// Launch values before anything runs, as the process would have them.
const bool kInitialised = (resetGlobals(), true);
}  // namespace
