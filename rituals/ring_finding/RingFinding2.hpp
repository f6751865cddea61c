#pragma once
// Level 40, second scene: the ring-finding contest (stand-in until its play is built).
#include "rituals/StandInActivity.hpp"

ZV_STAND_IN_ACTIVITY(RingFinding2, {.screenName = "Zorvelle : RingFinding2", .background = "RF2_bg.png"});
