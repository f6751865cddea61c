#pragma once
// Level 41, second scene: the prank stage with the guests (stand-in until its play is built). The
// last level keeps the skip button hidden.
#include "rituals/StandInActivity.hpp"

ZV_STAND_IN_ACTIVITY(Prank_view, {.screenName = "Zorvelle : Prank_view",
                                  .background = "Reception_Background.png",
                                  .skipHidden = true});
