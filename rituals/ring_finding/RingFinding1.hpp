#pragma once
// Level 40, first scene: preparing the bowl of milk (stand-in until its play is built). The
// prepared bowl leads to the contest with a 0.5-s fade.
#include "rituals/StandInActivity.hpp"

ZV_STAND_IN_ACTIVITY(RingFinding1, {.screenName = "Zorvelle : RingFinding1",
                                    .background = "RF_bg.png",
                                    .nextScene = "RingFinding2",
                                    .nextChange = SceneChange::fade(0.5f)});
