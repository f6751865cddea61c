#pragma once
// Level 41, first scene: decorating the reception stage (stand-in until its play is built). Done
// leads to the prank stage with a 1.0-s round fade. The last level keeps the skip button hidden.
#include "rituals/StandInActivity.hpp"

ZV_STAND_IN_ACTIVITY(Reception_Decoration, {.screenName = "Zorvelle : Reception_Decoration",
                                            .background = "Reception_Background.png",
                                            .nextScene = "Prank_view",
                                            .nextChange = SceneChange::roundFade(1.0f),
                                            .skipHidden = true});
