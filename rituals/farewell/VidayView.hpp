#pragma once
// Level 38, the bride's farewell (stand-in until its play is built).
#include "rituals/StandInActivity.hpp"

ZV_STAND_IN_ACTIVITY(VidayView, {.screenName = "Zorvelle : VidayView", .background = "Viday_BG.png"});
