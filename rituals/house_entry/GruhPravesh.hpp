#pragma once
// Level 39, the bride's entry into her new home (stand-in until its play is built).
#include "rituals/StandInActivity.hpp"

ZV_STAND_IN_ACTIVITY(GruhPravesh, {.screenName = "Zorvelle : gruh pravesh", .background = "GrahPraweshBG.png"});
